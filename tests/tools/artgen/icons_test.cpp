/*
 * Has the icon writer fill an emptied temporary folder, then reads four of the PNG files back so
 * that their real pixel sizes are compared with the folders they sit in.
 */
#include "icons.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(AppIcons, WritesEveryHicolorSizeAsASquareOfItsSide) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "kelpra-icons";
  // A file left by an earlier run would satisfy the existence check below.
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(artgen::writeAppIcons(dir.string()).empty());
  for (int side : {16, 48, 256, 512}) {
    std::string name = std::to_string(side) + "x" + std::to_string(side);
    auto file = dir / name / "apps" / "kelpra.png";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(png), side);
    EXPECT_EQ(cairo_image_surface_get_height(png), side);
    cairo_surface_destroy(png);
  }
  std::filesystem::remove_all(dir);
}
