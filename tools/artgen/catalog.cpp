/*
 * Builds the list of pictures for a fishing game; an entry holds an output path, a size in pixels
 * and a closure that paints it on a cairo context. catalog() runs the add functions one after
 * another on a single vector: first the fixed screens, then the item, category, flag and sky
 * pictures, which follow the rows of the master data. Nothing is painted while the list is built,
 * so the closures hold copies of their settings, or pointers into constant tables, and can run
 * after the builders have returned. Coordinates are written for one picture size, so an entry's
 * width and height and the numbers in its painter have to change together.
 */
#include "catalog.h"

#include <cmath>
#include <set>

#include "motifs.h"
#include "paint.h"
#include "world_map.h"

namespace artgen {
namespace {

using Paint = std::function<void(cairo_t*)>;
using namespace palette;

// Cairo and the maths functions take radians. With y growing downwards, angles turn clockwise on
// the picture: 0 points right, 90 down, and -90 or 270 up.
double rad(double degrees) {
  return degrees * M_PI / 180;
}

// The outline grows with the letters, 9% of the size: 40 gives 3.6 px. Fields not set here keep
// the defaults of TextStyle, and callers overwrite single fields on the copy they get back.
TextStyle titleFont(double size, Colour outline = navy) {
  TextStyle style;
  style.size = size;
  style.outline = outline;
  style.outlineWidth = size * 0.09;
  return style;
}

// Starts from titleFont and swaps the family, so the Japanese labels keep the same outline
// proportions as the English ones they stand in for.
TextStyle japaneseFont(double size, Colour outline = navy) {
  TextStyle style = titleFont(size, outline);
  style.family = kJapaneseFont;
  return style;
}

// ---------------------------------------------------------------- buttons

Paint pill(double w, double h, Colour base, std::string label, TextStyle style) {
  // Captures by value, because the label and the style are parameters that are gone by the time
  // the picture is painted.
  return [=](cairo_t* cr) { labelButton(cr, w, h, base, label, style); };
}

// A round button centred in its square picture, `icon` drawn on its face.
Paint roundButton(double size, double radius, Colour base, std::function<void(cairo_t*, double)> icon) {
  // The icon function is copied into the closure along with the sizes. It gets the context and a
  // size but no position, so the caller's icon has to know the centre of the picture itself.
  return [=](cairo_t* cr) {
    Gloss gloss = glossOf(base);
    // Rim and drop follow the radius, so large and small buttons keep the same proportions: radius
    // 100 gives 8 px, radius 72 gives 5.76.
    gloss.rimWidth = radius * 0.08;
    gloss.drop = radius * 0.08;
    glossyCircle(cr, size / 2, size / 2, radius, gloss);
    // An icon size of 1.15 radii stays well inside the disc's diameter of 2 radii: for radius 100
    // the icon is 115 across in a disc of 200.
    icon(cr, radius * 1.15);
  };
}

// Drawn for a picture of 80 by 80, the size both callers use. The disc covers 6 to 74 across and 5
// to 73 down, a little high, which leaves space at the bottom.
Paint closeButton(Colour base) {
  return [=](cairo_t* cr) {
    Gloss gloss = glossOf(base);
    gloss.rimWidth = 4;
    gloss.drop = 3;
    glossyCircle(cr, 40, 39, 34, gloss);
    // Starts from an empty path, so that nothing but the two strokes of the cross is drawn below.
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 27);
    cairo_line_to(cr, 52, 51);
    cairo_move_to(cr, 52, 27);
    cairo_line_to(cr, 28, 51);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, shade(base, -0.45));
    cairo_set_line_width(cr, 11);
    // The same path is stroked twice: 11 px dark, then 7 px white on top, which leaves a dark edge
    // of 2 px on both sides. The preserving call keeps the path alive for the second stroke.
    cairo_stroke_preserve(cr);
    setColour(cr, white);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
  };
}

// ---------------------------------------------------------------- panels

// A soft white card with a coloured rim, the look of every window.
void card(cairo_t* cr, double x, double y, double w, double h, double radius, Colour rim,
          Colour fill = cream) {
  // The shadow takes the shape as a function and is drawn first, so that the card covers its
  // middle. The numbers must match the roundedRect below, or the shadow slips away from the card.
  softShadow(
      cr, [=](cairo_t* c) { roundedRect(c, x, y, w, h, radius); }, 6, 8);
  roundedRect(cr, x, y, w, h, radius);
  verticalGradient(cr, y, y + h, white, fill);
  // Keeps the path for the rim. A stroke is centred on its path, so the 6 px rim lies 3 px inside
  // and 3 px outside the rectangle given; callers leave margin for that.
  cairo_fill_preserve(cr);
  setColour(cr, rim);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

// The card's part from bandTop to bandBottom in deep navy, for the white
// and light texts that stand there (captions, figures) to read clearly.
void cardBand(cairo_t* cr, double x, double y, double w, double h, double radius, double bandTop,
              double bandBottom) {
  // Call it after card() with the same rectangle and radius, since it paints over the finished
  // card. The save and restore pair confines the clip to this band; without it everything drawn
  // later would be cut to the card as well.
  cairo_save(cr);
  // The inset of 3 is half of card()'s 6 px rim, so the band stops at the rim's inner edge. The
  // radius shrinks by the same 3 to keep the corners parallel, so it has to be larger than 3.
  roundedRect(cr, x + 3, y + 3, w - 6, h - 6, radius - 3);
  cairo_clip(cr);
  // A plain rectangle over the card's full width; the clip rounds it wherever it meets a corner.
  // On the settings card, a band from 8 to 64 begins to show at 11, just inside the rim.
  cairo_rectangle(cr, x, bandTop, w, bandBottom - bandTop);
  verticalGradient(cr, bandTop, bandBottom, navy, ink);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A translucent navy glass panel for overlays on the sea.
void glassPanel(cairo_t* cr, double x, double y, double w, double h, double radius, double alpha = 0.78) {
  softShadow(
      cr, [=](cairo_t* c) { roundedRect(c, x, y, w, h, radius); }, 4, 6, 0.25);
  roundedRect(cr, x, y, w, h, radius);
  // The bottom is 0.1 more opaque than the top: the default 0.78 ends at 0.88. Keep alpha at 0.9
  // or below so that the sum stays within 1.
  verticalGradient(cr, y, y + h, withAlpha(navy, alpha), withAlpha(ink, alpha + 0.1));
  cairo_fill_preserve(cr);
  setColour(cr, withAlpha(aqua, 0.9));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// Fills from the left edge across w between y0 and y1, with the gradient stretched over exactly
// that height. It serves for water as well as for sky.
void skyGradient(cairo_t* cr, double w, double y0, double y1, Colour top, Colour bottom) {
  cairo_rectangle(cr, 0, y0, w, y1 - y0);
  verticalGradient(cr, y0, y1, top, bottom);
  cairo_fill(cr);
}

void lightRays(cairo_t* cr, double cx, double cy, double length, int count, double alpha) {
  for (int i = 0; i < count; ++i) {
    double a0 = rad(60 + i * 60.0 / count), a1 = a0 + rad(60.0 / count / 2);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + length * std::cos(a0), cy + length * std::sin(a0));
    cairo_line_to(cr, cx + length * std::cos(a1), cy + length * std::sin(a1));
    cairo_close_path(cr);
    // The glow is centred on the rays' source and is fully clear at their far end, so the
    // triangles fade out instead of ending in a hard edge.
    radialGlow(cr, cx, cy, length, withAlpha(white, alpha), withAlpha(white, 0));
    cairo_fill(cr);
  }
}

// Scatters count bubbles over w by h. The seed alone fixes the pattern, so two calls with the same
// seed place their bubbles at the same relative spots.
void bubbles(cairo_t* cr, double w, double h, int count, unsigned seed) {
  // A fixed little sequence keeps every run identical.
  unsigned state = seed;
  // A linear congruential step; the unsigned arithmetic wraps on overflow by definition. The low 8
  // bits are dropped because they repeat after short cycles in such a generator. The result is at
  // least 0 and below range, in steps of a ten-thousandth: a remainder of 2500 with range 16 gives
  // 4.
  auto next = [&state](double range) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % 10000 / 10000.0 * range;
  };
  for (int i = 0; i < count; ++i) {
    // The three draws happen in this order for every bubble, so adding, removing or reordering a
    // call to next changes all bubbles after it. The radius runs from 4 to just under 20.
    double x = next(w), y = next(h), r = 4 + next(16);
    ellipse(cr, x, y, r, r);
    fillAndOutline(cr, withAlpha(white, 0.18), withAlpha(white, 0.5), 2);
    // The highlight sits up and to the left, 0.35 radii from the centre both ways and a quarter as
    // large, so it stays inside the bubble at any size.
    ellipse(cr, x - r * 0.35, y - r * 0.35, r * 0.25, r * 0.25);
    setColour(cr, withAlpha(white, 0.7));
    cairo_fill(cr);
  }
}

// Draws one stalk as a single wavy stroke from the bottom upwards. The width follows the height,
// 5% of it, so tall kelp is thicker as well.
void kelp(cairo_t* cr, double x, double bottom, double height, Colour colour) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, bottom);
  for (int i = 1; i <= 6; ++i) {
    double y = bottom - height * i / 6;
    // Six curves return to x at their ends and bulge to alternate sides in between. Both control
    // points lie halfway up the segment, so a curve reaches three quarters of the sway: at height
    // 600 the segments are 100 high, the sway is 36 and the stalk swings 27 px.
    double sway = (i % 2 ? 1 : -1) * height * 0.06;
    cairo_curve_to(cr, x + sway, y + height / 12, x + sway, y + height / 12, x, y);
  }
  setColour(cr, colour);
  cairo_set_line_width(cr, height * 0.05);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// Layers are painted back to front: water, rays, kelp, sand, bubbles. The sand has to follow the
// kelp, because it hides the feet of the stalks.
void underwater(cairo_t* cr, double w, double h) {
  skyGradient(cr, w, 0, h, rgb(0x4dd0e1), rgb(0x0d47a1));
  // The source lies a tenth of the height above the picture and the rays are 1.1 heights long, so
  // a ray straight down would just reach the bottom edge.
  lightRays(cr, w * 0.5, -h * 0.1, h * 1.1, 9, 0.16);
  // Seven stalks from 5% to 95% of the width. Their heights cycle through 22%, 27% and 32% of the
  // picture, and they start 20 px below its edge so that no round stroke end shows.
  for (int i = 0; i < 7; ++i)
    kelp(cr, w * (0.05 + i * 0.15), h + 20, h * (0.22 + 0.05 * (i % 3)), withAlpha(grass, 0.55));
  waves(cr, -40, w, h - 60, h, 30, 260, shade(sand, -0.1));
  bubbles(cr, w, h, 28, 7);
}

// The record book's backdrop: a sunny reef with the fish of the book
// swimming faintly behind the list.
void reef(cairo_t* cr, double w, double h) {
  skyGradient(cr, w, 0, h, rgb(0x80deea), rgb(0x00838f));
  lightRays(cr, w * 0.3, -h * 0.1, h * 1.1, 7, 0.14);
  // Both looks are all white, which turns the fish into pale silhouettes; they differ in the last
  // two fields, and the loop alternates between them.
  const FishLook looks[] = {{white, white, white, 0, true}, {white, white, white, 2, false}};
  for (int i = 0; i < 9; ++i) {
    // The fish is painted at full strength into a group and laid down once at 12%. Giving its
    // parts a low alpha instead would make the places where they overlap stand out.
    cairo_push_group(cr);
    // Stepping by 5 modulo 9 visits the heights in the order 0, 5, 1, 6, 2, 7, 3, 8, 4, so the
    // nine fish move evenly to the right yet no two swim at the same depth. Another number of fish
    // needs a step without a common factor.
    fish(cr, w * (0.12 + 0.11 * i), h * (0.18 + 0.08 * ((i * 5) % 9)), 120 + 30 * (i % 3), looks[i % 2]);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.12);
  }
  const Colour corals[] = {coral, pink, sun, purple};
  for (int i = 0; i < 8; ++i) {
    double x = w * (0.06 + 0.125 * i), height = h * (0.08 + 0.03 * (i % 3));
    // One coral is three strokes from the same foot, leaning left, upright and right as branch
    // goes from -1 to 1. The first control point lies straight above the foot, so they share a
    // stem before they part.
    for (int branch = -1; branch <= 1; ++branch) {
      cairo_new_path(cr);
      cairo_move_to(cr, x, h);
      cairo_curve_to(cr, x, h - height * 0.5, x + branch * height * 0.35, h - height * 0.6,
                     x + branch * height * 0.3, h - height);
      setColour(cr, withAlpha(corals[i % 4], 0.8));
      cairo_set_line_width(cr, 16);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
  }
  // The sand comes after the corals to cover their feet, which stand on the bottom edge.
  waves(cr, -40, w, h - 50, h, 26, 240, sand);
  // The bubbles are spread over the upper 80% of the height, which keeps their centres off the
  // sand.
  bubbles(cr, w, h * 0.8, 18, 11);
}

// A small island with a palm on the horizon.
void island(cairo_t* cr, double x, double horizon, double width) {
  // The ellipse is centred on the horizon, so its lower half hangs below it. The caller has to
  // paint the sea afterwards to cut that half off, as seascape does.
  ellipse(cr, x, horizon, width / 2, width * 0.12);
  setColour(cr, rgb(0x66bb6a));
  cairo_fill(cr);
  ellipse(cr, x, horizon + 2, width / 2, width * 0.05);
  setColour(cr, sand);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x - width * 0.05, horizon - width * 0.08);
  cairo_curve_to(cr, x - width * 0.02, horizon - width * 0.25, x + width * 0.05, horizon - width * 0.35,
                 x + width * 0.08, horizon - width * 0.42);
  setColour(cr, wood);
  cairo_set_line_width(cr, width * 0.035);
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    // Five leaves at 200, 235, 270, 305 and 340 degrees, an upper fan with the middle one pointing
    // straight up.
    double angle = rad(200 + i * 35);
    // The crown repeats the end point of the trunk's curve, 0.08 across and 0.42 up. Change both
    // together, or the leaves float off the trunk.
    double tx = x + width * 0.08, ty = horizon - width * 0.42;
    cairo_new_path(cr);
    cairo_move_to(cr, tx, ty);
    // The first control point is lifted by 5% of the width and the tip lowered by 4%, which makes
    // the leaf rise and then droop.
    cairo_curve_to(cr, tx + std::cos(angle) * width * 0.12,
                   ty + std::sin(angle) * width * 0.12 - width * 0.05, tx + std::cos(angle) * width * 0.2,
                   ty + std::sin(angle) * width * 0.2, tx + std::cos(angle) * width * 0.24,
                   ty + std::sin(angle) * width * 0.24 + width * 0.04);
    setColour(cr, grass);
    cairo_set_line_width(cr, width * 0.04);
    cairo_stroke(cr);
  }
}

// Sky, sun and sea, the opening look.
void seascape(cairo_t* cr, double w, double h, double horizon) {
  skyGradient(cr, w, 0, horizon, rgb(0x29b6f6), rgb(0xe1f5fe));
  // The glow shares its centre with the sun's disc below, and the glitter further down uses the
  // same 0.72 of the width. Move the sun in all three places.
  radialGlow(cr, w * 0.72, horizon * 0.35, w * 0.4, withAlpha(white, 0.75), withAlpha(white, 0));
  // Paints the glow over the whole picture rather than a path; this leaves the rest untouched,
  // since the glow's outer colour is fully clear.
  cairo_paint(cr);
  ellipse(cr, w * 0.72, horizon * 0.35, w * 0.07, w * 0.07);
  setColour(cr, rgb(0xfffde7));
  cairo_fill(cr);
  cloud(cr, w * 0.3, horizon * 0.3, w * 0.26, white);
  cloud(cr, w * 0.52, horizon * 0.62, w * 0.16, white);
  cloud(cr, w * 0.86, horizon * 0.66, w * 0.2, white);
  island(cr, w * 0.3, horizon, w * 0.24);
  // Must come after the island, because this fill covers whatever hangs below the horizon and
  // gives the shoreline its straight edge.
  skyGradient(cr, w, horizon, h, rgb(0x26c6da), rgb(0x0d47a1));
  // Sunlight glittering on the water under the sun.
  for (int i = 0; i < 14; ++i) {
    // The square of i opens the gaps towards the viewer: the first streak lies 12 px below the
    // horizon, the last 383.8 px. Half the length grows from 14 to 66 at the same time.
    double y = horizon + 12 + i * i * 2.2, half = 14 + i * 4;
    // The remainder shifts the streaks sideways by -16, 0, 16, -8 and 8 px and then repeats, so
    // the column of light looks broken without any random numbers.
    ellipse(cr, w * 0.72 + ((i * 7) % 5 - 2) * 8, y, half, 2 + i * 0.25);
    setColour(cr, withAlpha(white, 0.5 - i * 0.025));
    cairo_fill(cr);
  }
  for (int i = 0; i < 6; ++i) {
    // Bands of waves follow the same perspective: the first starts 8% of the way down the water
    // and the last 83%, while thickness, wave height and wavelength all increase.
    double y = horizon + (h - horizon) * (0.08 + i * i * 0.03);
    waves(cr, -60, w, y, y + 8 + i * 4, 6 + i * 4, 80 + i * 60, withAlpha(white, 0.16));
  }
}

// ---------------------------------------------------------------- opening

void logoText(cairo_t* cr, const std::string& words, double cx, double cy, double size, Colour fill) {
  // The words are set twice at the same centre and size. The first pass, with an outline of 20% in
  // white, leaves a border around the second, whose outline is 10%. Size and position have to stay
  // equal in both, or the border becomes uneven.
  TextStyle outer = titleFont(size, white);
  outer.outlineWidth = size * 0.2;
  outer.fill = white;
  text(cr, words, cx, cy, outer);
  TextStyle inner = titleFont(size, deepSea);
  inner.outlineWidth = size * 0.1;
  inner.fill = fill;
  // The first pass already cast the shadow; a second one would fall on the white border.
  inner.shadow = false;
  text(cr, words, cx, cy, inner);
}

// Letter size and the fish's place are fractions of the picture, so the logo scales as a whole: at
// 280 px high the letters are set at 173.6.
void gameLogo(cairo_t* cr, double w, double h) {
  double size = h * 0.62;
  logoText(cr, "Kelpra", w / 2, h * 0.46, size, sun);
  fish(cr, w * 0.89, h * 0.24, h * 0.42, {coral, sand, shade(coral, -0.3), 0, true});
}

// Two layouts in one function. The large one puts the disc above a single line of words; the small
// one puts the disc in a square as wide as the picture is high and the words, on two lines, in
// what remains.
void brandMark(cairo_t* cr, double w, double h, bool large) {
  double cx = large ? w / 2 : h / 2;
  double r = large ? h * 0.26 : h * 0.42;
  double cy = large ? h * 0.34 : h / 2;
  glossyCircle(cr, cx, cy, r, glossOf(sea));
  // The clip keeps the waves inside 90% of the disc, clear of its rim. It has to be undone before
  // the text, which stands outside the disc.
  cairo_save(cr);
  ellipse(cr, cx, cy, r * 0.9, r * 0.9);
  cairo_clip(cr);
  waves(cr, cx - r, cx + r, cy + r * 0.2, cy + r, r * 0.25, r * 0.5, white);
  cairo_restore(cr);
  TextStyle style = titleFont(large ? h * 0.17 : h * 0.3, navy);
  style.fill = navy;
  style.outlineWidth = 0;
  style.shadow = false;
  if (large) {
    text(cr, "Kelpra Studio", w / 2, h * 0.78, style);
  } else {
    // In the small mark, 183 by 55, the words get 183 - 55 - 6 = 122 px and are centred at 119,
    // the middle of the space right of the disc.
    style.maxWidth = w - h - 6;
    text(cr, "Kelpra\nStudio", h + (w - h) / 2, h / 2, style);
  }
}

// The tutorial link stays quieter than "Tap to Start": a glass plate with a
// book beside its words.
Paint tutorialLink(std::string words, TextStyle style) {
  // The closure is mutable because it sets the width limit on its own copy of the style. It sets
  // the same value on each run, so painting twice gives the same picture.
  return [=](cairo_t* cr) mutable {
    glassPanel(cr, 80, 26, 440, 88, 44, 0.55);
    book(cr, 140, 70, 60, sea);
    style.maxWidth = 330;
    text(cr, words, 330, 68, style);
  };
}

// Adds the pictures of the opening screen. The two tutorial links share one painter and differ in
// words and font.
void addOpening(std::vector<Picture>& out) {
  out.push_back({"opening/background.jpg", 1080, 1400, [](cairo_t* cr) { seascape(cr, 1080, 1400, 640); }});
  out.push_back({"opening/fish.png", 1025, 764, [](cairo_t* cr) {
                   cairo_save(cr);
                   // Only the middle 720 px show on the screen.
                   cairo_translate(cr, 515, 380);
                   // The order matters: after moving the origin to the fish's middle, the turn of
                   // 18 degrees to the left happens around the fish itself and not around the
                   // picture's corner.
                   cairo_rotate(cr, rad(-18));
                   fish(cr, 0, 0, 680, {rgb(0x1565c0), rgb(0xe3f2fd), rgb(0x0d3c7a), 0, true});
                   // Back to plain picture coordinates; the splash and waves below would otherwise
                   // be shifted and tilted along with the fish.
                   cairo_restore(cr);
                   // The splash the leaping fish leaves behind.
                   for (int i = 0; i < 7; ++i) {
                     // Seven drops run from x 560 to 860 while their radius falls from 40 to 16,
                     // and every second one sits 24 px higher.
                     double x = 560 + i * 50, r = 40 - i * 4;
                     ellipse(cr, x, 690 - (i % 2) * 24, r, r * 0.8);
                     setColour(cr, withAlpha(white, 0.9));
                     cairo_fill(cr);
                   }
                   waves(cr, 0, 1025, 700, 764, 22, 128, withAlpha(aqua, 0.95));
                 }});
  out.push_back({"opening/logo.png", 772, 280, [](cairo_t* cr) { gameLogo(cr, 772, 280); }});
  // The title puts its left edge 60 left of the screen's centre, so only its
  // left 420 px are on the screen: the words stay there.
  out.push_back({"opening/logo_sub.png", 700, 52, [](cairo_t* cr) {
                   // The plate ends at 416, inside the 420 px that show, and the text below is
                   // centred on the plate's own middle, 4 + 412 / 2 = 210.
                   roundedRect(cr, 4, 4, 412, 44, 22);
                   setColour(cr, withAlpha(navy, 0.75));
                   cairo_fill(cr);
                   TextStyle style = titleFont(28);
                   style.outlineWidth = 0;
                   style.maxWidth = 380;
                   text(cr, "Fishing around the world", 210, 26, style);
                 }});
  out.push_back({"opening/taptostart.png", 500, 140, [](cairo_t* cr) {
                   radialGlow(cr, 250, 70, 250, withAlpha(white, 0.55), withAlpha(white, 0));
                   cairo_paint(cr);
                   text(cr, "Tap to Start", 250, 68, titleFont(64, deepSea));
                 }});
  out.push_back({"opening/taptotutorial_en.png", 600, 140, tutorialLink("How to play", titleFont(44))});
  out.push_back({"opening/taptotutorial_jp.png", 600, 140, tutorialLink("あそびかた", japaneseFont(46))});
  out.push_back({"opening/brand_logo.png", 183, 55, [](cairo_t* cr) { brandMark(cr, 183, 55, false); }});
  out.push_back(
      {"opening/start_brand_logo.png", 420, 217, [](cairo_t* cr) { brandMark(cr, 420, 217, true); }});
  // The icon draws at 110, half of this 220 px picture, while its size comes from roundButton,
  // here 115. A new picture size needs a new centre here too.
  out.push_back({"opening/btn_gyro.png", 220, 220, roundButton(220, 100, aqua, [](cairo_t* cr, double size) {
                   phoneTilt(cr, 110, 110, size);
                 })});
  out.push_back(
      {"opening/btn_touch.png", 220, 220,
       roundButton(220, 100, orange, [](cairo_t* cr, double size) { fingerTap(cr, 110, 110, size); })});
}

// ---------------------------------------------------------------- shared buttons and header

void addButtons(std::vector<Picture>& out) {
  // A radius of 72 in a picture of 250 leaves 53 px of clear margin around the disc. The arrow's
  // angle of 180 points left.
  out.push_back({"btn/bt_back.png", 250, 250, roundButton(250, 72, sea, [](cairo_t* cr, double size) {
                   arrow(cr, 125, 125, size, 180, white);
                 })});
  out.push_back({"btn/bt_config.png", 250, 250, roundButton(250, 72, leaf, [](cairo_t* cr, double size) {
                   gear(cr, 125, 125, size, white);
                 })});
  out.push_back({"btn/btn_close_small.png", 80, 80, closeButton(coral)});
  out.push_back({"btn/btn_fly.png", 270, 79, pill(270, 79, orange, "Fly!", titleFont(40))});
  out.push_back({"btn/btn_next.png", 270, 89, pill(270, 89, leaf, "Next", titleFont(40))});
  out.push_back({"btn/btn_yes.png", 270, 89, pill(270, 89, orange, "OK", titleFont(44))});
  out.push_back({"btn/btn_no.png", 270, 89, pill(270, 89, sea, "Cancel", titleFont(38))});
  // Same size, words and font as btn_yes.png, so that the two can take each other's place with
  // nothing changing but the colour.
  out.push_back({"btn/btn_yes_gray.png", 270, 89, pill(270, 89, grey, "OK", titleFont(44))});
}

// The header writes the month and week in white across the whole square, so
// its body is a deep blue and only the binding band is bright.
void calendarSquare(cairo_t* cr) {
  // Painted in layers: shadow, body, binding band, rings, edge. The same rounded square is traced
  // four times and its numbers have to agree.
  softShadow(
      cr, [](cairo_t* c) { roundedRect(c, 6, 8, 80, 82, 14); }, 3, 4);
  roundedRect(cr, 6, 8, 80, 82, 14);
  // The gradient begins at 30, where the binding band ends, so the whole range of blue lies in the
  // part that shows.
  verticalGradient(cr, 30, 90, shade(sea, -0.05), navy);
  cairo_fill(cr);
  // Clipping to the square rounds the upper corners of the plain rectangle used for the band.
  cairo_save(cr);
  roundedRect(cr, 6, 8, 80, 82, 14);
  cairo_clip(cr);
  cairo_rectangle(cr, 6, 8, 80, 22);
  verticalGradient(cr, 8, 30, shade(coral, 0.1), shade(coral, -0.1));
  cairo_fill(cr);
  cairo_restore(cr);
  // The two rings begin at y 2, above the square's top at 8, so they are drawn after the clip has
  // been lifted.
  for (double x : {26.0, 66.0}) {
    roundedRect(cr, x - 4, 2, 8, 16, 4);
    setColour(cr, navy);
    cairo_fill(cr);
  }
  roundedRect(cr, 6, 8, 80, 82, 14);
  setColour(cr, withAlpha(navy, 0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// Adds the top bar and the date area with its calendar square. These painters use the width of
// 1080 as a plain number, both for the entry and inside.
void addHeader(std::vector<Picture>& out) {
  out.push_back({"header/hd_bg.png", 1080, 67, [](cairo_t* cr) {
                   cairo_rectangle(cr, 0, 0, 1080, 67);
                   verticalGradient(cr, 0, 67, withAlpha(navy, 0.92), withAlpha(ink, 0.85));
                   cairo_fill(cr);
                   cairo_rectangle(cr, 0, 62, 1080, 5);
                   setColour(cr, aqua);
                   cairo_fill(cr);
                 }});
  out.push_back(
      {"header/hd_logo.png", 129, 47, [](cairo_t* cr) { logoText(cr, "Kelpra", 64, 23, 30, sun); }});
  out.push_back({"header/hd_mark.png", 34, 26, [](cairo_t* cr) {
                   fish(cr, 17, 13, 32, {sun, cream, orange, 0, false});
                 }});
  out.push_back({"header/dt_bg.png", 1080, 191, [](cairo_t* cr) {
                   // The shape starts 40 px outside the picture at the left and top and ends 40 px
                   // beyond it at the right, so the rounded upper corners fall outside and the
                   // plate looks cut straight there.
                   roundedRect(cr, -40, -40, 1160, 220, 60);
                   verticalGradient(cr, 0, 180, withAlpha(navy, 0.85), withAlpha(deepSea, 0.7));
                   cairo_fill(cr);
                   // The waves start at 176, slightly above the plate's lower edge at 180, so they
                   // cover that edge.
                   waves(cr, -40, 1080, 176, 191, 8, 120, withAlpha(aqua, 0.8));
                 }});
  out.push_back({"header/dt_square.png", 92, 96, [](cairo_t* cr) { calendarSquare(cr); }});
}

void addGlobal(std::vector<Picture>& out) {
  out.push_back({"global/ic_gold.png", 70, 70, [](cairo_t* cr) { coin(cr, 35, 35, 66); }});
  out.push_back({"global/ic_dia.png", 70, 70, [](cairo_t* cr) { diamond(cr, 35, 35, 64); }});
  out.push_back({"global/weather_sunny.png", 70, 54, [](cairo_t* cr) { sunWithRays(cr, 35, 27, 52); }});
  out.push_back({"global/weather_cloudy.png", 70, 54, [](cairo_t* cr) {
                   // The sun goes first and the cloud then hides part of it.
                   sunWithRays(cr, 44, 18, 34);
                   cloud(cr, 32, 30, 56, white);
                 }});
  out.push_back({"global/weather_overcast.png", 70, 54, [](cairo_t* cr) {
                   cloud(cr, 42, 20, 44, rgb(0x90a4ae));
                   cloud(cr, 30, 30, 56, rgb(0xcfd8dc));
                 }});
  out.push_back({"global/btn_no_hint_en.png", 180, 50, pill(180, 50, grey, "Hide hints", titleFont(22))});
  out.push_back(
      {"global/btn_no_hint_jp.png", 180, 50, pill(180, 50, grey, "ヒントを消す", japaneseFont(22))});
}

// ---------------------------------------------------------------- class badges

struct ClassBadge {
  // Used as the file name's stem; the letters are what is drawn on the badge. Both point to string
  // literals, so a copy of the struct stays valid in a stored closure.
  const char* name;
  const char* letters;
  Colour colour;
};

const ClassBadge kClassBadges[] = {
    {"cls_c", "C", leaf},   {"cls_b", "B", sea},   {"cls_a", "A", purple},
    {"cls_s", "S", orange}, {"cls_ss", "SS", red},
};

// Makes three pictures for a badge: the plain one, one with the suffix "p" that passes true as
// rankBadge's last argument, and a small one of 48 px. The badge is captured by value, so the
// closures do not depend on the loop variable.
void addClassBadges(std::vector<Picture>& out) {
  for (const auto& badge : kClassBadges) {
    std::string name = badge.name;
    out.push_back({"class/" + name + ".png", 133, 134, [badge](cairo_t* cr) {
                     rankBadge(cr, 66.5, 67, 128, badge.letters, badge.colour, false);
                   }});
    out.push_back({"class/" + name + "p.png", 133, 134, [badge](cairo_t* cr) {
                     rankBadge(cr, 66.5, 67, 128, badge.letters, badge.colour, true);
                   }});
    out.push_back({"class/mini/" + name + ".png", 48, 48,
                   [badge](cairo_t* cr) { rankBadge(cr, 24, 24, 47, badge.letters, badge.colour, false); }});
  }
}

// ---------------------------------------------------------------- settings screen

void switchTrack(cairo_t* cr, Colour colour) {
  // A radius of 29 is half the height of 58, so the ends are full half circles.
  roundedRect(cr, 6, 8, 134, 58, 29);
  // Darker at the top and lighter at the bottom, the reverse of a raised button, which makes the
  // track look sunk in.
  verticalGradient(cr, 8, 66, shade(colour, -0.25), shade(colour, 0.1));
  cairo_fill_preserve(cr);
  setColour(cr, white);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

void knob(cairo_t* cr, double size, Colour colour) {
  // The disc's radius is 40% of the picture and its centre is 2 px high: at 90 px it covers 7 to
  // 79 down, which leaves more room below than above.
  glossyCircle(cr, size / 2, size / 2 - 2, size * 0.4,
               {white, shade(colour, 0.6), colour, size * 0.06, size * 0.05});
}

void addConfig(std::vector<Picture>& out) {
  // The caption stands in the navy band at the top, the black switch labels on the cream below.
  out.push_back({"config/cf_bg.png", 702, 183, [](cairo_t* cr) {
                   card(cr, 8, 8, 686, 163, 36, aqua);
                   cardBand(cr, 8, 8, 686, 163, 36, 8, 64);
                 }});
  out.push_back({"config/cf_bg_switch.png", 146, 74, [](cairo_t* cr) { switchTrack(cr, grey); }});
  out.push_back({"config/cf_bg_switch_on.png", 146, 74, [](cairo_t* cr) { switchTrack(cr, leaf); }});
  out.push_back({"config/cf_bt_switch.png", 90, 90, [](cairo_t* cr) { knob(cr, 90, sea); }});
  out.push_back({"config/cf_bt_slide.png", 90, 90, [](cairo_t* cr) { knob(cr, 90, orange); }});
  out.push_back({"config/cf_slide.png", 454, 28, [](cairo_t* cr) {
                   roundedRect(cr, 3, 4, 448, 20, 10);
                   verticalGradient(cr, 4, 24, shade(aqua, -0.2), shade(aqua, 0.3));
                   cairo_fill_preserve(cr);
                   setColour(cr, white);
                   cairo_set_line_width(cr, 3);
                   cairo_stroke(cr);
                 }});
  out.push_back({"config/cf_ic_volume.png", 60, 60, [](cairo_t* cr) { speaker(cr, 30, 30, 56, false); }});
  out.push_back({"config/cf_ic_volume_zero.png", 60, 60, [](cairo_t* cr) { speaker(cr, 30, 30, 56, true); }});
}

// ---------------------------------------------------------------- fish preview tools

void addPreviewTools(std::vector<Picture>& out) {
  // Wraps an icon so that the same blue plate is painted beneath it. The inner closure keeps its
  // own copy of the icon, since the argument is gone once toolButton returns. Icons are placed at
  // 68, 24, about the middle of the 137 by 48 picture.
  auto toolButton = [](std::function<void(cairo_t*)> icon) {
    return [icon](cairo_t* cr) {
      glossyRoundedRect(cr, 3, 3, 131, 42, 21, glossOf(sea));
      icon(cr);
    };
  };
  out.push_back(
      {"etc/left.png", 137, 48, toolButton([](cairo_t* cr) { arrow(cr, 68, 24, 34, 180, white); })});
  out.push_back({"etc/right.png", 137, 48, toolButton([](cairo_t* cr) { arrow(cr, 68, 24, 34, 0, white); })});
  out.push_back({"etc/zoomin.png", 137, 48, toolButton([](cairo_t* cr) { magnifier(cr, 68, 24, 36, "+"); })});
  out.push_back(
      {"etc/zoomout.png", 137, 48, toolButton([](cairo_t* cr) { magnifier(cr, 68, 24, 36, "-"); })});
  out.push_back(
      {"etc/zoomreset.png", 137, 48, toolButton([](cairo_t* cr) { magnifier(cr, 68, 24, 36, "="); })});
  out.push_back({"etc/major.png", 720, 90, [](cairo_t* cr) {
                   // A ruler of 720 px: a tick every 10, a long one every 100.
                   roundedRect(cr, 0, 20, 720, 56, 6);
                   setColour(cr, withAlpha(sun, 0.9));
                   cairo_fill(cr);
                   setColour(cr, ink);
                   for (int x = 0; x <= 720; x += 10) {
                     // The test for 100 has to come before the one for 50, as multiples of 100
                     // pass both: 200 gets 30 px, 150 gets 20 and 160 gets 10.
                     double length = x % 100 == 0 ? 30 : (x % 50 == 0 ? 20 : 10);
                     // Ticks are 2 px wide, so the one at 720 is pulled back to 718 to stay inside
                     // the picture. All of them collect in one path that is filled once after the
                     // loop.
                     cairo_rectangle(cr, std::min(x, 718), 20, 2, length);
                   }
                   cairo_fill(cr);
                   TextStyle style = titleFont(16);
                   style.fill = ink;
                   style.outlineWidth = 0;
                   style.shadow = false;
                   // Numbers run from 100 to 700. None is written at 0, where half of it would
                   // fall outside.
                   for (int x = 100; x < 720; x += 100) text(cr, std::to_string(x), x, 62, style);
                 }});
}

// ---------------------------------------------------------------- home

void homeLabel(std::vector<Picture>& out, const std::string& path, int w, int h, Colour colour,
               const std::string& label, double size) {
  // Everything is derived from the picture's size. At 295 by 164 the margin is 19.68, so the plate
  // is about 256 wide and the text may take up to about 216 px. The copies in the closure are
  // needed because path and label arrive as references.
  out.push_back({path, w, h, [=](cairo_t* cr) {
                   double margin = h * 0.12;
                   Gloss gloss = glossOf(colour);
                   gloss.rimWidth = h * 0.04;
                   // Taking 2.4 margins off the height, rather than 2, leaves more space under the
                   // plate than above it.
                   glossyRoundedRect(cr, margin, margin, w - 2 * margin, h - 2.4 * margin, h * 0.3, gloss);
                   TextStyle style = titleFont(size, shade(colour, -0.45));
                   style.maxWidth = w - 4 * margin;
                   text(cr, label, w / 2, h / 2 - margin * 0.2, style);
                 }});
}

// The home pictures are larger than the screen and stand partly off its
// edge; each one keeps its subject in the part that shows.
void addHome(std::vector<Picture>& out) {
  out.push_back({"home/area_img.png", 859, 678, [](cairo_t* cr) {
                   radialGlow(cr, 580, 340, 300, withAlpha(white, 0.55), withAlpha(white, 0));
                   cairo_paint(cr);
                   // A dotted flight path around the globe.
                   cairo_new_path(cr);
                   // From 190 to 330 degrees the arc runs over the top of the globe, from just
                   // above its left side to the upper right, where the airliner is drawn.
                   cairo_arc(cr, 580, 350, 250, rad(190), rad(330));
                   const double dots[] = {2, 18};
                   cairo_set_dash(cr, dots, 2, 0);
                   cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                   setColour(cr, white);
                   cairo_set_line_width(cr, 8);
                   cairo_stroke(cr);
                   // The dash pattern stays on the context until it is changed, so it is cleared
                   // here; any strokes in the drawings that follow would come out dotted.
                   cairo_set_dash(cr, nullptr, 0, 0);
                   drawGlobe(cr, 580, 370, 200, 125);
                   cloud(cr, 380, 520, 170, white);
                   cloud(cr, 790, 470, 120, white);
                   airliner(cr, 760, 170, 200, 25);
                 }});
  out.push_back({"home/store_img.png", 616, 508, [](cairo_t* cr) {
                   shop(cr, 210, 220, 360);
                   lure(cr, 70, 420, 110, coral);
                   reel(cr, 360, 400, 100, sea);
                 }});
  out.push_back({"home/library_img.png", 543, 537, [](cairo_t* cr) {
                   book(cr, 370, 250, 340, purple);
                   star(cr, 510, 70, 30, 13, 5);
                   setColour(cr, sun);
                   cairo_fill(cr);
                   // star builds a path and the colour set for the first star is still the source,
                   // so the second fill needs no colour of its own.
                   star(cr, 230, 90, 18, 8, 5);
                   cairo_fill(cr);
                 }});
  homeLabel(out, "home/area_tx.png", 295, 164, sea, "World Map", 46);
  homeLabel(out, "home/store_tx.png", 295, 164, coral, "Store", 56);
  homeLabel(out, "home/library_tx.png", 295, 164, purple, "Library", 54);
  homeLabel(out, "home/fishing_tx.png", 456, 209, orange, "Go Fishing!", 68);
}

// ---------------------------------------------------------------- loading screen, library, store

void addIndicate(std::vector<Picture>& out) {
  out.push_back({"indicate/background.jpg", 1080, 1280, [](cairo_t* cr) { underwater(cr, 1080, 1280); }});
  out.push_back({"indicate/indicator.png", 5, 15, [](cairo_t* cr) {
                   roundedRect(cr, 0, 0, 5, 15, 2.5);
                   setColour(cr, sun);
                   cairo_fill(cr);
                 }});
  out.push_back({"indicate/indicator_bg.png", 224, 17, [](cairo_t* cr) {
                   // The inset of 1 px is half of the 2 px outline, so the stroke just touches the
                   // picture's edge and is not cut off.
                   roundedRect(cr, 1, 1, 222, 15, 7.5);
                   fillAndOutline(cr, withAlpha(ink, 0.6), withAlpha(white, 0.8), 2);
                 }});
}

// The fish's length is the message of the tab: the card and the text keep their size while
// fishSize grows with the code.
void sizeTab(cairo_t* cr, const std::string& code, double fishSize) {
  card(cr, 6, 6, 148, 104, 24, aqua, white);
  fish(cr, 80, 44, fishSize, {aqua, foam, sea, 2, false});
  TextStyle style = titleFont(30);
  style.fill = navy;
  style.outline = white;
  style.outlineWidth = 4;
  style.shadow = false;
  text(cr, code, 80, 86, style);
}

void addLibrary(std::vector<Picture>& out) {
  out.push_back({"library/background.jpg", 1080, 1280, [](cairo_t* cr) { reef(cr, 1080, 1280); }});
  out.push_back(
      {"library/bt_back_aqua.png", 250, 250,
       roundButton(250, 72, aqua, [](cairo_t* cr, double size) { arrow(cr, 125, 125, size, 180, white); })});
  out.push_back({"library/btn_close_small.png", 80, 80, closeButton(aqua)});
  out.push_back({"library/horizontal_line.png", 700, 10, [](cairo_t* cr) {
                   roundedRect(cr, 0, 2, 700, 6, 3);
                   horizontalShine(cr, 0, 700, withAlpha(white, 0), white);
                   cairo_fill(cr);
                 }});
  // The name and the record's figures stand in the navy band along the top;
  // the count, in its light blue, on a bubble as deep.
  out.push_back({"library/list_bg.png", 720, 235, [](cairo_t* cr) {
                   card(cr, 10, 8, 700, 215, 30, aqua);
                   cardBand(cr, 10, 8, 700, 215, 30, 8, 90);
                 }});
  out.push_back({"library/list_sd.png", 120, 80, [](cairo_t* cr) {
                   roundedRect(cr, 6, 6, 108, 64, 32);
                   setColour(cr, ink);
                   cairo_fill_preserve(cr);
                   setColour(cr, rgb(0x6a92d4));
                   cairo_set_line_width(cr, 4);
                   cairo_stroke(cr);
                 }});
  // These are base lengths; the painter multiplies them by 1.3, so the fish run from 46.8 px for
  // xs to 98.8 px for xl on a card of 148.
  const std::pair<const char*, double> tabs[] = {{"xs", 36}, {"s", 46}, {"m", 56}, {"l", 66}, {"xl", 76}};
  for (const auto& [code, size] : tabs) {
    // Plain copies of the loop's bindings, for the closure below to capture by value.
    std::string name = code;
    double fishSize = size;
    std::string label = name == "xs"  ? "XS"
                        : name == "s" ? "S"
                        : name == "m" ? "M"
                        : name == "l" ? "L"
                                      : "XL";
    out.push_back({"library/size_" + name + ".png", 160, 120,
                   [=](cairo_t* cr) { sizeTab(cr, label, fishSize * 1.3); }});
  }
  // The fish in its light water at the top; the names and the figures below
  // it on navy.
  out.push_back({"library/window.png", 720, 913, [](cairo_t* cr) {
                   // The card spans 12 to 897 down. The band starts at 340, exactly where the
                   // light panel, 40 + 300, ends; move both together or a strip of cream appears
                   // between them.
                   card(cr, 12, 12, 696, 885, 44, aqua);
                   cardBand(cr, 12, 12, 696, 885, 44, 340, 897);
                   roundedRect(cr, 40, 40, 640, 300, 30);
                   verticalGradient(cr, 40, 340, rgb(0xb3e5fc), rgb(0x4fc3f7));
                   cairo_fill(cr);
                   waves(cr, 40, 640, 300, 340, 14, 110, withAlpha(white, 0.35));
                 }});
}

void addStore(std::vector<Picture>& out) {
  out.push_back({"store/ic_gold.png", 50, 50, [](cairo_t* cr) { coin(cr, 25, 25, 48); }});
  out.push_back({"store/ic_diamond.png", 50, 50, [](cairo_t* cr) { diamond(cr, 25, 25, 46); }});
  // Dark glass: the row's names and prices are white.
  out.push_back({"store/list_bg.png", 536, 187, [](cairo_t* cr) {
                   glassPanel(cr, 8, 8, 520, 167, 28);
                   roundedRect(cr, 24, 22, 132, 132, 20);
                   setColour(cr, withAlpha(sky, 0.35));
                   cairo_fill(cr);
                 }});
  out.push_back({"store/vertical_line.png", 14, 966, [](cairo_t* cr) {
                   roundedRect(cr, 4, 0, 6, 966, 3);
                   // Fades from clear at the top to white at the bottom, along the line's whole
                   // length.
                   verticalGradient(cr, 0, 966, withAlpha(white, 0), white);
                   cairo_fill(cr);
                 }});
}

// Painter for two entries, play/btn_category.png and store/btn_category.png, both 158 by 153; a
// change here shows up in both.
void categoryTab(cairo_t* cr) {
  softShadow(
      cr, [](cairo_t* c) { roundedRect(c, 8, 8, 142, 134, 30); }, 4, 5);
  roundedRect(cr, 8, 8, 142, 134, 30);
  verticalGradient(cr, 8, 142, white, rgb(0xdff4fb));
  cairo_fill_preserve(cr);
  setColour(cr, sea);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
}

// ---------------------------------------------------------------- effects, tutorial

void fireball(cairo_t* cr, Colour core, Colour edge) {
  // Centre and radius are written for a picture of 512 by 512: 256 is half its side, so the glow
  // is fully clear where it meets the edges.
  cairo_pattern_t* glow = cairo_pattern_create_radial(256, 256, 0, 256, 256, 256);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(glow, 0.15, core.r, core.g, core.b, 0.95);
  cairo_pattern_add_color_stop_rgba(glow, 0.5, edge.r, edge.g, edge.b, 0.35);
  cairo_pattern_add_color_stop_rgba(glow, 1, edge.r, edge.g, edge.b, 0);
  cairo_set_source(cr, glow);
  // The context holds its own reference to the pattern once it is the source, so ours can be
  // released before painting. Without this the pattern would leak.
  cairo_pattern_destroy(glow);
  cairo_paint(cr);
}

void addEffects(std::vector<Picture>& out) {
  out.push_back({"particle/fireball_red.png", 512, 512,
                 [](cairo_t* cr) { fireball(cr, rgb(0xffd54f), rgb(0xff3d00)); }});
  out.push_back({"particle/fireball_blue.png", 512, 512,
                 [](cairo_t* cr) { fireball(cr, rgb(0x80deea), rgb(0x2962ff)); }});
}

void addTutorial(std::vector<Picture>& out) {
  out.push_back({"tutorial/tutorial_bg.png", 2000, 3200, [](cairo_t* cr) {
                   // The sheet is dark all over but for a clear round hole in
                   // the middle that the step moves over its target.
                   cairo_pattern_t* sheet = cairo_pattern_create_radial(1000, 1600, 130, 1000, 1600, 190);
                   // Inside the inner circle of 130 px the sheet is clear, at 190 px it is opaque,
                   // and halfway, at 160, it is half covered. Beyond the outer circle cairo
                   // continues the last colour, which is what darkens the rest of the sheet.
                   cairo_pattern_add_color_stop_rgba(sheet, 0, 0.02, 0.06, 0.14, 0);
                   cairo_pattern_add_color_stop_rgba(sheet, 1, 0.02, 0.06, 0.14, 1);
                   cairo_set_source(cr, sheet);
                   cairo_pattern_destroy(sheet);
                   cairo_paint(cr);
                   // The ring at 168 lies within the soft zone from 130 to 190, so it marks the
                   // hole's edge and leaves the clear middle free.
                   ellipse(cr, 1000, 1600, 168, 168);
                   setColour(cr, withAlpha(sun, 0.8));
                   cairo_set_line_width(cr, 6);
                   cairo_stroke(cr);
                 }});
  // Unmirrored, the arrow stands below and left of its target.
  out.push_back({"tutorial/arrow.png", 148, 138, [](cairo_t* cr) { arrow(cr, 74, 69, 112, -45, orange); }});
  out.push_back({"tutorial/skip_en.png", 175, 40, pill(175, 40, grey, "Skip", titleFont(22))});
  out.push_back({"tutorial/skip_jp.png", 175, 40, pill(175, 40, grey, "スキップ", japaneseFont(22))});
}

// ---------------------------------------------------------------- world map and travel

void photoCard(cairo_t* cr, double w, double h, double photoW, double photoH) {
  // The photo area is centred and the card reaches 14 px beyond it on all sides. With a photo of
  // 290 in a picture of 350 the card starts at 30 - 14 = 16 and is 318 wide.
  double x = (w - photoW) / 2 - 14, y = (h - photoH) / 2 - 14;
  card(cr, x, y, photoW + 28, photoH + 28, 18, white, white);
  roundedRect(cr, (w - photoW) / 2, (h - photoH) / 2, photoW, photoH, 8);
  verticalGradient(cr, (h - photoH) / 2, (h + photoH) / 2, sky, sea);
  cairo_fill(cr);
}

// The nose points up. The outline runs down the right side and back up the left with mirrored
// offsets from cx, so a change to one point needs the same change on the other side.
void topViewPlane(cairo_t* cr, double w, double h) {
  double cx = w / 2;
  auto shape = [=](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, cx, h * 0.02);
    cairo_curve_to(c, cx + w * 0.06, h * 0.05, cx + w * 0.06, h * 0.12, cx + w * 0.06, h * 0.2);
    cairo_line_to(c, cx + w * 0.06, h * 0.36);
    cairo_line_to(c, cx + w * 0.48, h * 0.56);
    cairo_line_to(c, cx + w * 0.48, h * 0.62);
    cairo_line_to(c, cx + w * 0.06, h * 0.52);
    cairo_line_to(c, cx + w * 0.05, h * 0.82);
    cairo_line_to(c, cx + w * 0.2, h * 0.92);
    cairo_line_to(c, cx + w * 0.2, h * 0.96);
    cairo_line_to(c, cx, h * 0.93);
    cairo_line_to(c, cx - w * 0.2, h * 0.96);
    cairo_line_to(c, cx - w * 0.2, h * 0.92);
    cairo_line_to(c, cx - w * 0.05, h * 0.82);
    cairo_line_to(c, cx - w * 0.06, h * 0.52);
    cairo_line_to(c, cx - w * 0.48, h * 0.62);
    cairo_line_to(c, cx - w * 0.48, h * 0.56);
    cairo_line_to(c, cx - w * 0.06, h * 0.36);
    cairo_line_to(c, cx - w * 0.06, h * 0.2);
    cairo_curve_to(c, cx - w * 0.06, h * 0.12, cx - w * 0.06, h * 0.05, cx, h * 0.02);
    cairo_close_path(c);
  };
  glossy(cr, shape, 0, h, {white, rgb(0xcfd8dc), grey, 4, 10});
  // The engines sit 24% of the width to either side, half as far out as the wing tips at 48%.
  // Subtracting 16 centres the 32 px wide body on that spot.
  for (double side : {-1.0, 1.0}) {
    roundedRect(cr, cx + side * w * 0.24 - 16, h * 0.5, 32, 70, 14);
    setColour(cr, silver);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, cx, h * 0.1);
  cairo_line_to(cr, cx, h * 0.86);
  setColour(cr, coral);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
}

void addArea(std::vector<Picture>& out) {
  out.push_back({"area/worldmap_half.jpg", kWorldMapWidth, kWorldMapHeight, drawWorldMap});
  out.push_back({"area/airplane.png", 549, 624, [](cairo_t* cr) { topViewPlane(cr, 549, 624); }});
  out.push_back({"area/area_img.png", 342, 482, [](cairo_t* cr) {
                   // A travel case with stickers, standing on the ticket.
                   roundedRect(cr, 121, 60, 100, 60, 20);
                   setColour(cr, wood);
                   cairo_set_line_width(cr, 16);
                   cairo_stroke(cr);
                   // The case starts at y 100 and covers the lower part of the handle drawn before
                   // it, which reaches down to 120.
                   glossyRoundedRect(cr, 30, 100, 282, 340, 36, glossOf(coral));
                   for (double x : {100.0, 242.0}) {
                     roundedRect(cr, x - 6, 110, 12, 320, 6);
                     setColour(cr, shade(coral, -0.25));
                     cairo_fill(cr);
                   }
                   globe(cr, 120, 200, 110);
                   star(cr, 240, 330, 46, 20, 5);
                   setColour(cr, sun);
                   cairo_fill(cr);
                   fish(cr, 150, 360, 100, {aqua, foam, sea, 2, true});
                   for (double x : {80.0, 262.0}) {
                     ellipse(cr, x, 452, 18, 18);
                     setColour(cr, ink);
                     cairo_fill(cr);
                   }
                 }});
  out.push_back({"area/card_base.png", 350, 450, [](cairo_t* cr) { photoCard(cr, 350, 450, 290, 390); }});
  out.push_back(
      {"area/card_base_mini.png", 209, 262, [](cairo_t* cr) { photoCard(cr, 209, 262, 149, 202); }});
  out.push_back({"area/card_base_grow.png", 251, 300, [](cairo_t* cr) {
                   // Twelve rectangles, largest first, are laid over one another at 10% each,
                   // which makes a soft glow. The largest fills the picture of 251 by 300 exactly.
                   // The outermost ring gets one layer, while the middle gets all twelve and
                   // reaches 1 - 0.9^12, about 72%.
                   for (int i = 12; i >= 1; --i) {
                     roundedRect(cr, 24 - i * 2, 24 - i * 2, 203 + i * 4, 252 + i * 4, 20 + i * 2);
                     setColour(cr, withAlpha(sun, 0.1));
                     cairo_fill(cr);
                   }
                 }});
  out.push_back({"area/card_pin.png", 88, 88, [](cairo_t* cr) {
                   auto pin = [](cairo_t* c) {
                     cairo_new_path(c);
                     // The arc sweeps 240 degrees over the top, from lower left at 150 to lower
                     // right at 390, which is 30 plus a full turn. The line down to 84 and the
                     // closing line form the point.
                     cairo_arc(c, 44, 34, 26, rad(150), rad(390));
                     cairo_line_to(c, 44, 84);
                     cairo_close_path(c);
                   };
                   glossy(cr, pin, 8, 84, {shade(red, 0.2), shade(red, -0.2), white, 4, 3});
                   ellipse(cr, 44, 34, 10, 10);
                   setColour(cr, white);
                   cairo_fill(cr);
                 }});
}

// ---------------------------------------------------------------- fishing scene

void actionBanner(std::vector<Picture>& out, const std::string& path, int w, int h, const std::string& words,
                  Colour fill, double size, bool burst) {
  out.push_back({path, w, h, [=](cairo_t* cr) {
                   // The burst goes behind the words, so it has to be painted before them.
                   if (burst) {
                     star(cr, w / 2.0, h / 2.0, w * 0.48, h * 0.38, 14);
                     setColour(cr, withAlpha(sun, 0.9));
                     cairo_fill(cr);
                   }
                   TextStyle outer = titleFont(size, white);
                   outer.outlineWidth = size * 0.16;
                   outer.fill = white;
                   outer.maxWidth = w * 0.94;
                   text(cr, words, w / 2.0, h / 2.0, outer);
                   // Copies the outer style after its width limit is set, so both passes are held
                   // to the same size and the coloured letters sit exactly in the middle of the
                   // white ones.
                   TextStyle inner = outer;
                   inner.outline = shade(fill, -0.5);
                   inner.outlineWidth = size * 0.08;
                   inner.fill = fill;
                   inner.shadow = false;
                   text(cr, words, w / 2.0, h / 2.0, inner);
                 }});
}

// One of the big round controls at the bottom of the fishing scene.
void bigControl(std::vector<Picture>& out, const std::string& path, Colour colour, const std::string& label,
                std::function<void(cairo_t*)> icon) {
  // A faint halo of radius 200, then the disc, the icon and the label. The halo leaves 13 px to
  // the picture's edge. Icons are drawn around y 165 to 170 so that the label at 308 stays free.
  out.push_back({path, 426, 426, [=](cairo_t* cr) {
                   ellipse(cr, 213, 213, 200, 200);
                   setColour(cr, withAlpha(white, 0.25));
                   cairo_fill(cr);
                   Gloss gloss = glossOf(colour);
                   gloss.rimWidth = 12;
                   gloss.drop = 10;
                   glossyCircle(cr, 213, 208, 178, gloss);
                   // The icon is drawn without a size or position from here, unlike in
                   // roundButton; the callers give both for this picture of 426.
                   icon(cr);
                   TextStyle style = titleFont(66, shade(colour, -0.5));
                   style.maxWidth = 300;
                   text(cr, label, 213, 308, style);
                 }});
}

void footerButton(std::vector<Picture>& out, const std::string& path, Colour colour,
                  std::function<void(cairo_t*)> icon) {
  // The plate's middle lies near 75, 43, and the callers place their icons at about that point
  // themselves.
  out.push_back({path, 150, 90, [=](cairo_t* cr) {
                   Gloss gloss = glossOf(colour);
                   gloss.rimWidth = 4;
                   glossyRoundedRect(cr, 8, 4, 134, 78, 24, gloss);
                   icon(cr);
                 }});
}

void titlePlate(std::vector<Picture>& out, const std::string& path, int w, int h, const std::string& words) {
  out.push_back({path, w, h, [=](cairo_t* cr) {
                   Gloss gloss = glossOf(orange);
                   gloss.rimWidth = 5;
                   // The radius is half of the plate's height, which gives round ends at any size:
                   // 86 px high makes a plate of 72 with a radius of 36.
                   glossyRoundedRect(cr, 6, 6, w - 12, h - 14, (h - 14) / 2.0, gloss);
                   TextStyle style = titleFont(h * 0.42, shade(orange, -0.45));
                   style.maxWidth = w - 50;
                   text(cr, words, w / 2.0, h / 2.0 - 4, style);
                 }});
}

void itemOverlay(std::vector<Picture>& out, const std::string& path, const std::string& words,
                 TextStyle style, bool veil) {
  // Mutable for the same reason as in tutorialLink: the closure adjusts its own copy of the style
  // and sets the same values on each run.
  out.push_back({path, 228, 263, [=](cairo_t* cr) mutable {
                   if (veil) {
                     // The same rectangle and radius as the card in play/item_bg.png, so the veil
                     // covers that card exactly when the two are stacked.
                     roundedRect(cr, 10, 10, 208, 243, 28);
                     setColour(cr, withAlpha(ink, 0.45));
                     cairo_fill(cr);
                   }
                   Colour tag = veil ? grey : leaf;
                   Gloss gloss = glossOf(tag);
                   gloss.rimWidth = 3;
                   glossyRoundedRect(cr, 20, 196, 188, 48, 24, gloss);
                   style.maxWidth = 170;
                   // Replaces the outline colour the caller's style came with, so the letters
                   // always match the tag: dark grey with the veil, dark green without.
                   style.outline = shade(tag, -0.45);
                   text(cr, words, 114, 219, style);
                 }});
}

// Level must be from 1 to 4, since it indexes the four colours directly.
void slackIcon(cairo_t* cr, int level) {
  Colour colours[] = {red, orange, sun, leaf};
  Colour colour = colours[level - 1];
  glossyCircle(cr, 25, 25, 22, {shade(colour, 0.3), shade(colour, -0.15), white, 3, 2});
  cairo_new_path(cr);
  cairo_move_to(cr, 11, 18);
  // The line between the fixed ends sags by three quarters of the control points' offset of 5 px
  // per level: 3.75 px at level 1, 15 px at level 4.
  cairo_curve_to(cr, 19, 18 + level * 5, 31, 18 + level * 5, 39, 18);
  setColour(cr, white);
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void dial(cairo_t* cr, double size) {
  double c = size / 2, r = size * 0.46;
  // The face has a radius of 46% of the size, so some margin stays around it; at 200 px that is
  // 92, with the letters 69 px from the centre.
  glossyCircle(cr, c, c, r, {rgb(0x37474f), ink, sea, size * 0.03, 0});
  TextStyle style = titleFont(size * 0.12);
  style.outlineWidth = 0;
  style.shadow = false;
  const char* marks[] = {"N", "E", "S", "W"};
  for (int i = 0; i < 4; ++i) {
    // Starting at -90 puts N at the top, and steps of 90 degrees clockwise place E right, S at the
    // bottom and W left.
    double angle = rad(-90 + i * 90);
    text(cr, marks[i], c + r * 0.75 * std::cos(angle), c + r * 0.75 * std::sin(angle), style);
  }
}

void sunburst(cairo_t* cr, double w, double h) {
  skyGradient(cr, w, 0, h, rgb(0x4fc3f7), rgb(0x0277bd));
  // The picture's diagonal is at least as long as the way from any point inside to any corner, so
  // the rays always run off the edges.
  double cx = w / 2, cy = h * 0.4, length = std::hypot(w, h);
  // Steps of 2 leave every other slot of 10 degrees empty: 18 bright rays with 18 equal gaps.
  for (int i = 0; i < 36; i += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, length, rad(i * 10), rad(i * 10 + 10));
    cairo_close_path(cr);
    setColour(cr, withAlpha(white, 0.12));
    cairo_fill(cr);
  }
  radialGlow(cr, cx, cy, w * 0.5, withAlpha(rgb(0xfffde7), 0.85), withAlpha(white, 0));
  cairo_paint(cr);
  bubbles(cr, w, h, 60, 3);
}

// Adds the pictures of the fishing scene. The helpers above append an entry themselves, while
// single pictures are written out here with their coordinates.
void addPlay(std::vector<Picture>& out) {
  actionBanner(out, "play/action_hit.png", 465, 203, "HIT!", coral, 130, true);
  actionBanner(out, "play/action_big.png", 660, 234, "BIG CATCH!", sun, 100, true);
  actionBanner(out, "play/action_snapped.png", 574, 139, "Line Snapped", rgb(0xb0bec5), 80, false);
  actionBanner(out, "play/action_gotaway.png", 438, 129, "Got Away...", rgb(0x81d4fa), 74, false);
  out.push_back({"play/advice_ic.png", 73, 66, [](cairo_t* cr) { lightbulb(cr, 36.5, 33, 64); }});
  out.push_back({"play/btn_category.png", 158, 153, [](cairo_t* cr) { categoryTab(cr); }});
  out.push_back({"play/btn_debug_warp.png", 150, 60, pill(150, 60, purple, "Warp", titleFont(28))});
  footerButton(out, "play/btn_fish.png", aqua, [](cairo_t* cr) {
    fish(cr, 75, 38, 70, {sea, foam, deepSea, 0, false});
  });
  footerButton(out, "play/btn_setting.png", coral, [](cairo_t* cr) { tackleBox(cr, 75, 40, 60, sun); });
  footerButton(out, "play/btn_home.png", leaf, [](cairo_t* cr) { house(cr, 75, 38, 60, white); });
  bigControl(out, "play/btn_throw.png", orange, "Cast", [](cairo_t* cr) { phoneTilt(cr, 213, 170, 180); });
  // Same colour, label and layout as btn_throw.png; the icon alone differs, a rod in place of the
  // tilted phone.
  bigControl(out, "play/btn_throw_nosensor.png", orange, "Cast",
             [](cairo_t* cr) { rod(cr, 213, 170, 190, navy); });
  bigControl(out, "play/btn_reel.png", sea, "Reel", [](cairo_t* cr) { reel(cr, 213, 170, 180, aqua); });
  bigControl(out, "play/btn_reel_auto.png", leaf, "Auto", [](cairo_t* cr) { reel(cr, 213, 170, 180, sun); });
  bigControl(out, "play/btn_hook.png", red, "Hook!", [](cairo_t* cr) { hook(cr, 213, 165, 190, silver); });
  out.push_back({"play/btn_rise.png", 160, 160, [](cairo_t* cr) {
                   glossyCircle(cr, 80, 78, 70, {shade(sun, 0.3), orange, white, 6, 5});
                   arrow(cr, 80, 76, 90, -90, white);
                 }});
  out.push_back({"play/nav_guide.png", 100, 300, [](cairo_t* cr) {
                   roundedRect(cr, 30, 10, 40, 280, 20);
                   fillAndOutline(cr, withAlpha(ink, 0.45), withAlpha(white, 0.7), 3);
                   for (int i = 0; i < 3; ++i) {
                     cairo_new_path(cr);
                     double y = 70 + i * 50;
                     cairo_move_to(cr, 36, y + 14);
                     cairo_line_to(cr, 50, y);
                     cairo_line_to(cr, 64, y + 14);
                     // The topmost chevron is solid and the lower two fade to 75% and 50%, so the
                     // row reads as a movement upwards.
                     setColour(cr, withAlpha(sun, 1 - i * 0.25));
                     cairo_set_line_width(cr, 7);
                     cairo_stroke(cr);
                   }
                 }});
  out.push_back({"play/btn_success_next.png", 270, 79, pill(270, 79, leaf, "Next", titleFont(40))});
  out.push_back({"play/debug_icon.png", 86, 88, [](cairo_t* cr) { bug(cr, 43, 44, 80); }});
  titlePlate(out, "play/equip_title.png", 270, 86, "Tackle Box");
  titlePlate(out, "play/fishes_title.png", 350, 86, "Today's Fishes");
  out.push_back({"play/fish_power.png", 200, 200, [](cairo_t* cr) { dial(cr, 200); }});
  out.push_back({"play/fish_arrow.png", 24, 120, [](cairo_t* cr) {
                   cairo_new_path(cr);
                   // The tip is at the top, at 12, 2, so the unturned picture points up. The right
                   // and left halves mirror each other around x 12.
                   cairo_move_to(cr, 12, 2);
                   cairo_line_to(cr, 22, 30);
                   cairo_line_to(cr, 15, 30);
                   cairo_line_to(cr, 15, 118);
                   cairo_line_to(cr, 9, 118);
                   cairo_line_to(cr, 9, 30);
                   cairo_line_to(cr, 2, 30);
                   cairo_close_path(cr);
                   setColour(cr, coral);
                   cairo_fill(cr);
                 }});
  out.push_back({"play/fish_damage.png", 133, 64, [](cairo_t* cr) {
                   fish(cr, 66.5, 32, 126, {white, rgb(0xe1f5fe), sky, 0, true});
                 }});
  out.push_back({"play/fish_damage_red.png", 133, 64, [](cairo_t* cr) {
                   fish(cr, 66.5, 32, 126, {red, rgb(0xff8a80), shade(red, -0.3), 0, true});
                 }});
  out.push_back({"play/fish_shadow.png", 300, 130, [](cairo_t* cr) {
                   // The fish seen from the boat: a soft dark shape under the surface.
                   cairo_push_group(cr);
                   FishLook look{ink, ink, ink, 0, true};
                   fish(cr, 150, 65, 270, look);
                   // The finished shape is laid down once at 70%, so body and fins that overlap do
                   // not add up to darker patches.
                   cairo_pop_group_to_source(cr);
                   cairo_paint_with_alpha(cr, 0.7);
                 }});
  out.push_back(
      {"play/fishes_list_bg.png", 720, 216, [](cairo_t* cr) { card(cr, 10, 8, 700, 198, 30, aqua); }});
  out.push_back({"play/footer.png", 1080, 160, [](cairo_t* cr) {
                   // The plate extends beyond the picture at the left, right and bottom, so its
                   // rounded lower corners are never seen.
                   roundedRect(cr, -40, 10, 1160, 200, 50);
                   verticalGradient(cr, 10, 160, withAlpha(navy, 0.92), withAlpha(ink, 0.96));
                   cairo_fill(cr);
                   waves(cr, -40, 1080, 14, 24, 8, 120, withAlpha(aqua, 0.9));
                 }});
  // The level is part of the file name as well as the painter's argument, so ic_margin1 to
  // ic_margin4 always match slackIcon's range.
  for (int level = 1; level <= 4; ++level)
    out.push_back({"play/ic_margin" + std::to_string(level) + ".png", 50, 50,
                   [level](cairo_t* cr) { slackIcon(cr, level); }});
  out.push_back({"play/item_bg.png", 228, 263, [](cairo_t* cr) {
                   card(cr, 10, 10, 208, 243, 28, aqua, white);
                   roundedRect(cr, 24, 24, 180, 160, 20);
                   setColour(cr, withAlpha(sky, 0.3));
                   cairo_fill(cr);
                 }});
  out.push_back({"play/item_active.png", 228, 263, [](cairo_t* cr) {
                   // The frame of 9 px runs just around the card of item_bg.png, whose picture has
                   // the same size, 228 by 263.
                   roundedRect(cr, 8, 8, 212, 247, 30);
                   setColour(cr, sun);
                   cairo_set_line_width(cr, 9);
                   cairo_stroke(cr);
                   glossyCircle(cr, 196, 34, 24, {shade(leaf, 0.3), leaf, white, 4, 2});
                   cairo_new_path(cr);
                   cairo_move_to(cr, 184, 34);
                   cairo_line_to(cr, 193, 44);
                   cairo_line_to(cr, 209, 24);
                   setColour(cr, white);
                   cairo_set_line_width(cr, 6);
                   cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                   cairo_stroke(cr);
                 }});
  itemOverlay(out, "play/item_select_en.png", "Tap to equip", titleFont(22), false);
  itemOverlay(out, "play/item_select_jp.png", "タップで装備", japaneseFont(24), false);
  itemOverlay(out, "play/item_noequip_en.png", "Not equippable", titleFont(20), true);
  itemOverlay(out, "play/item_noequip_jp.png", "装備できません", japaneseFont(22), true);
  out.push_back({"play/meter_bg.png", 100, 100, [](cairo_t* cr) {
                   glossyCircle(cr, 50, 50, 46, {rgb(0x37474f), ink, white, 4, 0});
                   for (int i = 0; i <= 10; ++i) {
                     // Eleven ticks from 150 to 390 degrees in steps of 24, over the top from
                     // lower left to lower right; number 5 stands at 270, straight up.
                     double angle = rad(150 + i * 24);
                     cairo_new_path(cr);
                     cairo_move_to(cr, 50 + 30 * std::cos(angle), 50 + 30 * std::sin(angle));
                     cairo_line_to(cr, 50 + 38 * std::cos(angle), 50 + 38 * std::sin(angle));
                     // Ticks 0 to 2 are red, 3 to 5 yellow and 6 to 10 green, so the scale
                     // improves clockwise.
                     setColour(cr, i < 3 ? red : i < 6 ? sun : leaf);
                     cairo_set_line_width(cr, 4);
                     cairo_stroke(cr);
                   }
                 }});
  out.push_back({"play/meter_needle.png", 10, 50, [](cairo_t* cr) {
                   cairo_new_path(cr);
                   cairo_move_to(cr, 5, 0);
                   cairo_line_to(cr, 9, 44);
                   // From 0 to pi the arc passes through the bottom, which rounds the needle's
                   // thick end; the sharp tip is at the top.
                   cairo_arc(cr, 5, 45, 4, 0, M_PI);
                   cairo_close_path(cr);
                   setColour(cr, coral);
                   cairo_fill(cr);
                 }});
  out.push_back({"play/option_bg.png", 1080, 920, [](cairo_t* cr) {
                   // The panel ends at 940 in a picture 920 high, so its lower rim is not shown
                   // and it looks as if it continued below.
                   glassPanel(cr, 20, 10, 1040, 930, 60, 0.88);
                   roundedRect(cr, 60, 560, 960, 300, 30);
                   setColour(cr, withAlpha(white, 0.08));
                   cairo_fill(cr);
                 }});
  out.push_back({"play/status_bg2.png", 1080, 147, [](cairo_t* cr) {
                   // The bar runs 60 px past the right edge, so the round end shows at the left
                   // while the right side is nearly straight.
                   roundedRect(cr, 0, 10, 1140, 127, 64);
                   setColour(cr, ink);
                   cairo_fill(cr);
                 }});
  out.push_back({"play/success_board.jpg", 2500, 3000, [](cairo_t* cr) { sunburst(cr, 2500, 3000); }});
  out.push_back({"play/success_board_large.jpg", 2500, 3400, [](cairo_t* cr) { sunburst(cr, 2500, 3400); }});
  out.push_back({"play/success_info.png", 1080, 572, [](cairo_t* cr) {
                   glassPanel(cr, 20, 20, 1040, 600, 56, 0.85);
                   // One colour serves all six lines, which collect in a single path and are
                   // filled together after the loop.
                   setColour(cr, withAlpha(white, 0.35));
                   for (int row = 0; row < 3; ++row) {
                     cairo_rectangle(cr, 200, 200 + row * 80, 360, 2);
                     cairo_rectangle(cr, 620, 200 + row * 80, 400, 2);
                   }
                   cairo_fill(cr);
                 }});
  for (const char* unit : {"c", "f"}) {
    // The lower-case letter goes into the file name, the capital onto the picture. The copy as a
    // string is captured by value.
    std::string mark = unit;
    out.push_back({"play/temp_i" + mark + ".png", 23, 25, [mark](cairo_t* cr) {
                     thermometer(cr, 8, 12.5, 24);
                     TextStyle style = titleFont(11);
                     style.outlineWidth = 1.5;
                     style.shadow = false;
                     text(cr, mark == "c" ? "C" : "F", 18, 15, style);
                   }});
  }
  out.push_back({"play/tention_bg.png", 300, 696, [](cairo_t* cr) {
                   glassPanel(cr, 10, 10, 280, 676, 40, 0.6);
                   // The slot is 477 px high, 20 more than the bars in tention_line.png and
                   // tention_power.png, so they fit in with 10 px to spare at either end.
                   roundedRect(cr, 118, 80, 64, 477, 20);
                   setColour(cr, withAlpha(ink, 0.6));
                   cairo_fill(cr);
                   for (int i = 0; i <= 10; ++i) {
                     // Steps of 45.7 make ten intervals of 457 px, the bars' own height. Ticks 0,
                     // 5 and 10 are the long ones.
                     cairo_rectangle(cr, 190, 85 + i * 45.7, i % 5 == 0 ? 26 : 14, 3);
                   }
                   setColour(cr, withAlpha(white, 0.6));
                   cairo_fill(cr);
                 }});
  out.push_back({"play/tention_distance.png", 100, 34, [](cairo_t* cr) {
                   cairo_new_path(cr);
                   cairo_move_to(cr, 2, 17);
                   cairo_line_to(cr, 18, 2);
                   cairo_line_to(cr, 84, 2);
                   // A half circle from top to bottom closes the right side; the point is on the
                   // left, at 2, 17.
                   cairo_arc(cr, 83, 17, 15, -M_PI / 2, M_PI / 2);
                   cairo_line_to(cr, 18, 32);
                   cairo_close_path(cr);
                   verticalGradient(cr, 2, 32, shade(sun, 0.2), orange);
                   cairo_fill_preserve(cr);
                   setColour(cr, white);
                   cairo_set_line_width(cr, 2.5);
                   cairo_stroke(cr);
                 }});
  out.push_back({"play/tention_line.png", 38, 457, [](cairo_t* cr) {
                   roundedRect(cr, 2, 0, 34, 457, 14);
                   horizontalShine(cr, 2, 36, grass, rgb(0xa5e887));
                   cairo_fill(cr);
                 }});
  out.push_back({"play/tention_power.png", 29, 457, [](cairo_t* cr) {
                   // White, so that the scene can tint it by the pull.
                   roundedRect(cr, 2, 0, 25, 457, 10);
                   horizontalShine(cr, 2, 27, rgb(0xd0d0d0), white);
                   cairo_fill(cr);
                 }});
  out.push_back({"play/tention_margin.png", 77, 7, [](cairo_t* cr) {
                   roundedRect(cr, 0, 0, 77, 7, 3.5);
                   verticalGradient(cr, 0, 7, rgb(0x84ffff), aqua);
                   cairo_fill(cr);
                 }});
}

// ---------------------------------------------------------------- pictures named by the master data

// Tackle of one category is told apart by colour, in file order.
const Colour kTackleColours[] = {coral, sea, leaf, purple, orange, aqua, pink, gold, red, grass};

// Colours repeat after the table's end: with ten colours, index 10 gets the first one again. Any
// index is valid.
Colour tackleColour(std::size_t index) {
  return kTackleColours[index % std::size(kTackleColours)];
}

// Looks for the word anywhere in the English name. Only the name is turned to lower case, so the
// word has to be passed in lower case, and it also matches inside longer words.
bool mentions(const Row& item, const std::string& word) {
  std::string name = tools::field(item, "name_en");
  // The cast to unsigned char is required: std::tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find(word) != std::string::npos;
}

// Picks the picture by words in the name, and the first match wins: a name with both "worm" and
// "shrimp" is drawn as a worm. The colour passed in reaches only the last line, the lure for names
// that match nothing; the others have fixed colours. The one value c serves as x and y, as the
// pictures are square.
void baitMotif(cairo_t* cr, const Row& item, double c, double size, Colour colour) {
  if (mentions(item, "worm")) return worm(cr, c, c, size, pink);
  if (mentions(item, "paste")) return pasteBall(cr, c, c, size, sand);
  if (mentions(item, "mince")) return pasteBall(cr, c, c, size, coral);
  if (mentions(item, "shrimp") || mentions(item, "krill")) return shrimp(cr, c, c, size, coral);
  if (mentions(item, "sardine")) return fish(cr, c, c, size, {silver, white, navy, 0, false});
  if (mentions(item, "skipjack")) return fish(cr, c, c, size, {deepSea, white, ink, 4, false});
  if (mentions(item, "jig")) return lure(cr, c, c, size, silver);
  lure(cr, c, c, size, colour);
}

// Works like baitMotif: the first matching word decides, and a name without any of them becomes a
// charm. Put a new word above any broader one that would catch it first.
void accessoryMotif(cairo_t* cr, const Row& item, double c, double size, Colour colour) {
  if (mentions(item, "finder") || mentions(item, "sonar")) return sonar(cr, c, c, size, colour);
  if (mentions(item, "binocular")) return binoculars(cr, c, c, size, colour);
  if (mentions(item, "radio")) return radio(cr, c, c, size, colour);
  if (mentions(item, "logbook") || mentions(item, "book")) return book(cr, c, c, size, colour);
  charm(cr, c, c, size, colour);
}

// Chooses the drawing by category id, and an unknown id falls through to a tackle box, so every
// item gets a picture. Rank matters for hooks alone: the factor grows by 0.06 from 0.7, so rank 0
// is drawn at 70%, rank 3 at 88%, and from rank 5 on it stays at full size.
void gearMotif(cairo_t* cr, const Row& item, double c, double size, Colour colour, std::size_t rank) {
  const std::string category = tools::field(item, "category_id");
  if (category == "IC0001") return rod(cr, c, c, size, mentions(item, "bamboo") ? rgb(0xd4b46a) : colour);
  if (category == "IC0002") return baitMotif(cr, item, c, size, colour);
  if (category == "IC0003") return spool(cr, c, c, size, colour);
  if (category == "IC0004") {
    reel(cr, c, c, size, colour);
    // Any text in reel_auto counts, whatever it says; an empty field means no bolt. addItems
    // applies the same test to the reel's body.
    if (!tools::field(item, "reel_auto").empty()) bolt(cr, c - size * 0.3, c - size * 0.28, size * 0.4);
    return;
  }
  // Later hooks in the list are the larger sizes.
  if (category == "IC0005")
    return hook(cr, c, c, size * std::min(1.0, 0.7 + 0.06 * rank), shade(colour, 0.4));
  if (category == "IC0006") return accessoryMotif(cr, item, c, size, colour);
  tackleBox(cr, c, c, size, colour);
}

// A rod blank seen from behind the angler, narrowing towards its top.
PathFn taperedBlank(double cx, double topWidth, double bottomWidth, double height) {
  // Returns a function that only builds the path, so the same outline can be handed to softShadow
  // and then traced again for the fill. The blank always starts at the picture's top edge, y 0.
  return [=](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, cx - topWidth / 2, 0);
    cairo_line_to(c, cx + topWidth / 2, 0);
    cairo_line_to(c, cx + bottomWidth / 2, height);
    cairo_line_to(c, cx - bottomWidth / 2, height);
    cairo_close_path(c);
  };
}

void rodMain(cairo_t* cr, Colour colour) {
  // The blank is 14 px wide at the top. rodTip ends 14 px wide at its bottom, so the two pictures
  // continue each other; change both widths together.
  PathFn blank = taperedBlank(45, 14, 42, 800);
  softShadow(cr, blank, 0, 6, 0.25);
  blank(cr);
  horizontalShine(cr, 20, 70, shade(colour, -0.35), shade(colour, 0.35));
  cairo_fill(cr);
  for (double y : {120.0, 300.0, 460.0}) {
    // Lower guides are wider, as the blank is there: half widths of 18, 21 and about 23.7 px.
    ellipse(cr, 45, y, 16 + y / 60, 8);
    setColour(cr, silver);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  roundedRect(cr, 18, 560, 54, 40, 8);
  verticalGradient(cr, 560, 600, palette::white, silver);
  cairo_fill(cr);
  // The grip covers the blank's last 200 px, so its taper needs no separate end.
  roundedRect(cr, 16, 600, 58, 200, 20);
  verticalGradient(cr, 600, 800, shade(wood, 0.3), wood);
  cairo_fill(cr);
  setColour(cr, withAlpha(ink, 0.15));
  // The rings are gathered into one path and filled once. They run from 615 to 791, which keeps
  // the last one inside the grip.
  for (int y = 615; y < 800; y += 22) cairo_rectangle(cr, 16, y, 58, 3);
  cairo_fill(cr);
}

void rodTip(cairo_t* cr, Colour colour) {
  // The returned function is called at once, because the tip has no shadow and needs its path a
  // single time.
  taperedBlank(18, 4, 14, 420)(cr);
  verticalGradient(cr, 0, 420, shade(colour, 0.2), colour);
  cairo_fill(cr);
  roundedRect(cr, 14, 0, 8, 40, 4);
  setColour(cr, palette::white);
  cairo_fill(cr);
  for (double y : {60.0, 160.0, 280.0}) {
    ellipse(cr, 18, y, 7 + y / 80, 4);
    setColour(cr, silver);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
}

void reelBody(cairo_t* cr, Colour colour, bool electric) {
  // The reel seen from behind the angler: spool in the middle, side plates.
  glossyRoundedRect(cr, 10, 20, 220, 110, 50, {shade(colour, 0.35), shade(colour, -0.25), white, 4, 5});
  roundedRect(cr, 60, 36, 120, 78, 20);
  verticalGradient(cr, 36, 114, silver, shade(silver, -0.4));
  cairo_fill(cr);
  setColour(cr, withAlpha(palette::white, 0.5));
  // Nine thin lines from 42 to 106 stand for the wound line; all lie within the spool, which spans
  // 36 to 114.
  for (int y = 42; y < 110; y += 8) cairo_rectangle(cr, 66, y, 108, 2);
  cairo_fill(cr);
  roundedRect(cr, 100, 4, 40, 22, 6);
  setColour(cr, grey);
  cairo_fill(cr);
  if (electric) bolt(cr, 36, 75, 44);
}

void reelHandle(cairo_t* cr) {
  roundedRect(cr, 0, 8, 14, 6, 3);
  setColour(cr, silver);
  cairo_fill(cr);
  // The knob starts at 10 and covers the end of the arm, which reaches to 14, so there is no gap
  // between them.
  glossyRoundedRect(cr, 10, 1, 18, 20, 8, {rgb(0x546e7a), ink, silver, 1.5, 0});
}

void reelLever(cairo_t* cr) {
  roundedRect(cr, 0.5, 0, 5, 128, 2.5);
  horizontalShine(cr, 0, 6, grey, rgb(0xf2f7ff));
  cairo_fill(cr);
}

// Selects the layout in flagField. The value decides what the three colours of a design mean, so a
// new kind needs its own case there.
enum class FlagKind { Horizontal, Vertical, Disc, Rhombus, NordicCross, Cross, Corner };

// a always fills the field first. Stripes use a, b, c in order. A disc is b with a star in c; a
// rhombus is b with a disc in c. Crosses have a wide bar in b and a narrow one in c. Corner
// alternates stripes of a and b under a corner block in c.
struct FlagDesign {
  const char* country;
  FlagKind kind;
  Colour a, b, c;
};

// Equal colours switch parts off. For "jpn" b and c are both red, so no star is drawn on the disc;
// for "che" the wide bar has the field's red, which leaves a thin white cross; for "aus" both
// stripe colours are navy, which gives a plain field. Codes are compared exactly, in lower case.
const FlagDesign kFlags[] = {
    {"jpn", FlagKind::Disc, white, red, red},
    {"usa", FlagKind::Corner, red, white, navy},
    {"aus", FlagKind::Corner, navy, navy, deepSea},
    {"nzl", FlagKind::Corner, navy, navy, red},
    {"can", FlagKind::Vertical, red, white, red},
    {"bra", FlagKind::Rhombus, rgb(0x009c3b), sun, navy},
    {"fra", FlagKind::Vertical, rgb(0x0055a4), white, rgb(0xef4135)},
    {"ita", FlagKind::Vertical, rgb(0x009246), white, rgb(0xce2b37)},
    {"irl", FlagKind::Vertical, rgb(0x169b62), white, rgb(0xff883e)},
    {"deu", FlagKind::Horizontal, ink, red, sun},
    {"rus", FlagKind::Horizontal, white, rgb(0x0039a6), red},
    {"nld", FlagKind::Horizontal, rgb(0xae1c28), white, rgb(0x21468b)},
    {"idn", FlagKind::Horizontal, red, white, white},
    {"tha", FlagKind::Horizontal, red, white, navy},
    {"mdv", FlagKind::Disc, red, rgb(0x007e3a), white},
    {"kor", FlagKind::Disc, white, red, navy},
    {"chn", FlagKind::Disc, red, red, sun},
    {"nor", FlagKind::NordicCross, red, white, navy},
    {"swe", FlagKind::NordicCross, rgb(0x006aa7), sun, sun},
    {"fin", FlagKind::NordicCross, white, navy, navy},
    {"isl", FlagKind::NordicCross, rgb(0x02529c), white, red},
    {"dnk", FlagKind::NordicCross, red, white, white},
    {"gbr", FlagKind::Cross, navy, white, red},
    {"che", FlagKind::Cross, red, red, white},
    {"grc", FlagKind::Cross, rgb(0x0d5eaf), rgb(0x0d5eaf), white},
    {"mex", FlagKind::Vertical, rgb(0x006847), white, rgb(0xce1126)},
    {"arg", FlagKind::Horizontal, rgb(0x74acdf), white, rgb(0x74acdf)},
    {"egy", FlagKind::Horizontal, red, white, ink},
    {"ind", FlagKind::Horizontal, rgb(0xff9933), white, rgb(0x138808)},
    {"esp", FlagKind::Horizontal, red, sun, red},
};

// Paints a design into the given rectangle. Some stripes overshoot it by half a pixel, so the
// caller has to clip, as flag() does.
void flagField(cairo_t* cr, const FlagDesign& flag, double x, double y, double w, double h) {
  cairo_rectangle(cr, x, y, w, h);
  setColour(cr, flag.a);
  cairo_fill(cr);
  switch (flag.kind) {
    case FlagKind::Horizontal:
    case FlagKind::Vertical: {
      Colour stripes[] = {flag.a, flag.b, flag.c};
      // The extra 0.5 px lets neighbouring stripes overlap, so that no thin seam of the field
      // shows between them; the next stripe then covers the excess. At a height of 36 the stripes
      // start at 0, 12 and 24.
      for (int i = 0; i < 3; ++i) {
        if (flag.kind == FlagKind::Horizontal)
          cairo_rectangle(cr, x, y + h * i / 3, w, h / 3 + 0.5);
        else
          cairo_rectangle(cr, x + w * i / 3, y, w / 3 + 0.5, h);
        setColour(cr, stripes[i]);
        cairo_fill(cr);
      }
      break;
    }
    case FlagKind::Disc:
      ellipse(cr, x + w / 2, y + h / 2, h * 0.28, h * 0.28);
      setColour(cr, flag.b);
      cairo_fill(cr);
      // The colours are compared by component; equal ones mean a plain disc.
      if (flag.c.r != flag.b.r || flag.c.g != flag.b.g || flag.c.b != flag.b.b) {
        star(cr, x + w / 2, y + h / 2, h * 0.14, h * 0.06, 5);
        setColour(cr, flag.c);
        cairo_fill(cr);
      }
      break;
    case FlagKind::Rhombus:
      cairo_move_to(cr, x + w / 2, y + h * 0.1);
      cairo_line_to(cr, x + w * 0.92, y + h / 2);
      cairo_line_to(cr, x + w / 2, y + h * 0.9);
      cairo_line_to(cr, x + w * 0.08, y + h / 2);
      cairo_close_path(cr);
      setColour(cr, flag.b);
      cairo_fill(cr);
      ellipse(cr, x + w / 2, y + h / 2, h * 0.22, h * 0.22);
      setColour(cr, flag.c);
      cairo_fill(cr);
      break;
    case FlagKind::NordicCross:
    case FlagKind::Cross: {
      // The Nordic cross stands at 38% of the width, the other in the middle: on a flag 52 wide at
      // x 6 that is 25.76 against 32.
      double cx = flag.kind == FlagKind::NordicCross ? x + w * 0.38 : x + w / 2;
      double bar = h * 0.24;
      cairo_rectangle(cr, cx - bar / 2, y, bar, h);
      cairo_rectangle(cr, x, y + h / 2 - bar / 2, w, bar);
      setColour(cr, flag.b);
      cairo_fill(cr);
      // The inner bars are half as wide and centred on the wide ones, 4.32 on 8.64 px at a height
      // of 36, so b shows as a border along both sides.
      cairo_rectangle(cr, cx - bar / 4, y, bar / 2, h);
      cairo_rectangle(cr, x, y + h / 2 - bar / 4, w, bar / 2);
      setColour(cr, flag.c);
      cairo_fill(cr);
      break;
    }
    case FlagKind::Corner:
      for (int i = 0; i < 7; ++i) {
        cairo_rectangle(cr, x, y + h * i / 7, w, h / 7 + 0.5);
        // Even stripes take a, so of the seven the first and the last are both a.
        setColour(cr, i % 2 ? flag.b : flag.a);
        cairo_fill(cr);
      }
      // The block covers the upper left of the stripes, so it must follow the loop, and the star
      // must follow the block.
      cairo_rectangle(cr, x, y, w * 0.45, h * 0.55);
      setColour(cr, flag.c);
      cairo_fill(cr);
      star(cr, x + w * 0.22, y + h * 0.27, h * 0.14, h * 0.06, 5);
      setColour(cr, white);
      cairo_fill(cr);
      break;
  }
}

// A country we have no design for gets a pennant with its code.
void codePennant(cairo_t* cr, const std::string& country, double x, double y, double w, double h) {
  cairo_rectangle(cr, x, y, w, h);
  verticalGradient(cr, y, y + h, aqua, sea);
  cairo_fill(cr);
  std::string code = country;
  // Capitals for display only; the picture's path keeps the code as it came. The cast guards
  // std::toupper against negative values.
  for (auto& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  TextStyle style = titleFont(h * 0.42);
  style.outlineWidth = 2;
  // A long code is held to the pennant's width, with 3 px left free on either side.
  style.maxWidth = w - 6;
  text(cr, code, x + w / 2, y + h / 2, style);
}

void flag(cairo_t* cr, const std::string& country) {
  // A waving flag on a little round badge.
  double x = 6, y = 14, w = 52, h = 36;
  // Drawn before the clip is set, as the shadow reaches beyond the flag's outline.
  softShadow(
      cr, [=](cairo_t* c) { roundedRect(c, x, y, w, h, 6); }, 2, 3);
  cairo_save(cr);
  roundedRect(cr, x, y, w, h, 6);
  // From here to the restore everything is cut to the rounded outline, including stripes that run
  // over and the square corners of the fields.
  cairo_clip(cr);
  const FlagDesign* design = nullptr;
  for (const auto& candidate : kFlags)
    if (country == candidate.country) design = &candidate;
  // The pointer stays null for a code that is not in the table, and the pennant is drawn instead,
  // so each country gets a picture.
  if (design)
    flagField(cr, *design, x, y, w, h);
  else
    codePennant(cr, country, x, y, w, h);
  verticalGradient(cr, y, y + h, withAlpha(white, 0.3), withAlpha(white, 0));
  // The gradient spans the full height but only the upper half is filled, so the shine falls from
  // 30% to 15% and then stops at a clear line across the middle.
  cairo_rectangle(cr, x, y, w, h / 2);
  cairo_fill(cr);
  cairo_restore(cr);
  // The border comes after the restore; under the clip the outer half of its 3 px would be lost.
  roundedRect(cr, x, y, w, h, 6);
  setColour(cr, white);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// A type's picture size and its painter. The painter gets that size as arguments, so it can work
// in fractions and the size is written in one place.
struct SkyEvent {
  const char* type;
  int width;
  int height;
  std::function<void(cairo_t*, double, double)> paint;
};

const SkyEvent kSkyEvents[] = {
    {"plane_side", 420, 150,
     [](cairo_t* cr, double w, double h) { airliner(cr, w / 2, h / 2, w * 0.95, 0); }},
    {"plane_takeoff", 420, 260,
     [](cairo_t* cr, double w, double h) { airliner(cr, w / 2, h / 2, w * 0.8, 25); }},
    {"airship", 480, 220, [](cairo_t* cr, double w, double h) { airship(cr, w / 2, h / 2, w * 0.95); }},
    {"miniplane_side", 240, 120,
     [](cairo_t* cr, double w, double h) { biplane(cr, w / 2, h / 2, w * 0.95); }},
    {"bird", 140, 90, [](cairo_t* cr, double w, double h) { gull(cr, w / 2, h / 2, w * 0.95); }},
};

// Makes an icon for each item with an id, plus the large parts seen in play for rods and reels.
// Rows are read in file order, and that order decides the colours.
void addItems(std::vector<Picture>& out, const MasterData& data) {
  std::map<std::string, std::size_t> perCategory;
  std::set<std::string> rods, reels;
  for (const auto& item : data.items) {
    const std::string id = tools::field(item, "id");
    if (id.empty()) continue;
    // Counts from 0 within a category: a new key starts at zero and the old value is used before
    // the increase. Rows without an id are skipped earlier and use up no rank. A row inserted in
    // the middle of a category shifts the colours of those after it.
    std::size_t rank = perCategory[tools::field(item, "category_id")]++;
    Colour colour = tackleColour(rank);
    out.push_back({"item/" + id + ".png", 150, 150,
                   [item, colour, rank](cairo_t* cr) { gearMotif(cr, item, 75, 132, colour, rank); }});
    const std::string category = tools::field(item, "category_id");
    // The insert reports true the first time an id appears, so a repeated id adds no second pair
    // of rod pictures.
    if (category == "IC0001" && rods.insert(id).second) {
      // The same bamboo test and colour as in gearMotif, so the icon and the rod in hand look
      // alike; change them together.
      Colour blank = mentions(item, "bamboo") ? rgb(0xd4b46a) : colour;
      out.push_back({"rod/" + id + "_main.png", 90, 800, [blank](cairo_t* cr) { rodMain(cr, blank); }});
      out.push_back({"rod/" + id + "_tip.png", 36, 420, [blank](cairo_t* cr) { rodTip(cr, blank); }});
    }
    // Reels that share a picture id get one set of parts. The first in file order decides its
    // colour and whether it has a bolt: if R2 names R1 as its parent and comes later, R2 adds
    // nothing here.
    if (category == "IC0004" && reels.insert(reelPictureId(item)).second) {
      const std::string picture = "reel/" + reelPictureId(item);
      bool electric = !tools::field(item, "reel_auto").empty();
      out.push_back({picture + "_body.png", 240, 140,
                     [colour, electric](cairo_t* cr) { reelBody(cr, colour, electric); }});
      out.push_back({picture + "_handle.png", 29, 22, [](cairo_t* cr) { reelHandle(cr); }});
      out.push_back({picture + "_lever.png", 6, 128, [](cairo_t* cr) { reelLever(cr); }});
    }
  }
}

void addCategories(std::vector<Picture>& out, const MasterData& data) {
  for (const auto& category : data.itemCategories) {
    const std::string id = tools::field(category, "id");
    if (id.empty()) continue;
    // A made-up item that stands for the whole category. The name has an effect in the bait
    // category, where it selects the worm.
    Row sample{{"category_id", id}, {"name_en", "worm"}};
    // Rank 5 is the first at which gearMotif draws a hook at full size, and the colour is the same
    // for all categories.
    out.push_back({"item_category/" + id + ".png", 70, 70,
                   [sample](cairo_t* cr) { gearMotif(cr, sample, 35, 64, sea, 5); }});
  }
}

void addFlags(std::vector<Picture>& out, const MasterData& data) {
  // The set merges both sources, so a country listed itself and also used by areas is drawn once;
  // it also puts the pictures in alphabetical order.
  std::set<std::string> countries;
  for (const auto& row : data.countries) countries.insert(tools::field(row, "id"));
  for (const auto& row : data.areas) countries.insert(tools::field(row, "country_id"));
  // Areas or countries with an empty code would otherwise lead to a file called flag/.png.
  countries.erase("");
  for (const auto& country : countries)
    out.push_back({"flag/" + country + ".png", 64, 64, [country](cairo_t* cr) { flag(cr, country); }});
}

// An unknown type is reported in problems but does not stop the run, and the event still gets a
// picture under its id.
void addSkyEvents(std::vector<Picture>& out, const MasterData& data, std::vector<std::string>& problems) {
  for (const auto& row : data.miracles) {
    const std::string id = tools::field(row, "id"), type = tools::field(row, "type");
    if (id.empty()) continue;
    const SkyEvent* event = nullptr;
    for (const auto& candidate : kSkyEvents)
      if (type == candidate.type) event = &candidate;
    if (!event) {
      problems.push_back("sky event " + id + " has the unknown type \"" + type +
                         "\"; it is drawn as a plane");
      // Takes the first entry's size along with its painter, so the replacement picture has the
      // plane's proportions.
      event = &kSkyEvents[0];
    }
    // Copies the pointer, not the entry; it leads into the constant table. The id comes from the
    // data, so two events of one type get separate files with the same drawing.
    out.push_back({"play/obj/" + id + ".png", event->width, event->height,
                   [event](cairo_t* cr) { event->paint(cr, event->width, event->height); }});
  }
}

}  // namespace

// Gives the name under which a reel's parts are stored: the parent's id if there is one, otherwise
// its own. It goes up one level and does not look at the parent's own parent. It stands outside
// the unnamed namespace, so other code can find the same files.
std::string reelPictureId(const Row& item) {
  std::string parent = tools::field(item, "parent_id");
  return parent.empty() ? tools::field(item, "id") : parent;
}

// Appends to problems without clearing it, so messages from earlier steps survive. The entries
// come out in the order of the calls below, the data-driven ones last; those follow the row order,
// except the flags, which are sorted by code.
std::vector<Picture> catalog(const MasterData& data, std::vector<std::string>& problems) {
  std::vector<Picture> out;
  addOpening(out);
  addButtons(out);
  addHeader(out);
  addGlobal(out);
  addClassBadges(out);
  addConfig(out);
  addPreviewTools(out);
  addHome(out);
  addIndicate(out);
  addLibrary(out);
  addStore(out);
  out.push_back({"store/btn_category.png", 158, 153, [](cairo_t* cr) { categoryTab(cr); }});
  addEffects(out);
  addTutorial(out);
  addArea(out);
  addPlay(out);
  addItems(out, data);
  addCategories(out, data);
  addFlags(out, data);
  addSkyEvents(out, data, problems);
  return out;
}

}  // namespace artgen
