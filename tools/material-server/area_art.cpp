/*
 * Paints the set of pictures for one fishing area with cairo, from the area's id, English name and
 * month temperatures, and saves them as JPEG and PNG files. sceneryOf picks one of four kinds of
 * landscape, and lookOf turns that kind's palette and the id into an AreaLook, which the painters
 * read, so the pictures of one area share their colours. writeAreaPictures walks the list in
 * areaPictures, and drawAreaPicture chooses the painter by file name. Placements come from pick
 * with the area id and a fixed number, so changing a number moves whatever it places.
 */
#include "area_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "image_file.h"
#include "paint.h"

namespace materials {
namespace {

constexpr double kPi = std::numbers::pi;

// lookOf fills this by position, so its initialiser has to follow any change in the order of the
// fields.
struct AreaLook {
  std::string key;  // the area id, for the placement of islands, clouds and trees
  Scenery scenery;
  Colour skyTop, skyHorizon, cloudyTop, cloudyHorizon;
  Colour waterFar, waterNear, crest, land, landFar, shore;
  double sunHeight;  // of the sky's height: high at noon, low towards evening
  Colour sun;
  bool mirrored;  // the home backdrop's near shore on the other hand
};

struct Hsv {
  double hue, saturation, value;
};

// Per scenery: the sky at the top and at the horizon, the water far and near
// (as hue, saturation, value, so an area can shift them), then the near land,
// the far land and the shore.
struct Palette {
  Hsv skyTop, skyHorizon, waterFar, waterNear;
  Colour land, landFar, shore;
};

// The rows are indexed by the enum's value, so they must stand in the order of the Scenery
// enumerators. A new scenery needs a row at its own position, or the lookup reads the wrong
// palette or runs past the array.
const Palette& paletteOf(Scenery scenery) {
  static const Palette palettes[] = {
      // Tropical: turquoise shallows, green islands, white sand
      {{205, 0.85, 0.95},
       {190, 0.3, 1.0},
       {178, 0.65, 0.9},
       {198, 0.95, 0.62},
       {0.18, 0.62, 0.25},
       {0.35, 0.68, 0.55},
       {0.98, 0.88, 0.62}},
      // Coast: blue bay, hazy hills, grey rocks
      {{215, 0.7, 0.9},
       {205, 0.18, 0.98},
       {205, 0.5, 0.82},
       {215, 0.85, 0.5},
       {0.33, 0.55, 0.3},
       {0.5, 0.62, 0.72},
       {0.62, 0.55, 0.5}},
      // Northern: pale sky, cold dark water, snow
      {{220, 0.5, 0.8},
       {250, 0.1, 0.97},
       {205, 0.3, 0.75},
       {212, 0.7, 0.38},
       {0.93, 0.95, 1.0},
       {0.62, 0.68, 0.8},
       {0.4, 0.42, 0.48}},
      // River: green water between wooded banks
      {{208, 0.65, 0.95},
       {90, 0.15, 0.98},
       {160, 0.35, 0.68},
       {150, 0.6, 0.36},
       {0.3, 0.6, 0.22},
       {0.35, 0.55, 0.38},
       {0.55, 0.45, 0.3}},
  };
  return palettes[static_cast<int>(scenery)];
}

// Starts from the scenery's palette with hues shifted by the area id, then tints it by the hour.
// The cloudy and crest colours come last because they are mixed from the sky and water colours
// after that tint.
AreaLook lookOf(const Area& area) {
  Scenery scenery = sceneryOf(area);
  const Palette& palette = paletteOf(scenery);
  // A pick of 0.75 gives (0.75 - 0.5) * 16 = 4, added to the hue of the sky and water colours.
  // Land and shore are plain RGB in the palette and keep their colour.
  double shift = (pick(area.id, 1) - 0.5) * 16;  // neighbours of one kind still differ a little
  auto shifted = [&](Hsv c) { return hsv(c.hue + shift, c.saturation, c.value); };
  AreaLook look{area.id,
                scenery,
                shifted(palette.skyTop),
                shifted(palette.skyHorizon),
                {},
                {},
                shifted(palette.waterFar),
                shifted(palette.waterNear),
                {},
                palette.land,
                palette.landFar,
                palette.shore,
                0,
                {},
                false};
  // Areas of one scenery differ by the hour they are seen at, which goes
  // round with the area number: noon, afternoon, evening.
  int number = 0;
  // Collects the digits wherever they stand in the id, so AR0012 gives 12. An id without digits
  // stays at 0, which is noon.
  for (char c : area.id)
    if (c >= '0' && c <= '9') number = number * 10 + (c - '0');
  // The remainders 0, 1 and 2 become 0, 0.5 and 1. AR0003 is seen at noon with the sun at 0.28 of
  // the sky's height, AR0001 in the afternoon at 0.48, and AR0002 in the evening at 0.68, close to
  // the horizon.
  double evening = (number % 3) / 2.0;
  look.skyTop = mix(look.skyTop, {0.35, 0.3, 0.62}, 0.45 * evening);
  look.skyHorizon = mix(look.skyHorizon, {1, 0.66, 0.38}, 0.75 * evening);
  look.waterFar = mix(look.waterFar, {0.95, 0.7, 0.5}, 0.3 * evening);
  look.sunHeight = 0.28 + 0.4 * evening;
  look.sun = mix({1, 0.97, 0.78}, {1, 0.62, 0.3}, evening);
  look.mirrored = pick(area.id, 5) > 0.5;
  look.cloudyTop = mix(look.skyTop, {0.45, 0.48, 0.52}, 0.8);
  look.cloudyHorizon = mix(look.skyHorizon, {0.75, 0.76, 0.78}, 0.7);
  look.crest = mix(look.waterFar, {1, 1, 1}, 0.7);
  return look;
}

// Fills the rectangle from top to bottom, x to x + width. The gradient runs in the same
// coordinates, so it follows whatever translation or scale the caller has set on cr.
void verticalGradient(cairo_t* cr, double top, double bottom, Colour from, Colour to, double x,
                      double width) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(pattern, 0, from.r, from.g, from.b);
  cairo_pattern_add_color_stop_rgb(pattern, 1, to.r, to.g, to.b);
  cairo_set_source(cr, pattern);
  cairo_rectangle(cr, x, top, width, bottom - top);
  cairo_fill(cr);
  // The context holds its own reference to the pattern while it is the source, so this gives up
  // only the one taken at creation.
  cairo_pattern_destroy(pattern);
}

// Two layers of circles: a darker one set lower by 0.08 of the size for the shaded underside, then
// the lit puffs over it. The circles of a layer share one fill, so where they overlap the alpha is
// applied once and no lens shapes show through.
void cloud(cairo_t* cr, double x, double y, double size, Colour colour, double alpha) {
  setColour(cr, shade(colour, 0.88), alpha);
  for (auto [dx, dy, r] : {std::tuple{0.0, 0.12, 0.5}, {0.55, 0.18, 0.38}, {-0.55, 0.2, 0.36}}) {
    // Without a new sub-path, cairo would join each arc to the end of the one before with a
    // straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + dx * size, y + dy * size + size * 0.08, r * size, 0, 2 * kPi);
  }
  cairo_fill(cr);
  setColour(cr, colour, alpha);
  for (auto [dx, dy, r] :
       {std::tuple{0.0, 0.0, 0.5}, {0.55, 0.12, 0.36}, {-0.55, 0.15, 0.34}, {0.25, -0.2, 0.35}}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + dx * size, y + dy * size, r * size, 0, 2 * kPi);
  }
  cairo_fill(cr);
}

// The sky down to the horizon at y = height, with the far land on it.
void drawSky(cairo_t* cr, const AreaLook& look, double width, double height, bool cloudy) {
  // Only the sky is painted here; callers run drawFarLand afterwards with its horizon at this
  // height, so the land covers the clouds behind it.
  verticalGradient(cr, 0, height, cloudy ? look.cloudyTop : look.skyTop,
                   cloudy ? look.cloudyHorizon : look.skyHorizon, 0, width);
  if (!cloudy) {
    double sx = width * (0.2 + 0.6 * pick(look.key, 2)), sy = height * look.sunHeight, r = width * 0.06;
    cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, r * 0.5, sx, sy, r * 4);
    cairo_pattern_add_color_stop_rgba(glow, 0, look.sun.r, look.sun.g, look.sun.b, 0.7);
    cairo_pattern_add_color_stop_rgba(glow, 1, look.sun.r, look.sun.g, look.sun.b, 0);
    cairo_set_source(cr, glow);
    // Paints the whole canvas, but the gradient has faded to alpha 0 at four sun radii and stays
    // so beyond, so only the surroundings of the sun change.
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    setColour(cr, look.sun);
    cairo_arc(cr, sx, sy, r, 0, 2 * kPi);
    cairo_fill(cr);
  }
  // The picks below start at 20, 40, 60 and 80 for position, size and shade, so up to 20 clouds
  // keep their numbers apart. Beyond that, one cloud's x would reuse the pick of another's y.
  int clouds = cloudy ? 14 : 4 + static_cast<int>(pick(look.key, 3) * 3);
  for (int i = 0; i < clouds; ++i) {
    double x = width * pick(look.key, 20 + i), y = height * (0.12 + 0.6 * pick(look.key, 40 + i));
    double size =
        width * (cloudy ? 0.12 + 0.1 * pick(look.key, 60 + i) : 0.05 + 0.06 * pick(look.key, 60 + i));
    Colour colour =
        cloudy ? mix({0.62, 0.64, 0.68}, {0.85, 0.86, 0.88}, pick(look.key, 80 + i)) : Colour{1, 1, 1};
    cloud(cr, x, y, size, colour, cloudy ? 0.95 : 0.9);
  }
}

void palm(cairo_t* cr, double x, double base, double height, double lean) {
  double tx = x + lean * height, ty = base - height;
  cairo_move_to(cr, x, base);
  cairo_curve_to(cr, x + lean * height * 0.2, base - height * 0.5, tx - lean * height * 0.1,
                 ty + height * 0.2, tx, ty);
  cairo_set_source_rgb(cr, 0.5, 0.33, 0.18);
  cairo_set_line_width(cr, height * 0.07);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.12, 0.55, 0.2);
  for (int i = 0; i < 7; ++i) {
    // Seven fronds fan out in steps of 30 degrees from left over the top to right, since y grows
    // downwards. Halving the sine and adding 0.35 of the length makes them droop: the outermost
    // tips hang 0.35 of a length below the crown, while the middle one rises only 0.15 above it.
    double a = -kPi + i * kPi / 6, l = height * 0.55;
    double ex = tx + std::cos(a) * l, ey = ty + std::sin(a) * l * 0.5 + l * 0.35;
    cairo_move_to(cr, tx, ty);
    cairo_curve_to(cr, tx + std::cos(a) * l * 0.5, ty - l * 0.25, ex, ey - l * 0.2, ex, ey);
    cairo_curve_to(cr, ex - std::cos(a) * l * 0.2, ey - l * 0.25, tx + std::cos(a) * l * 0.3, ty - l * 0.05,
                   tx, ty);
    cairo_fill(cr);
  }
}

// The height is a scale, not the full extent: the top tier sits at 0.99 of it and its tip another
// 0.28 higher, so a pine of height 100 reaches 127 above its base.
void pine(cairo_t* cr, double x, double base, double height, Colour colour) {
  setColour(cr, colour);
  for (int tier = 0; tier < 3; ++tier) {
    double top = base - height * (0.45 + 0.27 * tier), w = height * (0.32 - 0.08 * tier);
    cairo_move_to(cr, x, top - height * 0.28);
    cairo_line_to(cr, x + w, top + height * 0.12);
    cairo_line_to(cr, x - w, top + height * 0.12);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.4, 0.26, 0.15);
  cairo_rectangle(cr, x - height * 0.04, base - height * 0.2, height * 0.08, height * 0.2);
  cairo_fill(cr);
}

// What stands on the horizon, seen far off: islands, snowy peaks, a town, a tree line.
void drawFarLand(cairo_t* cr, const AreaLook& look, double width, double horizon, double unit) {
  switch (look.scenery) {
    case Scenery::Tropical: {
      // Gives one to three islands: a pick of 0.9 makes 1 + 2 = 3. The picks from 6 for the
      // positions and from 9 for the widths have room for three each, so a fourth island would
      // share a number.
      int islands = 1 + static_cast<int>(pick(look.key, 5) * 2.5);
      for (int i = 0; i < islands; ++i) {
        double x = width * (0.15 + 0.7 * pick(look.key, 6 + i)), w = unit * (90 + 80 * pick(look.key, 9 + i));
        setColour(cr, look.landFar);
        cairo_move_to(cr, x - w, horizon);
        cairo_curve_to(cr, x - w * 0.5, horizon - unit * 30, x + w * 0.4, horizon - unit * 34, x + w,
                       horizon);
        cairo_fill(cr);
        // The island's hump is about 24 units high at its middle, so feet at 20 and 18 units stand
        // on it instead of floating above.
        palm(cr, x - w * 0.2, horizon - unit * 20, unit * 55, 0.25);
        palm(cr, x + w * 0.25, horizon - unit * 18, unit * 45, -0.2);
      }
      break;
    }
    case Scenery::Northern: {
      for (int i = 0; i < 6; ++i) {
        // Peaks are spaced a fifth of the width apart and moved by up to 30 units either way. At
        // 1080 wide that leaves at most 276 units between neighbours, less than two of the
        // smallest half-widths of 150, so their feet overlap and the range has no gaps.
        double x = width * (i / 5.0) + unit * 60 * (pick(look.key, 6 + i) - 0.5);
        double h = unit * (120 + 140 * pick(look.key, 12 + i)),
               w = unit * (150 + 90 * pick(look.key, 18 + i));
        setColour(cr, look.landFar);
        cairo_move_to(cr, x - w, horizon);
        cairo_line_to(cr, x, horizon - h);
        cairo_line_to(cr, x + w, horizon);
        cairo_fill(cr);
        setColour(cr, look.land);
        // The snow cap's outer corners lie exactly on the flanks: at 0.7 of the height, a straight
        // slope is 0.3 of the half-width from the middle. Change the two factors together. The cap
        // uses look.land, which is the snow colour in the Northern palette.
        cairo_move_to(cr, x - w * 0.3, horizon - h * 0.7);
        cairo_line_to(cr, x, horizon - h);
        cairo_line_to(cr, x + w * 0.3, horizon - h * 0.7);
        cairo_line_to(cr, x + w * 0.1, horizon - h * 0.62);
        cairo_line_to(cr, x - w * 0.05, horizon - h * 0.72);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      break;
    }
    case Scenery::Coast: {
      setColour(cr, look.landFar);
      cairo_move_to(cr, 0, horizon);
      // From the sixth point on, at 0.625 of the width, the hills shrink to 0.4 of their height,
      // at most 36 units, so the lighthouse at 0.7 or further right stands clear of them.
      for (int i = 0; i <= 8; ++i)
        cairo_line_to(cr, width * i / 8.0,
                      horizon - unit * (30 + 60 * pick(look.key, 6 + i)) * (i < 5 ? 1 : 0.4));
      cairo_line_to(cr, width, horizon);
      cairo_fill(cr);
      // the harbour town and its lighthouse
      for (int i = 0; i < 9; ++i) {
        // Houses are 40 units wide and 0.05 of the width apart, which is 54 at a width of 1080, so
        // narrow gaps remain. The last ends near 0.52 of the width, short of the lighthouse.
        double x = width * (0.08 + 0.05 * i), h = unit * (18 + 30 * pick(look.key, 20 + i));
        setColour(cr, mix(look.landFar, {1, 1, 1}, 0.35 + 0.3 * pick(look.key, 30 + i)));
        cairo_rectangle(cr, x, horizon - h, unit * 40, h);
        cairo_fill(cr);
      }
      double lx = width * (0.7 + 0.2 * pick(look.key, 7));
      cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
      cairo_rectangle(cr, lx, horizon - unit * 110, unit * 26, unit * 110);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
      for (int band = 0; band < 2; ++band) {
        cairo_rectangle(cr, lx, horizon - unit * (85 - 40 * band), unit * 26, unit * 16);
        cairo_fill(cr);
      }
      // The lantern room is 4 units wider than the tower on each side and takes the red still set
      // from the bands.
      cairo_rectangle(cr, lx - unit * 4, horizon - unit * 128, unit * 34, unit * 18);
      cairo_fill(cr);
      break;
    }
    case Scenery::River: {
      setColour(cr, look.landFar);
      cairo_move_to(cr, 0, horizon);
      for (int i = 0; i <= 12; ++i)
        cairo_line_to(cr, width * i / 12.0, horizon - unit * (40 + 50 * pick(look.key, 6 + i)));
      cairo_line_to(cr, width, horizon);
      cairo_fill(cr);
      for (int i = 0; i < 16; ++i) {
        // Each pine gets its own sixteenth of the width and is moved only within it, so the tree
        // line is irregular without bare stretches.
        double x = width * (i + pick(look.key, 30 + i)) / 16.0;
        pine(cr, x, horizon, unit * (60 + 50 * pick(look.key, 50 + i)), mix(look.land, look.landFar, 0.3));
      }
      break;
    }
  }
}

// Open water from the horizon (top) down: hazy and light far off, deep near by,
// with ripples that grow and spread towards the viewer.
void drawWater(cairo_t* cr, const AreaLook& look, double width, double height, double unit) {
  verticalGradient(cr, 0, height, look.waterFar, look.waterNear, 0, width);
  for (int i = 0; i < 60; ++i) {
    // Squaring t crowds the ripples near the horizon as perspective does: the one halfway through
    // the loop, t = 0.5, lies at a quarter of the height.
    double t = i / 60.0, y = height * t * t;
    double len = unit * (20 + 90 * t), x = width * pick(look.key, 100 + i);
    setColour(cr, look.crest, 0.25 + 0.2 * (1 - t));
    cairo_set_line_width(cr, unit * (1 + 2.5 * t));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x - len / 2, y);
    cairo_curve_to(cr, x - len / 4, y - unit * 3 * (1 + t), x + len / 4, y - unit * 3 * (1 + t), x + len / 2,
                   y);
    cairo_stroke(cr);
  }
}

// A band of waves for the fishing scene: rows of swells with foam on their
// crests that fade out at the band's lower edge, so the strips lie over the
// backdrop without seams. `strip` 1 is the nearest: fewer, bigger waves.
void drawWaveStrip(cairo_t* cr, const AreaLook& look, double width, double height, int rows, int strip) {
  // The colour depends on the strip's height: sea01 at 300 takes a share of 0.2 towards waterNear,
  // sea05 at 54 about 0.69.
  Colour water = mix(look.waterFar, look.waterNear, 0.2 + 0.6 * (1 - height / 300.0));
  // Strip 1 has 3 waves of 180 pixels across its 540, and strip 5 has 11 of about 49.
  int waves = 1 + 2 * strip;
  double wavelength = width / waves;
  for (int row = 0; row < rows; ++row) {
    // The 0.08 of headroom keeps the first row's crests, and the foam on them, from being cut off
    // by the strip's top edge.
    double top = height * row / rows + height * 0.08, amplitude = height / rows * 0.3;
    double phase = pick(look.key, strip * 10 + row) * 2 * kPi;
    // Height of the water surface at x, with smaller values higher up. Where the cosine is 1 the
    // main term is 0 and the crest reaches top; where it is -1 the surface lies a full amplitude
    // lower. The power 1.6 narrows crests and widens troughs, and the small sine, out of step with
    // the waves, keeps them from looking identical.
    auto crestY = [&](double x) {
      double a = x / wavelength * 2 * kPi + phase;
      return top + amplitude * (1 - std::pow(0.5 + 0.5 * std::cos(a), 1.6)) +
             amplitude * 0.12 * std::sin(2.7 * a);
    };
    cairo_new_path(cr);
    for (int i = 0; i <= 180; ++i) cairo_line_to(cr, width * i / 180.0, crestY(width * i / 180.0));
    // The body reaches to the bottom of the strip, not just to the next row, so the rows lie over
    // one another. Each gradient ends at alpha 0 on that bottom edge, which is what hides it.
    cairo_line_to(cr, width, height);
    cairo_line_to(cr, 0, height);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, top, 0, height);
    cairo_pattern_add_color_stop_rgba(body, 0, water.r, water.g, water.b, 0.7);
    cairo_pattern_add_color_stop_rgba(body, 0.5, water.r, water.g, water.b, 0.3);
    cairo_pattern_add_color_stop_rgba(body, 1, water.r, water.g, water.b, 0.0);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // foam on each crest
    setColour(cr, look.crest, 0.75);
    cairo_set_line_width(cr, std::max(1.0, amplitude * 0.12));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = -1; k <= waves; ++k) {
      // Solves crestY's angle for a whole number of turns, so foam and crest agree; a change to
      // the angle there has to be made here too. With a wavelength of 180 and a phase of half a
      // turn, k = 1 gives (1 - 0.5) * 180 = 90.
      double peak = (k - phase / (2 * kPi)) * wavelength;
      // Foam reaches 0.18 to 0.3 of a wavelength to each side, less than half, so the foam of
      // neighbouring crests never joins into one line.
      double reach = wavelength * (0.18 + 0.12 * pick(look.key, 900 + strip * 40 + row * 12 + k + 1));
      cairo_new_path(cr);
      for (int i = 0; i <= 16; ++i) {
        double x = peak - reach + 2 * reach * i / 16.0;
        cairo_line_to(cr, x, crestY(x) + 1);
      }
      cairo_stroke(cr);
    }
  }
}

void drawShimmer(cairo_t* cr, const AreaLook& look, double width, double height) {
  // The glints are collected in a group of their own so that one mask can fade them all together.
  // Popping the group makes it the current source, so no other source may be set before
  // cairo_mask.
  cairo_push_group(cr);
  for (int i = 0; i < 70; ++i) {
    double x = width * pick(look.key, 200 + i), y = height * pick(look.key, 300 + i);
    double len = width * (0.04 + 0.1 * pick(look.key, 400 + i));
    cairo_set_source_rgba(cr, 1, 1, 0.95, 0.5 + 0.4 * pick(look.key, 500 + i));
    cairo_set_line_width(cr, 2 + 4 * pick(look.key, 600 + i));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x - len / 2, y);
    cairo_curve_to(cr, x - len / 4, y - 5, x + len / 4, y + 5, x + len / 2, y);
    cairo_stroke(cr);
  }
  cairo_pop_group_to_source(cr);
  // the glitter fades out towards the edges of the picture
  cairo_pattern_t* fade =
      cairo_pattern_create_radial(width / 2, height / 2, 0, width / 2, height / 2, width / 2);
  // A mask uses only the alpha of its pattern, so the black here never shows. Its radius is half
  // the width, which brings the glitter to nothing at the left and right edges.
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
  cairo_mask(cr, fade);
  cairo_pattern_destroy(fade);
}

// A curve across the picture, as fractions: its height at the left edge, two
// control points and its height at the right edge.
struct Curve {
  double left, x1, y1, x2, y2, right;
};

// The land below a curved shoreline, closed along the picture's bottom.
void shoreLine(cairo_t* cr, double width, double height, Curve c) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, height * c.left);
  cairo_curve_to(cr, width * c.x1, height * c.y1, width * c.x2, height * c.y2, width, height * c.right);
  cairo_line_to(cr, width, height);
  cairo_line_to(cr, 0, height);
  cairo_close_path(cr);
}

// The near shore of the home backdrop: a beach, a rocky point, a grassy bank or a pier.
void drawForeground(cairo_t* cr, const AreaLook& look, double width, double height) {
  switch (look.scenery) {
    case Scenery::Tropical:
      setColour(cr, look.shore);
      shoreLine(cr, width, height, {0.8, 0.4, 0.76, 0.7, 0.86, 0.84});
      cairo_fill(cr);
      // surf along the sand
      setColour(cr, {1, 1, 1}, 0.7);
      cairo_set_line_width(cr, 8);
      // Follows the same curve as the sand's edge above; the two sets of numbers must change
      // together or the surf leaves the beach.
      cairo_move_to(cr, 0, height * 0.8);
      cairo_curve_to(cr, width * 0.4, height * 0.76, width * 0.7, height * 0.86, width, height * 0.84);
      cairo_stroke(cr);
      palm(cr, width * 0.1, height * 0.95, height * 0.42, 0.18);
      palm(cr, width * 0.88, height * 0.98, height * 0.32, -0.22);
      break;
    case Scenery::Northern:
      for (int i = 0; i < 3; ++i) {
        // Floes stand 0.35 of the width apart and are at most 0.32 wide, so they stay separate.
        double x = width * (0.15 + 0.35 * i), w = width * (0.22 + 0.1 * pick(look.key, 700 + i));
        double top = height * (0.62 + 0.06 * pick(look.key, 710 + i));
        setColour(cr, {0.88, 0.95, 1.0});
        cairo_move_to(cr, x - w / 2, height * 0.72);
        cairo_line_to(cr, x - w * 0.2, top);
        cairo_line_to(cr, x + w * 0.15, top + height * 0.02);
        cairo_line_to(cr, x + w / 2, height * 0.72);
        cairo_fill(cr);
        setColour(cr, {0.6, 0.78, 0.92});
        // The shaded side shares its slanting edge with the floe just filled, so both must use the
        // same corner points.
        cairo_move_to(cr, x + w * 0.15, top + height * 0.02);
        cairo_line_to(cr, x + w / 2, height * 0.72);
        cairo_line_to(cr, x + w * 0.05, height * 0.72);
        cairo_fill(cr);
      }
      setColour(cr, look.shore);
      shoreLine(cr, width, height, {0.84, 0.3, 0.8, 0.6, 0.9, 0.86});
      cairo_fill(cr);
      setColour(cr, {0.96, 0.97, 1.0});
      // The snow's upper edge is the shoreline lowered by 0.005 of the height, about 6 pixels of
      // 1280, which leaves a thin dark rim of shore above it. Move both curves together.
      cairo_move_to(cr, 0, height * 0.845);
      cairo_curve_to(cr, width * 0.3, height * 0.805, width * 0.6, height * 0.905, width, height * 0.865);
      cairo_line_to(cr, width, height * 0.9);
      cairo_curve_to(cr, width * 0.6, height * 0.93, width * 0.3, height * 0.85, 0, height * 0.88);
      cairo_fill(cr);
      break;
    case Scenery::Coast:
      setColour(cr, {0.55, 0.36, 0.2});
      cairo_rectangle(cr, width * 0.52, height * 0.82, width * 0.48, height * 0.035);
      cairo_fill(cr);
      setColour(cr, {0.42, 0.27, 0.15});
      for (int i = 0; i < 5; ++i) {
        // The posts start at 0.85 of the height, just inside the deck that ends at 0.855, so no
        // water shows between them.
        cairo_rectangle(cr, width * (0.56 + 0.1 * i), height * 0.85, width * 0.018, height * 0.15);
        cairo_fill(cr);
      }
      setColour(cr, look.shore);
      cairo_move_to(cr, 0, height * 0.78);
      cairo_curve_to(cr, width * 0.15, height * 0.74, width * 0.3, height * 0.8, width * 0.42, height * 0.88);
      cairo_line_to(cr, width * 0.48, height);
      cairo_line_to(cr, 0, height);
      cairo_fill(cr);
      break;
    case Scenery::River:
      for (int side = 0; side < 2; ++side) {
        // Both banks use the same offsets from their own edge, with dir turning them inwards: 0.25
        // of the width lands at 0.25 on the left and 0.75 on the right.
        double edge = side == 0 ? 0 : width, dir = side == 0 ? 1 : -1;
        setColour(cr, look.land);
        cairo_move_to(cr, edge, height * 0.52);
        cairo_curve_to(cr, edge + dir * width * 0.25, height * 0.6, edge + dir * width * 0.3, height * 0.85,
                       edge + dir * width * 0.22, height);
        cairo_line_to(cr, edge, height);
        cairo_fill(cr);
        // Goes from the farthest pine to the nearest, each lower and larger, so nearer trees cover
        // those behind.
        for (int i = 0; i < 4; ++i)
          pine(cr, edge + dir * width * (0.04 + 0.05 * i), height * (0.6 + 0.1 * i),
               height * (0.18 + 0.04 * i), shade(look.land, 0.75));
      }
      // reeds at the water's edge
      setColour(cr, {0.35, 0.45, 0.15});
      cairo_set_line_width(cr, 5);
      for (int i = 0; i < 14; ++i) {
        // Odd reeds spread right from 0.25 to 0.85 of the width, while even ones creep left from
        // 0.2 to 0.08, giving a dense clump on the left and a thin row beyond.
        double x = width * (0.2 + 0.05 * i * (i % 2 ? 1 : -0.2));
        cairo_move_to(cr, x, height);
        cairo_curve_to(cr, x, height * 0.94, x + 10, height * 0.9, x + 18, height * (0.86 + 0.03 * (i % 3)));
        cairo_stroke(cr);
      }
      break;
  }
}

// The home backdrop: sky above the horizon at 42 % of the height, water below.
void drawLandscape(cairo_t* cr, const AreaLook& look, double width, double height) {
  double horizon = height * 0.42, unit = width / 1080;
  drawSky(cr, look, width, horizon, false);
  drawFarLand(cr, look, width, horizon, unit);
  cairo_save(cr);
  // drawWater counts from its own top edge, so the origin moves down to the horizon for it and is
  // put back afterwards.
  cairo_translate(cr, 0, horizon);
  drawWater(cr, look, width, height - horizon, unit);
  cairo_restore(cr);
  // Flips only the near shore; sky, far land and water stay as they are. The flip is not undone,
  // so the foreground has to be the last thing drawn, or later painting would come out mirrored.
  if (look.mirrored) {
    cairo_translate(cr, width, 0);
    cairo_scale(cr, -1, 1);
  }
  drawForeground(cr, look, width, height);
}

// The new surface starts fully transparent, which the wave strips and the shimmer rely on. The
// caller owns the returned surface and must destroy it.
cairo_surface_t* draw(int width, int height, auto paint) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  paint(cr);
  cairo_destroy(cr);
  return surface;
}

}  // namespace

// The order of the tests decides. A river or lake word wins over everything, northern words come
// next, and a mean of 8 or less is Northern even for a reef; tropical words count only after that.
// Without temperatures the mean is taken as 15, which gives Coast unless a word says otherwise.
Scenery sceneryOf(const Area& area) {
  std::string name = area.name_en;
  // The word lists are in lower case, so new words must be too. The unsigned char matters because
  // tolower is undefined for negative values, which bytes beyond ASCII can be.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  auto has = [&](std::initializer_list<const char*> words) {
    // Matches inside longer words as well, so a name with "Riverside" counts as River.
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return name.find(w) != std::string::npos; });
  };
  if (has({"river", "lake", "stream", "creek", "pond", "falls"})) return Scenery::River;
  if (has({"fjord", "arctic", "glacier", "polar"})) return Scenery::Northern;
  double mean = 15;
  if (!area.monthTemperatures.empty())
    mean = std::accumulate(area.monthTemperatures.begin(), area.monthTemperatures.end(), 0.0) /
           area.monthTemperatures.size();
  if (mean <= 8) return Scenery::Northern;
  if (mean >= 22 || has({"reef", "atoll", "coral", "lagoon", "tropic"})) return Scenery::Tropical;
  return Scenery::Coast;
}

// The name does more than label the file: drawAreaPicture picks the painter by it and
// writeAreaPictures the format. The transparent pictures are PNG because JPEG has no alpha.
const std::vector<AreaPicture>& areaPictures() {
  static const std::vector<AreaPicture> pictures = {
      {"background.jpg", 1080, 1280}, {"thumb.jpg", 149, 202},    {"sky.jpg", 1080, 640},
      {"sky_cloudy.jpg", 1080, 640},  {"sea_bg.jpg", 540, 730},   {"sea01.png", 540, 300},
      {"sea02.png", 540, 259},        {"sea03.png", 540, 124},    {"sea04.png", 540, 76},
      {"sea05.png", 540, 54},         {"sea_trans.png", 450, 356}};
  return pictures;
}

// Returns nullptr for a name that is not in areaPictures; otherwise the caller gets a surface to
// destroy. A listed name without a branch of its own is drawn as a wave strip, so a new kind of
// picture needs a branch here.
cairo_surface_t* drawAreaPicture(const Area& area, const std::string& name) {
  AreaLook look = lookOf(area);
  auto picture = std::find_if(areaPictures().begin(), areaPictures().end(),
                              [&](const AreaPicture& p) { return p.name == name; });
  if (picture == areaPictures().end()) return nullptr;
  const int w = picture->width, h = picture->height;
  return draw(w, h, [&](cairo_t* cr) {
    if (name == "background.jpg") {
      drawLandscape(cr, look, w, h);
    } else if (name == "thumb.jpg") {
      // the backdrop, scaled to the card's height and cut to its width
      double scale = static_cast<double>(h) / 1280;
      // At 149 by 202 the scale is about 0.158, which makes the backdrop about 170 wide; the shift
      // of about -10.7 cuts the same amount from both sides.
      cairo_translate(cr, (w - 1080 * scale) / 2, 0);
      cairo_scale(cr, scale, scale);
      drawLandscape(cr, look, 1080, 1280);
    } else if (name == "sky.jpg" || name == "sky_cloudy.jpg") {
      drawSky(cr, look, w, h, name == "sky_cloudy.jpg");
      // The horizon is the picture's bottom edge, and at 1080 wide the unit is 1, as in the home
      // backdrop.
      drawFarLand(cr, look, w, h, 1.0);
    } else if (name == "sea_bg.jpg") {
      drawWater(cr, look, w, h, 0.5);  // shown at twice its size
    } else if (name == "sea_trans.png") {
      drawShimmer(cr, look, w, h);
    } else {
      // The fifth character is the strip's digit, so "sea03.png" gives 3; names of this kind must
      // keep the form sea0N.
      int strip = name[4] - '0';  // sea01 is the nearest and tallest, sea05 the farthest
      drawWaveStrip(cr, look, w, h, strip <= 2 ? 3 : 2, strip);
    }
  });
}

bool writeAreaPictures(const Area& area, const std::filesystem::path& dir) {
  bool written = true;
  for (const AreaPicture& picture : areaPictures()) {
    cairo_surface_t* surface = drawAreaPicture(area, picture.name);
    std::string name = picture.name;
    bool jpeg = name.ends_with(".jpg");
    // The write stands before written in the condition, so the remaining pictures are still
    // attempted after one fails. The other way round, the first failure would skip every later
    // write.
    written =
        (jpeg ? tools::writeJpeg(surface, dir / name) : tools::writePng(surface, dir / name)) && written;
    cairo_surface_destroy(surface);
  }
  return written;
}

}  // namespace materials
