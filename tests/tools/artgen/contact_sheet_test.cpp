#include "contact_sheet.h"

#include <gtest/gtest.h>

namespace artgen {
namespace {

Picture square(int index, double red, double green, int size) {
  return {"p" + std::to_string(index) + ".png", size, size, [=](cairo_t* cr) {
            cairo_set_source_rgb(cr, red, green, 0);
            cairo_paint(cr);
          }};
}

std::uint32_t pixel(cairo_surface_t* surface, double x, double y) {
  auto* row =
      cairo_image_surface_get_data(surface) + static_cast<int>(y) * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<std::uint32_t*>(row)[static_cast<int>(x)] & 0xffffff;
}

TEST(ContactSheet, ShowsEachPictureFittedInItsOwnCell) {
  // Eleven pictures: the first red and large, the last green and tiny; the
  // others yellow. Ten to a row, so the last opens a second row.
  std::vector<Picture> pictures;
  for (int i = 0; i < 11; ++i) pictures.push_back(square(i, i<10, i> 0, i == 10 ? 8 : 600));
  cairo_surface_t* sheet = contactSheet(pictures);
  cairo_surface_flush(sheet);

  SheetCell first = sheetCell(0), last = sheetCell(10);
  EXPECT_GE(cairo_image_surface_get_height(sheet), last.y + last.size);
  EXPECT_EQ(last.x, first.x);
  // The large one is shrunk to fill its cell, corner to corner.
  EXPECT_EQ(pixel(sheet, first.x + 2, first.y + 2), 0xff0000u);
  EXPECT_EQ(pixel(sheet, first.x + first.size - 2, first.y + first.size - 2), 0xff0000u);
  // The tiny one is shown at twice its size in the middle of its cell.
  double middle = last.size / 2;
  EXPECT_EQ(pixel(sheet, last.x + middle + 6, last.y + middle), 0x00ff00u);
  EXPECT_NE(pixel(sheet, last.x + middle + 10, last.y + middle), 0x00ff00u);
  cairo_surface_destroy(sheet);
}

}  // namespace
}  // namespace artgen
