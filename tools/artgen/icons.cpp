/*
 * Paints one icon design at nine sizes and writes the results to disk. paintIcon works in a unit
 * square; each picture from appIcons scales the context by its pixel size first, and writeAppIcons
 * renders, saves and frees them one by one.
 */
#include "icons.h"

#include "motifs.h"

namespace artgen {
namespace {

// 192 and 512 are the sizes a web manifest asks for.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};

// A fish leaping over a wave on a rounded square of sea, drawn in a unit square.
void paintIcon(cairo_t* cr) {
  roundedRect(cr, 0.04, 0.04, 0.92, 0.92, 0.2);
  cairo_pattern_t* sea = cairo_pattern_create_linear(0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgb(sea, 0, palette::sky.r, palette::sky.g, palette::sky.b);
  cairo_pattern_add_color_stop_rgb(sea, 1, palette::deepSea.r, palette::deepSea.g, palette::deepSea.b);
  cairo_set_source(cr, sea);
  // Keeping the path lets the same rounded square become the clip, which trims the waves: their
  // last hump runs on to 1.2.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sea);
  cairo_clip(cr);
  waves(cr, 0, 1, 0.7, 1, 0.04, 0.3, palette::sea);
  cairo_reset_clip(cr);
  fish(cr, 0.5, 0.45, 0.66, FishLook{.body = palette::gold, .belly = palette::cream, .fin = palette::orange});
}

}  // namespace

std::vector<Picture> appIcons() {
  std::vector<Picture> icons;
  for (int size : kIconSizes) {
    std::string side = std::to_string(size);
    // size is captured by value because the drawing runs after this loop has ended.
    icons.push_back({side + "x" + side + "/apps/kelpra.png", size, size, [size](cairo_t* cr) {
                       cairo_scale(cr, size, size);
                       paintIcon(cr);
                     }});
  }
  return icons;
}

std::vector<std::string> writeAppIcons(const std::string& outDir) {
  std::vector<std::string> problems;
  for (const Picture& icon : appIcons()) {
    cairo_surface_t* surface = render(icon, 1);
    std::string problem;
    // A failed write is noted and the remaining sizes are still tried.
    if (!writeSurface(surface, outDir + "/" + icon.path, problem)) problems.push_back(problem);
    cairo_surface_destroy(surface);
  }
  return problems;
}

}  // namespace artgen
