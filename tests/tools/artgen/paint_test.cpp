/*
 * Checks the fonts, the fitting of labels and the shading of colours. The label test compares two
 * views of the same words: the width measureText reports, and the columns that text really inked
 * on a clear surface.
 */
#include "paint.h"

#include <gtest/gtest.h>

namespace artgen {
namespace {

// Columns of the surface holding any visible pixel, as [first, last].
std::pair<int, int> inkedColumns(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  auto* data = cairo_image_surface_get_data(surface);
  // A blank surface gives {width, -1}.
  int first = width, last = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (reinterpret_cast<std::uint32_t*>(data + y * stride)[x] >> 24) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

TEST(Paint, TheLabelFontsAreInstalled) {
  EXPECT_TRUE(missingFonts().empty());
}

TEST(Paint, LongLabelsAreSqueezedIntoTheirWidth) {
  struct Case {
    std::string words;
    std::string family;
  };
  for (const Case& c :
       {Case{"Today's Fishes and more", kRoundFont}, Case{"ヒントを表示しないでください", kJapaneseFont}}) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 80);
    cairo_t* cr = cairo_create(surface);
    TextStyle style;
    style.family = c.family;
    style.size = 40;
    style.maxWidth = 200;
    // A shadow could ink columns beyond the letters and blur what is measured.
    style.shadow = false;
    double width = 0, height = 0;
    measureText(cr, c.words, style, width, height);
    // The measured width is the natural one, before squeezing; above 200 it shows that the label
    // does need to be squeezed.
    EXPECT_GT(width, 200) << c.words;
    text(cr, c.words, 200, 40, style);
    auto [first, last] = inkedColumns(surface);
    // A label centred on 200 and at most 200 wide spans 100 to 300; one more pixel at either end
    // is allowed for smoothed edges.
    EXPECT_GE(first, 99) << c.words;
    EXPECT_LE(last, 301) << c.words;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
}

TEST(Paint, ShadeMovesTowardsWhiteOrBlack) {
  Colour c = rgb(0x804020);
  // An amount of 1 reaches white, -1 reaches black and 0 changes nothing, while the alpha passes
  // through a half shade untouched.
  EXPECT_DOUBLE_EQ(shade(c, 1).r, 1);
  EXPECT_DOUBLE_EQ(shade(c, -1).g, 0);
  EXPECT_DOUBLE_EQ(shade(c, 0).b, c.b);
  EXPECT_DOUBLE_EQ(shade(withAlpha(c, 0.5), 0.5).a, 0.5);
}

}  // namespace
}  // namespace artgen
