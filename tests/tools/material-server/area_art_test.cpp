/*
 * Checks the pictures of an area from two sides. Sizes are taken from the files of the fixture
 * tree, while colours are averaged over surfaces that drawAreaPicture makes in memory and the
 * tests destroy. The choice of scenery is tested apart, without drawing. Colours are compared
 * loosely, by mean and margin, so details of the painting can change as long as the overall
 * impression holds.
 */
#include "area_art.h"

#include <gtest/gtest.h>

#include "fixture_tree.h"
#include "tests/tools/common/jpeg_reading.h"

namespace materials {
namespace {

struct Size {
  int width, height;
  bool operator==(const Size&) const = default;
};

Size jpegSize(const std::filesystem::path& file) {
  kelpra_test::Jpeg jpeg = kelpra_test::readJpeg(file);
  return {jpeg.width, jpeg.height};
}

Size pngSize(const std::filesystem::path& file) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  Size size{cairo_image_surface_get_width(png), cairo_image_surface_get_height(png)};
  cairo_surface_destroy(png);
  return size;
}

TEST(AreaPictures, EveryAreaHasEveryPictureAtItsSize) {
  // The names and sizes are the same for every area, whatever its scenery.
  const std::pair<const char*, Size> expected[] = {
      {"background.jpg", {1080, 1280}}, {"thumb.jpg", {149, 202}},    {"sky.jpg", {1080, 640}},
      {"sky_cloudy.jpg", {1080, 640}},  {"sea_bg.jpg", {540, 730}},   {"sea01.png", {540, 300}},
      {"sea02.png", {540, 259}},        {"sea03.png", {540, 124}},    {"sea04.png", {540, 76}},
      {"sea05.png", {540, 54}},         {"sea_trans.png", {450, 356}}};
  for (const Area& area : fixtureCatalog().areas)
    for (auto [name, size] : expected) {
      auto file = fixtureTree() / "area" / area.id / name;
      // Cairo reads PNG but not JPEG, so the extension picks the decoder.
      Size written = std::string(name).ends_with(".jpg") ? jpegSize(file) : pngSize(file);
      EXPECT_EQ(written, size) << file;
    }
}

TEST(AreaPictures, SceneryFollowsRiverAndIceWordsThenTheClimate) {
  struct Case {
    const char* name;
    std::vector<double> temperatures;
    Scenery scenery;
  };
  // Words in the name go before the climate: Coral Atoll at 15 degrees is Tropical, while
  // Somewhere at 12 and 18, also 15 on average, is Coast. Somewhere holds no telling word, so its
  // temperatures decide: 27 to 29 is Tropical, -5 to 10 Northern. With neither word nor
  // temperatures the answer is Coast.
  const Case cases[] = {
      {"Cedar River", {25, 25}, Scenery::River},
      {"Mirror Lake", {}, Scenery::River},
      {"North Fjord", {20}, Scenery::Northern},
      {"Coral Atoll", {15}, Scenery::Tropical},
      {"Lofoten Islands", {2, 7}, Scenery::Northern},
      {"Somewhere", {27, 29, 28}, Scenery::Tropical},
      {"Somewhere", {-5, 2, 10}, Scenery::Northern},
      {"Somewhere", {12, 18}, Scenery::Coast},
      {"Somewhere", {}, Scenery::Coast},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sceneryOf(Area{"AR0001", c.name, "jpn", c.temperatures}), c.scenery) << c.name;
}

// The mean colour of a picture, as red, green, blue 0..255.
std::array<double, 3> meanColour(cairo_surface_t* surface) {
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  std::array<double, 3> sum{0, 0, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Both colour formats keep red, green and blue in the same bits of the word, so the mean
      // works for either; the alpha byte is ignored.
      uint32_t p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                     y * cairo_image_surface_get_stride(surface))[x];
      // Channel c lies 16 - 8 * c bits up: red at 16, green at 8, blue at 0.
      for (int c = 0; c < 3; ++c) sum[c] += (p >> (16 - 8 * c)) & 0xff;
    }
  for (double& v : sum) v /= w * h;
  return sum;
}

TEST(AreaPictures, TropicalWaterIsTurquoiseAndRiverWaterGreen) {
  Catalog catalog = fixtureCatalog();
  // The id has to be one of the fixture's areas, because findArea gives null for an unknown one.
  auto sea = [&](const char* id) {
    cairo_surface_t* surface = drawAreaPicture(*catalog.findArea(id), "sea_bg.jpg");
    auto colour = meanColour(surface);
    cairo_surface_destroy(surface);
    return colour;
  };
  auto atoll = sea("AR0002"), river = sea("AR0004"), fjord = sea("AR0003");
  EXPECT_GT(atoll[1], 140);  // bright green-blue
  EXPECT_GT(atoll[2], 140);
  EXPECT_GT(river[1], river[2]);                        // greener than blue
  EXPECT_LT(fjord[1] + fjord[2], atoll[1] + atoll[2]);  // the north is darker
}

TEST(AreaPictures, CloudySkyIsGreyerThanTheFairOne) {
  // One area serves for both skies, so the weather is the only thing that differs.
  Area area = fixtureCatalog().areas[0];
  cairo_surface_t* fair = drawAreaPicture(area, "sky.jpg");
  cairo_surface_t* cloudy = drawAreaPicture(area, "sky_cloudy.jpg");
  // Blue less red is near 0 for grey and grows with a clear blue. The margin of 20 asks for a
  // difference that can be seen, not one of rounding.
  auto blueness = [](std::array<double, 3> c) { return c[2] - c[0]; };
  EXPECT_GT(blueness(meanColour(fair)), blueness(meanColour(cloudy)) + 20);
  cairo_surface_destroy(fair);
  cairo_surface_destroy(cloudy);
}

// The strips end at sea05.png, so this name matches no picture. The answer is null, which leaves
// nothing to destroy.
TEST(AreaPictures, UnknownPictureIsNothing) {
  EXPECT_EQ(drawAreaPicture(fixtureCatalog().areas[0], "sea06.png"), nullptr);
}

}  // namespace
}  // namespace materials
