#include "engine/display/font_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/display/image.h"

namespace engine {
namespace {

// A browser fetches the Japanese font after the start: until its file is
// there, the font counts as not carried, and only an ask fetches it.
TEST(FontFiles, AJapaneseFontNotThereYetCountsAsNotCarriedAndIsFetchedWhenAskedFor) {
  const std::filesystem::path before = resourceFolder();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelpra-font-files-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "fonts");
  setResourceFolder(folder);
  int fetches = 0;
  fetchJapaneseFontWith([&] { ++fetches; });

  EXPECT_TRUE(japaneseFontToCome());
  EXPECT_EQ(carriedFontFile("IPAGothic", true), "");
  EXPECT_EQ(fetches, 0) << "looking it up fetches nothing";
  askForJapaneseFont();
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(carriedFontFile("DejaVu Sans", false), (folder / "fonts" / "DejaVuSans.ttf").string());

  std::ofstream(folder / "fonts" / "ipag.ttf") << "arrived";
  EXPECT_FALSE(japaneseFontToCome());
  EXPECT_EQ(carriedFontFile("IPAGothic", true), (folder / "fonts" / "ipag.ttf").string());
  askForJapaneseFont();
  EXPECT_EQ(fetches, 1) << "not once it is there";

  fetchJapaneseFontWith({});
  std::filesystem::remove(folder / "fonts" / "ipag.ttf");
  EXPECT_FALSE(japaneseFontToCome()) << "without a fetch the file is taken to be there";

  setResourceFolder(before);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
