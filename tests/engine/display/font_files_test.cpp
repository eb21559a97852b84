#include "engine/display/font_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/display/image.h"

namespace engine {
namespace {

// A browser fetches the Japanese font after the start: until its file is
// there, the font counts as not carried and each ask fetches it.
TEST(FontFiles, AJapaneseFontNotThereYetIsFetchedAndCountsAsNotCarried) {
  const std::filesystem::path before = resourceFolder();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelpra-font-files-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "fonts");
  setResourceFolder(folder);
  int fetches = 0;
  fetchJapaneseFontWith([&] { ++fetches; });

  EXPECT_EQ(carriedFontFile("IPAGothic", true), "");
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(carriedFontFile("DejaVu Sans", false), (folder / "fonts" / "DejaVuSans.ttf").string());
  EXPECT_EQ(fetches, 1) << "only the Japanese font comes later";

  std::ofstream(folder / "fonts" / "ipag.ttf") << "arrived";
  EXPECT_EQ(carriedFontFile("IPAGothic", true), (folder / "fonts" / "ipag.ttf").string());
  EXPECT_EQ(fetches, 1);

  fetchJapaneseFontWith({});
  setResourceFolder(before);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
