/*
 * Reads the tables once from a folder that does not exist and once from the test data, checking
 * the rows together with the list of problems the reader adds to.
 */
#include "master_data.h"

#include <gtest/gtest.h>

namespace artgen {
namespace {

TEST(MasterData, MissingFileGivesNoRowsAndSaysWhich) {
  std::vector<std::string> problems;
  auto data = readMasterData("/nonexistent/data", problems);
  EXPECT_TRUE(data.items.empty());
  // One problem for each of the five tables: a missing file does not stop the reader from trying
  // the next.
  ASSERT_EQ(problems.size(), 5u);
  EXPECT_NE(problems[0].find("/nonexistent/data/item.dat"), std::string::npos);
}

TEST(MasterData, ReadsEveryTableOfTheDataFolder) {
  std::vector<std::string> problems;
  auto data = readMasterData(KELPRA_TEST_DIR "/data", problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(data.items.size(), 11u);
  EXPECT_EQ(data.itemCategories.size(), 6u);
  EXPECT_EQ(data.countries.size(), 3u);
  EXPECT_EQ(data.areas.size(), 2u);
  EXPECT_EQ(data.miracles.size(), 5u);
  EXPECT_EQ(tools::field(data.itemCategories.back(), "name_en"), "Accessory");
}

}  // namespace
}  // namespace artgen
