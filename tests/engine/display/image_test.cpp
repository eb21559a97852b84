/*
 * Checks how a picture file is chosen, found and measured. The tests write small files into a
 * scratch folder, then ask for the variant that suits a display scale, the size of an image node,
 * or the size read straight from a file. The last test needs no files, since it only compares the
 * path a relative name resolves to.
 */
#include "engine/display/image.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

using namespace engine;

namespace {

// One folder per test process: ctest runs the tests side by side.
std::filesystem::path scratchFolder() {
  return std::filesystem::temp_directory_path() / ("kelpra-image-test-" + std::to_string(getpid()));
}

}  // namespace

TEST(Image, TheVariantFollowsTheDisplayScale) {
  auto folder = scratchFolder();
  std::filesystem::create_directories(folder);
  // The files hold a single letter and no picture, so the choice has to rest on which names exist.
  for (const char* name : {"fish.png", "fish@2x.png", "fish@3x.png", "sea.png", "sea@2x.png"}) {
    std::ofstream(folder / name) << "x";
  }
  struct Case {
    const char* file;
    float scale;
    const char* expected;
  } cases[] = {
      {"fish.png", 1, "fish.png"},    {"fish.png", 1.99f, "fish.png"}, {"fish.png", 2, "fish@2x.png"},
      {"fish.png", 3, "fish@3x.png"}, {"sea.png", 4, "sea@2x.png"},    {"rock.png", 3, "rock.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(imageVariant(folder / c.file, c.scale).filename(), c.expected) << c.file << " at " << c.scale;
  }
}

TEST(Image, NaturalSizeUnlessASizeIsGiven) {
  auto folder = scratchFolder();
  std::filesystem::create_directories(folder);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 12, 32, SDL_PIXELFORMAT_ARGB8888);
  IMG_SavePNG(s, (folder / "box.png").c_str());
  SDL_FreeSurface(s);

  auto natural = newImageIn({}, folder, "box.png");
  EXPECT_FLOAT_EQ(natural->width, 30);
  EXPECT_FLOAT_EQ(natural->height, 12);
  auto sized = newImageIn({.width = 300, .height = 120}, folder, "box.png");
  EXPECT_FLOAT_EQ(sized->width, 300);
  // A file that is not there gives a node without width that still keeps its path.
  auto missing = newImageIn({}, folder, "nothing.png");
  EXPECT_FLOAT_EQ(missing->width, 0);
  EXPECT_EQ(missing->path(), folder / "nothing.png");
}

TEST(Image, TheOwnSizeOfEachKindOfPictureFile) {
  auto folder = scratchFolder();
  std::filesystem::create_directories(folder);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_ARGB8888);
  IMG_SavePNG(s, (folder / "sized.png").c_str());
  IMG_SaveJPG(s, (folder / "sized.jpg").c_str(), 90);
  SDL_SaveBMP(s, (folder / "sized.bmp").c_str());
  SDL_FreeSurface(s);
  // Bytes that cannot be read as a picture give a size of 0 by 0.
  std::ofstream(folder / "broken.jpg", std::ios::binary) << "\xFF\xD8\xFF\xDA garbage that is not a picture";
  struct Case {
    const char* file;
    float width, height;
  } cases[] = {{"sized.png", 37, 21}, {"sized.jpg", 37, 21}, {"sized.bmp", 37, 21}, {"broken.jpg", 0, 0}};
  for (const auto& c : cases) {
    Point size = imageFileSize(folder / c.file);
    EXPECT_FLOAT_EQ(size.x, c.width) << c.file;
    EXPECT_FLOAT_EQ(size.y, c.height) << c.file;
  }
}

TEST(Image, RelativeFilesComeFromTheResourceFolder) {
  auto saved = resourceFolder();
  // The folder is shared by the whole process, so the old one is put back for later tests.
  setResourceFolder("/opt/kelpra/resources");
  EXPECT_EQ(newImage({.width = 1, .height = 1}, "images/a.png")->path(),
            "/opt/kelpra/resources/images/a.png");
  setResourceFolder(saved);
}
