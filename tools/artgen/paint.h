#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The drawing kit every picture is made with: colours of the game's palette,
// rounded shapes, soft shadows, glossy fills and outlined labels.
namespace artgen {

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};

constexpr Colour rgb(std::uint32_t hex, double alpha = 1.0) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

// Positive amounts move towards white, negative ones towards black.
Colour shade(Colour c, double amount);
Colour withAlpha(Colour c, double alpha);
Colour mix(Colour a, Colour b, double t);

namespace palette {
inline constexpr Colour white = rgb(0xffffff);
inline constexpr Colour cream = rgb(0xfff8e7);
inline constexpr Colour ink = rgb(0x0b2545);
inline constexpr Colour navy = rgb(0x134074);
inline constexpr Colour sea = rgb(0x1e88e5);
inline constexpr Colour deepSea = rgb(0x0d47a1);
inline constexpr Colour aqua = rgb(0x26c6da);
inline constexpr Colour foam = rgb(0xb2ebf2);
inline constexpr Colour sky = rgb(0x81d4fa);
inline constexpr Colour sand = rgb(0xffe0a3);
inline constexpr Colour sun = rgb(0xffca28);
inline constexpr Colour gold = rgb(0xffb300);
inline constexpr Colour orange = rgb(0xff9800);
inline constexpr Colour coral = rgb(0xff7043);
inline constexpr Colour red = rgb(0xe53935);
inline constexpr Colour leaf = rgb(0x66bb6a);
inline constexpr Colour grass = rgb(0x2e7d32);
inline constexpr Colour purple = rgb(0x8e24aa);
inline constexpr Colour pink = rgb(0xf06292);
inline constexpr Colour wood = rgb(0xa1662f);
inline constexpr Colour silver = rgb(0xb0bec5);
inline constexpr Colour grey = rgb(0x90a4ae);
}  // namespace palette

void setColour(cairo_t* cr, Colour c);

// Paths: each starts a new path and leaves it for the caller to fill or stroke.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points);

// Fills the current path and outlines it, clearing it.
void fillAndOutline(cairo_t* cr, Colour fill, Colour outline, double width);

// Sets a vertical linear gradient as the source.
void verticalGradient(cairo_t* cr, double y0, double y1, Colour top, Colour bottom);
// Sets a horizontal gradient from `edge` to `middle` (at 40 %) and back, the
// round look of bars and rods.
void horizontalShine(cairo_t* cr, double x0, double x1, Colour edge, Colour middle);
void radialGlow(cairo_t* cr, double cx, double cy, double radius, Colour inner, Colour outer);

using PathFn = std::function<void(cairo_t*)>;

// A blurred copy of the shape, offset down by `drop`, drawn under what follows.
void softShadow(cairo_t* cr, const PathFn& path, double drop, double blur, double alpha = 0.3);

// A raised shape: shadow, gradient body, rim, and a soft highlight on its top half.
struct Gloss {
  Colour top;
  Colour bottom;
  Colour rim = palette::white;
  double rimWidth = 4;
  double drop = 5;
};
void glossy(cairo_t* cr, const PathFn& path, double y0, double y1, const Gloss& gloss);
void glossyRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius,
                       const Gloss& gloss);
void glossyCircle(cairo_t* cr, double cx, double cy, double radius, const Gloss& gloss);

Gloss glossOf(Colour base);

inline constexpr const char* kRoundFont = "Comfortaa";
inline constexpr const char* kJapaneseFont = "IPAGothic";

// The label fonts that fontconfig cannot find; Pango would quietly draw
// those labels in some other face.
std::vector<std::string> missingFonts();

struct TextStyle {
  std::string family = kRoundFont;
  bool bold = true;
  double size = 32;
  Colour fill = palette::white;
  Colour outline = palette::navy;
  double outlineWidth = 0;  // 0: no outline
  double maxWidth = 0;      // 0: no limit; wider texts are squeezed horizontally
  bool shadow = true;
};

// Draws the text centred on (cx, cy); it may hold several lines.
void text(cairo_t* cr, const std::string& words, double cx, double cy, const TextStyle& style);

// Width and height of the text as `text` would draw it (before squeezing).
void measureText(cairo_t* cr, const std::string& words, const TextStyle& style, double& width,
                 double& height);

// A glossy rounded button filling the w × h picture, with its label.
void labelButton(cairo_t* cr, double w, double h, Colour base, const std::string& label, TextStyle style);

}  // namespace artgen
