#pragma once

// A line (or wrapped block) of text.
//
//   auto t = engine::newText({.x = 360, .y = 200, .parent = group},
//                            {.text = "1,000", .font = "Comfortaa", .size = 40});
//   t->fill = engine::Color::rgb(255, 192, 0);   // colour: no new rendering
//   t->anchorX = 0;                             // left-aligned at x
//   t->setText("2,000");                        // renders again when next drawn
//   float w = t->width;                         // measured, in content units
//
// The font is found by family name among those the game carries, or those
// they stand in for (font_files.h). A family it does not carry falls back
// (logged once): Japanese text to IPAGothic, anything else to DejaVu Sans.
//
// Where the Japanese font comes later (the browser fetches it), a Japanese
// text measured before it is there is measured with DejaVu Sans and draws
// nothing; its first draw asks for the font, and japaneseFontArrived()
// measures it again. So a font that nothing draws is never fetched.

#include <memory>
#include <string>

#include "engine/display/node.h"

struct SDL_Surface;

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextOptions {
  std::string text{};
  std::string font{};                 // family name; empty = the system font
  float size = 24;                    // content units
  float wrapWidth = 0;                // 0: one line per "\n"; else lines wrap at this width
  TextAlign align = TextAlign::Left;  // of the lines within the block
};

// The rendered glyphs (white; the fill tints them), shared with the
// renderer's texture cache, which lets go of its texture when this dies.
struct TextRaster {
  SDL_Surface* surface = nullptr;
  float scale = 1;  // pixels of the surface per content unit
  TextRaster(SDL_Surface* s, float pixelScale) : surface(s), scale(pixelScale) {}
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;
};

class Text : public Node {
 public:
  explicit Text(TextOptions options);
  ~Text() override;

  const std::string& text() const { return options_.text; }
  const std::string& font() const { return options_.font; }
  float size() const { return options_.size; }
  void setText(const std::string& text);
  void setFont(const std::string& family);
  void setSize(float size);

  void draw(Canvas& canvas, const Affine& world, float parentAlpha) const override;

  // The box around the glyphs' pixels of at least `minAlpha` (of 255), in the
  // text's own coordinates as localBounds(); empty when nothing is drawn.
  // Tighter than localBounds(), which holds the whole line height.
  Bounds inkBounds(int minAlpha = 64) const;

  // How many times any text has been rendered into glyphs since start.
  static std::uint64_t rasterCount();

  // Renders the glyphs again when the pixel scale changed since; the text's
  // width and height stay as they are (a tween may be stretching them).
  void fitPixelScale();

 private:
  void measure();
  Point unwrappedSize();
  Point render() const;  // the rendered size in content units
  int pixelSizeAt(float scale) const;
  TextOptions options_;
  std::string file_;  // of the font
  mutable std::shared_ptr<TextRaster> raster_;
  mutable bool glyphsDue_ = false;
  bool awaitsFont_ = false;  // Japanese, measured while the Japanese font was still to come
  friend void japaneseFontArrived();
};

// A text measures itself: the placement's size is not used.
std::shared_ptr<Text> newText(const Placement& at, TextOptions options);

// Glyphs are rendered at this many pixels per content unit, so that text on a
// display larger than the content area stays sharp; below 1 counts as 1. The
// runtime sets it at start and when the window is resized.
void setTextPixelScale(float scale);
// Every text in the tree below `root`, rendered again at the current pixel scale.
void renderTextsAgain(Node& root);

// Every text measured while the Japanese font was still to come, measured
// again now that it is there.
void japaneseFontArrived();

// The font file chosen for a family and a text (fallbacks applied).
std::string fontFileFor(const std::string& family, const std::string& text);

}  // namespace engine
