/*
 * Asks a PictureDecoder for pictures by key and collects the surfaces in the two ways it offers:
 * take for one key, takeFinished for whatever is ready. The pictures are written to a scratch
 * folder first and told apart by their sizes. A surface handed over belongs to the test, which
 * frees it.
 */
#include "engine/render/picture_decoder.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>

using namespace engine;

namespace {

// The process id in the name keeps test processes that run side by side out of each other's files.
std::filesystem::path scratchFolder() {
  auto folder = std::filesystem::temp_directory_path() / ("kelpra-decoder-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

std::filesystem::path picture(const std::string& name, int width, int height) {
  auto file = scratchFolder() / name;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  return file;
}

}  // namespace

TEST(PictureDecoder, HandsOverEachRequestOnceWhetherWaitedForOrFinished) {
  // Only the addresses of the elements matter: they are the keys.
  const int keys[3] = {};
  std::ofstream(scratchFolder() / "broken.png") << "not a picture";
  PictureDecoder decoder;
  decoder.request(&keys[0], picture("wide.png", 40, 10));
  decoder.request(&keys[1], picture("tall.png", 10, 40));
  decoder.request(&keys[2], scratchFolder() / "broken.png");
  SDL_Surface* waited = decoder.take(&keys[0]);
  ASSERT_NE(waited, nullptr);
  EXPECT_EQ(waited->w, 40);
  SDL_FreeSurface(waited);
  EXPECT_EQ(decoder.take(&keys[0]), nullptr) << "taken already";
  EXPECT_EQ(decoder.take(&keys[2]), nullptr) << "unreadable";
  // The wide and the broken request are used up by take, so only the tall picture can turn up
  // here. The loop polls because an empty answer just means not yet.
  std::vector<std::pair<const void*, SDL_Surface*>> finished;
  while (finished.empty()) finished = decoder.takeFinished();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].first, &keys[1]);
  EXPECT_EQ(finished[0].second->h, 40);
  SDL_FreeSurface(finished[0].second);
  EXPECT_FALSE(decoder.requested(&keys[1]));
}

// The decoder is destroyed straight after eight requests, so its destructor has to cope with
// pictures nobody took.
TEST(PictureDecoder, StopsWithWorkLeftWithoutLeaking) {
  const int keys[8] = {};
  auto file = picture("many.png", 64, 64);
  PictureDecoder decoder;
  for (const int& key : keys) decoder.request(&key, file);
}

// The small picture is asked for behind eleven large ones; a width of 8 against 1024 shows that
// take returned the right surface.
TEST(PictureDecoder, APictureWantedBeforeItsTurnComesAndSoDoEveryOther) {
  const int keys[12] = {};
  auto large = picture("large.png", 1024, 768);
  auto small = picture("small.png", 8, 4);
  PictureDecoder decoder;
  for (int i = 0; i < 11; ++i) decoder.request(&keys[i], large);
  decoder.request(&keys[11], small);
  SDL_Surface* wanted = decoder.take(&keys[11]);
  ASSERT_NE(wanted, nullptr);
  EXPECT_EQ(wanted->w, 8);
  SDL_FreeSurface(wanted);
  EXPECT_FALSE(decoder.requested(&keys[11]));
  std::set<const void*> others;
  while (others.size() < 11) {
    for (auto [key, surface] : decoder.takeFinished()) {
      EXPECT_TRUE(others.insert(key).second) << "handed over twice";
      EXPECT_EQ(surface->w, 1024);
      SDL_FreeSurface(surface);
    }
  }
  EXPECT_EQ(others.count(&keys[11]), 0u);
}
