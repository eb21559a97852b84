/*
 * Checks how tab-separated master data becomes rows, how cells turn into numbers, and how the
 * lookups search the loaded tables. The parsing tests read small files or strings of their own,
 * while MasterDataTest loads one folder into the global tables for the whole suite. A test there
 * that changes a table therefore has to put it back.
 */
#include "game/libs/data.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace game::data {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(KELPRA_TEST_DIR) / "libs" / "fixtures";

// bom.dat is crlf.dat behind a UTF-8 byte-order mark, which must not become
// part of the first column's name.
TEST(ReadFileTest, CrLfEndingsAByteOrderMarkAndSkippedLinesReadLikeLf) {
  // The three files hold the same rows and differ in their line endings or leading mark, so one
  // set of expectations serves them all.
  for (const char* file : {"lf.dat", "crlf.dat", "bom.dat"}) {
    SCOPED_TRACE(file);
    Table rows = readFile(kFixtures / "crlf" / file, {"gold"});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text("id"), "IT0001");
    EXPECT_EQ(rows[0].number("gold"), 10);
    EXPECT_EQ(rows[0].text("note"), "first");  // no carriage return left on the last column
    // A line ending in two tabs: an empty text, then nothing.
    EXPECT_TRUE(rows[1].has("name_en"));
    EXPECT_EQ(rows[1].text("name_en"), "");
    // An empty cell is present with empty text, while a cell beyond the end of the line is absent;
    // has() tells them apart.
    EXPECT_FALSE(rows[1].has("note"));
    // A leading tab gives no empty first field.
    EXPECT_EQ(rows[2].text("id"), "IT0003");
    EXPECT_EQ(rows[2].text("name_en"), "Three");
  }
}

TEST(ReadTableTest, ColumnsInAnyOrderAndARepeatedOneReadAsTheLaterCell) {
  // The id column appears twice. The first row fills both, and the later IT0009 wins; the second
  // row stops after two cells, so its first id stands.
  std::istringstream text("zone\tid\tgold\tid\n"
                          "north\tIT0001\t7\tIT0009\n"
                          "south\tIT0002\n");
  Table rows = readTable(text, {"gold"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text("zone"), "north");
  EXPECT_EQ(rows[0].number("gold"), 7);
  EXPECT_EQ(rows[0].text("id"), "IT0009");
  EXPECT_EQ(rows[1].text("id"), "IT0002");  // the line ends before the repeat
  EXPECT_FALSE(rows[1].has("gold"));
}

TEST(RowTest, CellsSetInAnyOrderAreFoundAndASecondSetReplaces) {
  Row row;
  for (const char* column : {"m", "a", "z", "b"}) row.set(column, std::string(column) + "!");
  // The second set changes the cell from text to number, so its text reads as empty afterwards.
  row.set("b", 2.0);
  EXPECT_EQ(row.text("a"), "a!");
  EXPECT_EQ(row.text("m"), "m!");
  EXPECT_EQ(row.text("z"), "z!");
  EXPECT_EQ(row.number("b"), 2);
  EXPECT_EQ(row.text("b"), "");
  EXPECT_FALSE(row.has("c"));
}

TEST(ReadFileTest, MissingFileGivesAnEmptyTable) {
  EXPECT_TRUE(readFile(kFixtures / "no-such.dat", {}).empty());
}

TEST(ToNumberTest, DecimalHexExponentAndAbsentCells) {
  // Surrounding blanks are dropped, then the whole remaining cell must be a number: "12a" and "1e"
  // give nothing rather than 12 or 1. Hex takes its sign before the prefix, so "-0x10" is -16 but
  // "0x-1" is nothing.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"12.5", 12.5},        {" 42 ", 42},          {"0x1F4", 500},        {"-0x10", -16},
      {"1e2", 100},          {"2.5E-1", 0.25},      {".5", 0.5},           {"-3", -3},
      {"", std::nullopt},    {"-", std::nullopt},   {"abc", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"12a", std::nullopt}, {"0x", std::nullopt},  {"+7", 7},
      {"1.", 1},             {"1e", std::nullopt},  {"e5", std::nullopt},  {".", std::nullopt},
      {"1.2.3", std::nullopt}, {"--1", std::nullopt}, {"0x-1", std::nullopt}, {"1e+", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(toNumber(text), expected) << '"' << text << '"';
}

TEST(ToNumberTest, CellOfTensOfThousandsOfDigitsIsReadLikeAnyOther) {
  EXPECT_EQ(toNumber("0." + std::string(30000, '0') + "1"), 0.0);
  // Digits beyond the range of a double overflow to infinity, although the word "inf" is refused
  // as text.
  EXPECT_EQ(toNumber("1" + std::string(30000, '0')), std::numeric_limits<double>::infinity());
  EXPECT_EQ(toNumber(std::string(30000, '7') + "x"), std::nullopt);
}

class MasterDataTest : public ::testing::Test {
 protected:
  // Loaded once for the suite, since the tests mostly read. The tables are global, so the second
  // load at the end replaces these rows.
  static void SetUpTestSuite() { load(kFixtures / "data"); }
  static void TearDownTestSuite() { load(kFixtures / "none"); }
};

TEST_F(MasterDataTest, NumericColumnsConvertAndBlankOnesAreAbsent) {
  const Row* rod = getItem("IT1002");
  ASSERT_NE(rod, nullptr);
  EXPECT_EQ(rod->number("gold"), 500);                // "0x1F4"
  EXPECT_FALSE(rod->number("diamond"));               // "-"
  EXPECT_EQ(getItem("IT2001")->number("gold"), 100);  // "1e2"
  EXPECT_FALSE(getItem("IT2001")->has("diamond"));
  EXPECT_EQ(getItem("IT3001")->number("gold"), 12.5);  // " 12.5 "
  EXPECT_EQ(getItem("IT3001")->text("parent_id"), "");
  EXPECT_EQ(getItem("IT1001")->text("category_id"), "IC0001");
}

TEST_F(MasterDataTest, TextFileDropsRowsWithoutANumericId) {
  ASSERT_EQ(Langs.size(), 2u);
  EXPECT_EQ(Langs["home"].size(), 2u);
  EXPECT_EQ(Langs["home"][2].lang_en, "#s gold");
  EXPECT_EQ(Langs["play"].size(), 1u);
  EXPECT_EQ(Langs["play"][1].lang_jp, "釣れた");
}

TEST_F(MasterDataTest, LookupsFindTheFirstMatchOrNothing) {
  EXPECT_EQ(getItem("IT9999"), nullptr);
  // Ids are matched with their case.
  EXPECT_EQ(getItem("it1001"), nullptr);
  ASSERT_NE(getTripCost("AR0001", "AR0002"), nullptr);
  EXPECT_EQ(getTripCost("AR0001", "AR0002")->number("gold"), 500);
  // A trip cost belongs to one direction; the way back needs a row of its own.
  EXPECT_EQ(getTripCost("AR0002", "AR0001"), nullptr);
  EXPECT_EQ(getTodayBonus(2)->number("diamond"), 5);
  EXPECT_EQ(getTodayBonus(3), nullptr);
  EXPECT_EQ(getFishArea("AR0001").size(), 2u);
  EXPECT_EQ(getFishArea("AR0001")[1]->number("hit12"), 5);
  EXPECT_TRUE(getFishArea("AR0009").empty());
  EXPECT_EQ(getFish("FS0001"), nullptr);  // no fish file among the fixtures
}

TEST_F(MasterDataTest, StoreListKeepsFileOrderAndLeavesOutUnknownItems) {
  std::vector<const Row*> items = getStoreList("AR0001");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->text("id"), "IT5001");
  EXPECT_EQ(items[1]->text("id"), "IT1002");
  // The list points at the same rows that getItem returns, not at copies.
  EXPECT_EQ(items[0], getItem("IT5001"));
  EXPECT_TRUE(getStoreList("AR0009").empty());
}

TEST_F(MasterDataTest, MiracleLotteryGivesEachEventItsShareOfSlots) {
  // Slots are handed out in table order: MR0001 holds 1 to 10, MR0002 the next five, 11 to 15. A
  // draw from 16 on gives no event.
  const std::pair<int, const char*> cases[] = {
      {1, "MR0001"}, {10, "MR0001"}, {11, "MR0002"}, {15, "MR0002"}, {16, nullptr}, {1000, nullptr},
  };
  engine::Random random;
  for (const auto& [slot, expected] : cases) {
    random.script({slot});
    const Row* miracle = getMiracle(random);
    // Nothing left of the script proves that the draw really took the scripted slot.
    EXPECT_EQ(random.scriptedLeft(), 0u);
    if (expected == nullptr) {
      EXPECT_EQ(miracle, nullptr) << slot;
    } else {
      ASSERT_NE(miracle, nullptr) << slot;
      EXPECT_EQ(miracle->text("id"), expected) << slot;
    }
  }
}

TEST_F(MasterDataTest, MiracleSharesBeyondAThousandSlotsAreLost) {
  // Kept so that the shared table can be restored at the end.
  Table saved = Miracles;
  Miracles.clear();
  for (const char* id : {"MR0001", "MR0002"}) {
    Row row;
    row.set("id", id);
    row.set("per", 600.0);
    Miracles.push_back(row);
  }
  engine::Random random;
  // Two shares of 600 ask for 1200 slots. The first takes 1 to 600 and the second starts at 601,
  // so draw 1000 falls to MR0002 and its slots above 1000 cannot be drawn.
  random.script({1000, 600});
  EXPECT_EQ(getMiracle(random)->text("id"), "MR0002");
  EXPECT_EQ(getMiracle(random)->text("id"), "MR0001");
  Miracles = saved;
}

}  // namespace
}  // namespace game::data
