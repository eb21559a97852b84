/*
 * Renders pictures to memory and to disk and checks what arrives: paths, sizes, repeatable bytes,
 * clear or white backgrounds, and the message on failure. The largest test builds the catalog from
 * the test data, writes it to two folders through drawAll, and reads both back by path and scale.
 */
#include "output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalog.h"
#include "tests/tools/common/jpeg_reading.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;

std::pair<int, int> pngSize(const std::string& file) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
  std::pair size{cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
  cairo_surface_destroy(image);
  return size;
}

std::pair<int, int> jpegSize(const std::string& file) {
  kelpra_test::Jpeg jpeg = kelpra_test::readJpeg(file);
  return {jpeg.width, jpeg.height};
}

// A missing file counts as 0 by 0, so the size comparison reports it along with its path.
std::pair<int, int> fileSize(const std::string& file) {
  if (!fs::exists(file)) return {0, 0};
  return file.ends_with(".jpg") ? jpegSize(file) : pngSize(file);
}

// A file that cannot be opened reads as an empty string, so two missing files compare equal; the
// size check beside this one is what catches them.
std::string bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<Picture> fixtureCatalog() {
  std::vector<std::string> problems;
  return catalog(readMasterData(KELPRA_TEST_DIR "/data", problems), problems);
}

// The process id keeps runs at the same time apart, and the folder is emptied first in case an
// earlier process had the same id. The caller removes the returned folder.
std::string drawAll(const std::vector<Picture>& pictures, const std::string& name) {
  std::string dir =
      (fs::temp_directory_path() / ("artgen_" + name + "_" + std::to_string(getpid()))).string();
  fs::remove_all(dir);
  // The writer returns its problems, so an empty list means that all went well.
  EXPECT_EQ(writePictures(pictures, dir), std::vector<std::string>{});
  return dir;
}

TEST(Output, ScaledPathPutsTheScaleBeforeTheExtension) {
  EXPECT_EQ(scaledPath("btn/btn_yes.png", 1), "btn/btn_yes.png");
  EXPECT_EQ(scaledPath("btn/btn_yes.png", 2), "btn/btn_yes@2x.png");
  EXPECT_EQ(scaledPath("area/worldmap_half.jpg", 2), "area/worldmap_half@2x.jpg");
}

// Draws the whole catalog twice: every picture is written at its size with
// its @2x twin at double, and the two runs give the same bytes.
TEST(Output, EveryPictureAndItsTwinAreWrittenAtSizeAndTheSameEachRun) {
  auto pictures = fixtureCatalog();
  std::string first = drawAll(pictures, "first");
  std::string second = drawAll(pictures, "second");
  for (const auto& picture : pictures) {
    for (int scale : {1, 2}) {
      std::string path = scaledPath(picture.path, scale);
      EXPECT_EQ(fileSize(first + "/" + path), std::pair(picture.width * scale, picture.height * scale))
          << path;
      EXPECT_EQ(bytes(first + "/" + path), bytes(second + "/" + path)) << path << " differs between runs";
    }
  }
  fs::remove_all(first);
  fs::remove_all(second);
}

TEST(Output, JpegPicturesAreOpaqueAndPngPicturesKeepTheirClearParts) {
  Picture dot{"dot.png", 20, 20, [](cairo_t* cr) {
                // 6.3 is just over a full turn of about 6.283, so the circle closes. It reaches
                // from 6 to 14 both ways and leaves the corner untouched.
                cairo_arc(cr, 10, 10, 4, 0, 6.3);
                cairo_fill(cr);
              }};
  cairo_surface_t* png = render(dot, 1);
  auto* corner = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(png));
  EXPECT_EQ(*corner >> 24, 0u);
  cairo_surface_destroy(png);
  // The same drawing under another extension: the path alone decides which kind of surface render
  // makes.
  dot.path = "dot.jpg";
  cairo_surface_t* jpg = render(dot, 1);
  EXPECT_EQ(cairo_image_surface_get_format(jpg), CAIRO_FORMAT_RGB24);
  corner = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(jpg));
  // The top byte of an RGB24 word is unused and may hold anything, so it is masked off before
  // comparing with white.
  EXPECT_EQ(*corner & 0xffffff, 0xffffffu);
  cairo_surface_destroy(jpg);
}

// Linux lets nobody create folders in /proc, not even root, so the write fails whoever runs the
// test.
TEST(Output, UnwritableFolderIsReported) {
  Picture dot{"dot.png", 4, 4, [](cairo_t*) {}};
  std::string problem;
  EXPECT_FALSE(writePicture(dot, "/proc/artgen", problem));
  EXPECT_NE(problem.find("/proc/artgen/dot.png"), std::string::npos);
}

}  // namespace
}  // namespace artgen
