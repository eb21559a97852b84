/*
 * Checks where the window's size is kept between runs and how it is written and read back.
 * windowSizeFile chooses the path from the profile and the environment, and the other two
 * functions work on the path they are given. Whatever cannot be read as a size gives nullopt, just
 * as a missing file does.
 */
#include "engine/runtime/window_size.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

using kelpra_test::environment;

TEST(WindowSizeFile, LivesInTheProfileElseTheDesktopsConfigFolder) {
  // The profile wins, then XDG_CONFIG_HOME, then .config under HOME. With none of them the path is
  // empty.
  EXPECT_EQ(windowSizeFile("/tmp/p", environment({{"HOME", "/home/a"}})), "/tmp/p/window-size");
  EXPECT_EQ(windowSizeFile({}, environment({{"HOME", "/home/a"}, {"XDG_CONFIG_HOME", "/cfg"}})),
            "/cfg/kelpra/window-size");
  EXPECT_EQ(windowSizeFile({}, environment({{"HOME", "/home/a"}})), "/home/a/.config/kelpra/window-size");
  EXPECT_EQ(windowSizeFile({}, environment({})), "");
}

TEST(WindowSize, AWrittenSizeIsReadAtTheNextStartAndReplacesTheLastOne) {
  // Neither folder exists yet; the first write has to make both.
  auto file = kelpra_test::freshTempFolder("window-size") / "config" / "kelpra" / "window-size";
  EXPECT_EQ(readWindowSize(file), std::nullopt);
  ASSERT_TRUE(writeWindowSize(file, {540, 960}));
  ASSERT_TRUE(writeWindowSize(file, {1080, 1920}));
  EXPECT_EQ(readWindowSize(file), (WindowSize{1080, 1920}));
  // No partial file may stay behind beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

class DamagedWindowSize : public ::testing::TestWithParam<const char*> {};

// Only two plain numbers in range joined by an x are a size. Reading never deletes what it cannot
// use.
TEST_P(DamagedWindowSize, IsIgnoredAndLeftInPlace) {
  auto file = kelpra_test::freshTempFolder("window-size") / "window-size";
  std::ofstream(file) << GetParam();
  EXPECT_EQ(readWindowSize(file), std::nullopt);
  ASSERT_TRUE(std::filesystem::exists(file));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedWindowSize,
                         ::testing::Values("", "540", "540x", "x960", "0x960", "-540x960", "540x960x2",
                                           "540 x 960", "99999x960", "\x89PNG\r\n"));

TEST(WindowSize, AFolderInItsPlaceIsIgnoredAndNotWrittenOver) {
  auto file = kelpra_test::freshTempFolder("window-size") / "window-size";
  std::filesystem::create_directories(file);
  EXPECT_EQ(readWindowSize(file), std::nullopt);
  EXPECT_FALSE(writeWindowSize(file, {540, 960}));
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
}  // namespace engine
