/*
 * Draws each motif of a table on a surface of its own and scans the pixels for the box it painted,
 * which must be neither empty nor larger than the square asked for. The table brings functions
 * with different arguments to one call shape, so a single loop serves them all. A motif added to
 * the table is tested without further code.
 */
#include "motifs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace artgen {
namespace {

// An inclusive box that starts inside out, so that the first pixel sets all four sides through min
// and max: one pixel at (70, 80) gives left = right = 70 and top = bottom = 80.
struct Bounds {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  // Columns count from 0, so right is still -1 only when no pixel was taken in.
  bool empty() const { return right < 0; }
};

// The box of pixels a drawing left visibly painted (alpha above 1/8).
Bounds inked(cairo_surface_t* surface) {
  // Cairo may hold drawing back, so it has to be flushed before the pixels are read from memory.
  cairo_surface_flush(surface);
  int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  // The stride is the length of a row in bytes, which cairo chooses; rows are stepped by it and
  // not by the width.
  int stride = cairo_image_surface_get_stride(surface);
  auto* data = cairo_image_surface_get_data(surface);
  Bounds b;
  // The top byte of an ARGB32 word is its alpha. Values up to 32 are passed over, so that the
  // faint fringe of a smoothed edge does not widen the box.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((reinterpret_cast<std::uint32_t*>(data + y * stride)[x] >> 24) > 32) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// The three numbers are the centre, x and y, and the side of the square. Functions that take more,
// such as a colour or an angle, are wrapped in lambdas that fix the rest.
struct Motif {
  const char* name;
  std::function<void(cairo_t*, double, double, double)> draw;
};

// Every motif drawn into the 100 × 100 square at (50, 50)..(150, 150) of a
// larger surface: it paints something and stays within the square.
TEST(Motifs, EachStaysInsideItsSquare) {
  const Colour c = palette::coral;
  const Motif motifs[] = {
      {"fish", [](cairo_t* cr, double x, double y, double s) { fish(cr, x, y, s, {}); }},
      {"coin", coin},
      {"diamond", diamond},
      {"gear", [c](cairo_t* cr, double x, double y, double s) { gear(cr, x, y, s, c); }},
      {"speaker", [](cairo_t* cr, double x, double y, double s) { speaker(cr, x, y, s, false); }},
      {"arrow", [c](cairo_t* cr, double x, double y, double s) { arrow(cr, x, y, s, 0, c); }},
      {"hook", [c](cairo_t* cr, double x, double y, double s) { hook(cr, x, y, s, c); }},
      {"reel", [c](cairo_t* cr, double x, double y, double s) { reel(cr, x, y, s, c); }},
      {"rod", [c](cairo_t* cr, double x, double y, double s) { rod(cr, x, y, s, c); }},
      {"spool", [c](cairo_t* cr, double x, double y, double s) { spool(cr, x, y, s, c); }},
      {"worm", [c](cairo_t* cr, double x, double y, double s) { worm(cr, x, y, s, c); }},
      {"shrimp", [c](cairo_t* cr, double x, double y, double s) { shrimp(cr, x, y, s, c); }},
      {"lure", [c](cairo_t* cr, double x, double y, double s) { lure(cr, x, y, s, c); }},
      {"charm", [c](cairo_t* cr, double x, double y, double s) { charm(cr, x, y, s, c); }},
      {"pasteBall", [c](cairo_t* cr, double x, double y, double s) { pasteBall(cr, x, y, s, c); }},
      {"sonar", [c](cairo_t* cr, double x, double y, double s) { sonar(cr, x, y, s, c); }},
      {"binoculars", [c](cairo_t* cr, double x, double y, double s) { binoculars(cr, x, y, s, c); }},
      {"radio", [c](cairo_t* cr, double x, double y, double s) { radio(cr, x, y, s, c); }},
      {"bolt", bolt},
      {"sunWithRays", sunWithRays},
      {"cloud", [c](cairo_t* cr, double x, double y, double s) { cloud(cr, x, y, s, c); }},
      {"thermometer", thermometer},
      {"house", [c](cairo_t* cr, double x, double y, double s) { house(cr, x, y, s, c); }},
      {"book", [c](cairo_t* cr, double x, double y, double s) { book(cr, x, y, s, c); }},
      {"globe", globe},
      {"shop", shop},
      {"tackleBox", [c](cairo_t* cr, double x, double y, double s) { tackleBox(cr, x, y, s, c); }},
      {"magnifier", [](cairo_t* cr, double x, double y, double s) { magnifier(cr, x, y, s, "+"); }},
      {"bug", bug},
      {"lightbulb", lightbulb},
      {"phoneTilt", phoneTilt},
      {"fingerTap", fingerTap},
      {"airliner", [](cairo_t* cr, double x, double y, double s) { airliner(cr, x, y, s, 25); }},
      {"airship", airship},
      {"biplane", biplane},
      {"gull", gull},
      {"rankBadge",
       [c](cairo_t* cr, double x, double y, double s) { rankBadge(cr, x, y, s, "SS", c, true); }},
  };
  for (const auto& motif : motifs) {
    // A new image surface is fully clear, so whatever is found was painted by this motif. The
    // margin of 50 pixels around the square lets a drawing that runs over show up instead of being
    // clipped away.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    cairo_t* cr = cairo_create(surface);
    motif.draw(cr, 100, 100, 100);
    Bounds b = inked(surface);
    // An untouched box has its left and top at 1 << 20 and its right and bottom at -1, which would
    // pass all four limits below, so emptiness needs this check of its own.
    EXPECT_FALSE(b.empty()) << motif.name;
    EXPECT_GE(b.left, 50) << motif.name;
    EXPECT_GE(b.top, 50) << motif.name;
    // Pixel 150 starts exactly at the far edge of the square, so these two limits grant one column
    // and one row of spill.
    EXPECT_LE(b.right, 150) << motif.name;
    EXPECT_LE(b.bottom, 150) << motif.name;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
}

}  // namespace
}  // namespace artgen
