/*
 * Writes small cairo surfaces with known colours to JPEG and PNG files and reads them back through
 * separate decoders. The JPEG check allows for loss and samples one point in each square, while
 * the PNG check demands every pixel word unchanged. The last test covers the refusals: a place
 * that cannot be written and a surface without colour.
 */
#include "image_file.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/temp_folder.h"
#include "tests/tools/common/jpeg_reading.h"

namespace tools {
namespace {

// Four squares of 8 by 8 pixels: red, green, blue and white; the red one as
// clear as asked.
cairo_surface_t* fourSquares(cairo_format_t format, double redAlpha = 1) {
  // The caller owns the returned surface and has to destroy it.
  cairo_surface_t* surface = cairo_image_surface_create(format, 16, 16);
  cairo_t* cr = cairo_create(surface);
  const double colours[4][4] = {{1, 0, 0, redAlpha}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  // SOURCE stores colour and alpha as given instead of blending them with what is already there.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (int i = 0; i < 4; ++i) {
    cairo_set_source_rgba(cr, colours[i][0], colours[i][1], colours[i][2], colours[i][3]);
    // Square i stands in column i % 2 and row i / 2, so the blue one, i = 2, starts at (0, 8).
    cairo_rectangle(cr, i % 2 * 8, i / 2 * 8, 8, 8);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return surface;
}

TEST(WriteJpeg, KeepsTheColoursInPlaceBelowNewFolders) {
  for (cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32}) {
    cairo_surface_t* surface = fourSquares(format);
    // The folders area and AR0001 are not made here, so the writer has to create them itself.
    auto file = kelpra_test::freshTempFolder("jpeg") / "area" / "AR0001" / "thumb.jpg";
    ASSERT_TRUE(writeJpeg(surface, file, 100));
    cairo_surface_destroy(surface);

    kelpra_test::Jpeg image = kelpra_test::readJpeg(file);
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    // JPEG is lossy, so the middle of each square only has to be near its colour.
    const int expected[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int square = 0; square < 4; ++square) {
      // Four pixels into the square, away from the borders where JPEG smears neighbouring colours.
      // Square 3 is read at (12, 12), whose red is byte (12 * 16 + 12) * 3 = 612.
      int x = square % 2 * 8 + 4, y = square / 2 * 8 + 4;
      for (int channel = 0; channel < 3; ++channel) {
        int value = image.rgb[(y * 16 + x) * 3 + channel];
        EXPECT_NEAR(value, expected[square][channel], 24)
            << "format " << format << " square " << square << " channel " << channel;
      }
    }
  }
}

TEST(WritePng, KeepsEveryPixelAndItsAlpha) {
  // Cairo keeps colour multiplied by alpha and PNG does not, so the half-clear red square, stored
  // as about 0x80800000, is converted on the way out and back on the way in.
  cairo_surface_t* surface = fourSquares(CAIRO_FORMAT_ARGB32, 0.5);
  auto file = kelpra_test::freshTempFolder("png") / "fish" / "FS0001.png";
  ASSERT_TRUE(writePng(surface, file));

  cairo_surface_t* read = cairo_image_surface_create_from_png(file.c_str());
  // A failed read gives a surface in an error state and not null, so the status is asked before
  // the pixels.
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(read), 16);
  ASSERT_EQ(cairo_image_surface_get_height(read), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Each surface is stepped by its own stride, as the two need not be laid out alike.
      auto word = [y, x](cairo_surface_t* s) {
        const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
      };
      EXPECT_EQ(word(read), word(surface)) << x << "," << y;
    }
  cairo_surface_destroy(read);
  cairo_surface_destroy(surface);
}

TEST(ImageFile, WhatCannotBeWrittenIsAFailure) {
  cairo_surface_t* surface = fourSquares(CAIRO_FORMAT_ARGB32);
  EXPECT_FALSE(writePng(surface, "/proc/kelpra/x.png"));
  EXPECT_FALSE(writeJpeg(surface, "/proc/kelpra/x.jpg"));
  cairo_surface_destroy(surface);

  // An A8 surface holds nothing but alpha.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 2, 2);
  auto file = kelpra_test::freshTempFolder("mask") / "mask.jpg";
  EXPECT_FALSE(writeJpeg(mask, file));  // only colour surfaces make a JPEG
  // The refusal must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(file));
  cairo_surface_destroy(mask);
}

}  // namespace
}  // namespace tools
