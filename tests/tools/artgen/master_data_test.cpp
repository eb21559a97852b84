#include "master_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace artgen {
namespace {

std::string writeFile(const std::string& name, const std::string& contents) {
  auto path = std::filesystem::temp_directory_path() / ("artgen_" + name);
  std::ofstream(path, std::ios::binary) << contents;
  return path.string();
}

TEST(MasterData, ReadsRowsByHeaderWithCrLfAndBlankLines) {
  std::vector<std::string> problems;
  auto rows = readTable(writeFile("crlf.dat", "id\tname_en\r\n\r\nIT1001\tRod\r\n\nIT1002\t\r\nIT1003\r\n"),
                        problems);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(field(rows[0], "id"), "IT1001");
  EXPECT_EQ(field(rows[0], "name_en"), "Rod");
  EXPECT_EQ(field(rows[1], "name_en"), "");
  EXPECT_EQ(rows[2].count("name_en"), 0u);
  EXPECT_TRUE(problems.empty());
}

TEST(MasterData, MissingFileGivesNoRowsAndSaysWhich) {
  std::vector<std::string> problems;
  auto data = readMasterData("/nonexistent/data", problems);
  EXPECT_TRUE(data.items.empty());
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
  EXPECT_EQ(field(data.itemCategories.back(), "name_en"), "Accessory");
}

}  // namespace
}  // namespace artgen
