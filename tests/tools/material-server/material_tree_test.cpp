/*
 * Checks the generated tree of pictures and the copy of it made for the resources. The first test
 * walks the catalog and looks for each expected file; the second writes lists into a copy of the
 * tree and then has writeResourcesCopy() take them over for one area, so the lists must be written
 * first. The last makes writing fail and looks for the reason in the log.
 */
#include "material_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "material_list.h"

#include "fixture_tree.h"

namespace materials {
namespace {

namespace fs = std::filesystem;

TEST(MaterialTree, HoldsEveryPictureOfEveryAreaAndSpecies) {
  Catalog catalog = fixtureCatalog();
  for (const Area& area : catalog.areas)
    for (const std::string& name : areaFileNames())
      EXPECT_TRUE(fs::is_regular_file(fixtureTree() / "area" / area.id / name)) << area.id << "/" << name;
  for (const Species& fish : catalog.species) {
    for (const std::string& name : thumbFileNames())
      EXPECT_TRUE(fs::is_regular_file(fixtureTree() / "thumb" / fish.id / name)) << fish.id << "/" << name;
    for (const std::string& name : fishFileNames())
      EXPECT_TRUE(fs::is_regular_file(fixtureTree() / "fish" / fish.id / name)) << fish.id << "/" << name;
  }
  // The loops above ask fishFileNames() what to look for, so they would also pass on a list that
  // had lost entries. The fixed count and last name close that gap.
  EXPECT_EQ(fishFileNames().size(), 12u);
  EXPECT_EQ(fishFileNames().back(), "10.png");
}

TEST(MaterialTree, ResourcesCopyAlsoKeepsThumbnailsBesideThePiecesAndOnlyTheShippedList) {
  auto root = kelpra_test::freshTempFolder("tree-lists");
  fs::copy(fixtureTree(), root, fs::copy_options::recursive);
  std::ostringstream log;
  ASSERT_TRUE(writeMaterialLists(fixtureCatalog(), root, "http://127.0.0.1:8765", log));
  // The materials folder does not exist yet, so the copy has to create it.
  auto copy = kelpra_test::freshTempFolder("tree-copy") / "materials";
  ASSERT_TRUE(writeResourcesCopy(root, copy, "AR0001", log)) << log.str();
  std::vector<std::string> lists;
  for (const auto& entry : fs::directory_iterator(copy / kListsFolder)) lists.push_back(entry.path().filename());
  // A directory iterator gives its entries in no set order, so they are sorted before comparing.
  std::sort(lists.begin(), lists.end());
  // The lists of the other areas and the one for unknown areas stay behind in the source tree.
  EXPECT_EQ(lists, (std::vector<std::string>{"AR0001.jpg.json", "AR0001.png.json"}));
  EXPECT_TRUE(fs::is_regular_file(copy / "area" / "AR0001" / "background.jpg"));
  EXPECT_TRUE(fs::is_regular_file(copy / "thumb" / "FS0001" / "thumb.png"));
  EXPECT_TRUE(fs::is_regular_file(copy / "fish" / "FS0001" / "thumb.png"));
  EXPECT_TRUE(fs::is_regular_file(copy / "fish" / "FS0001" / "shadow.png"));
  EXPECT_EQ(fs::file_size(copy / "fish" / "FS0001" / "00_head.png"),
            fs::file_size(fixtureTree() / "fish" / "FS0001" / "00_head.png"));
}

TEST(MaterialTree, UnwritableRootIsReported) {
  // The root is an existing plain file, so no folder can be made beneath it.
  auto file = kelpra_test::freshTempFolder("tree-blocked") / "not-a-folder";
  std::ofstream(file) << "x";
  Catalog catalog = fixtureCatalog();
  // One area and no species remain, which leaves AR0001 as the only thing the log can name.
  catalog.species.clear();
  catalog.areas.resize(1);
  std::ostringstream log;
  EXPECT_FALSE(writeMaterialTree(catalog, file, log));
  EXPECT_NE(log.str().find("AR0001"), std::string::npos) << log.str();
}

}  // namespace
}  // namespace materials
