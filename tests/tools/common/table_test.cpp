#include "table.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.h"

namespace tools {
namespace {

std::vector<Row> tableOf(const std::string& text) {
  auto file = kelpra_test::freshTempFolder("table") / "table.dat";
  std::ofstream(file, std::ios::binary) << text;
  return readTable(file).value();
}

TEST(ReadTable, SplitsRowsAsTheGameDoes) {
  struct Case {
    const char* text;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {"a\tb\nx\ty\n", {{{"a", "x"}, {"b", "y"}}}},
      {"a\tb\r\nx\ty\r\n", {{{"a", "x"}, {"b", "y"}}}},  // CR LF reads like LF
      {"a\tb\tc\nx\t\tz\n", {{{"a", "x"}, {"b", ""}, {"c", "z"}}}},
      {"a\tb\tc\nx\t\t\n", {{{"a", "x"}, {"b", ""}}}},  // the last of two trailing tabs gives nothing
      {"a\tb\n\tx\ty\n", {{{"a", "x"}, {"b", "y"}}}},   // a leading tab gives no empty first field
      {"a\tb\nx\ty\tz\n", {{{"a", "x"}, {"b", "y"}}}},  // extra fields ignored
      {"a\tb\nxy\n", {{{"a", "xy"}}}},                  // a short row leaves the last columns out
      {"a\tb\nx\n", {}},                                // as in the game, a line of one byte is no row
      {"\n\r\na\tb\r\n\r\nx\ty\n\ny\tz\n",
       {{{"a", "x"}, {"b", "y"}}, {{"a", "y"}, {"b", "z"}}}},  // blank lines
      {"a\tb\n", {}},
      {"\xEF\xBB\xBF"
       "id\tb\nx\ty\n",
       {{{"id", "x"}, {"b", "y"}}}},  // a byte-order mark is not a name
  };
  for (const Case& c : cases) EXPECT_EQ(tableOf(c.text), c.rows) << c.text;
}

TEST(ReadTable, MissingFileIsNothing) {
  EXPECT_FALSE(readTable("/nonexistent/area.dat"));
}

TEST(Field, IsEmptyForAColumnTheRowDoesNotHave) {
  const Row row{{"id", "IT1001"}, {"name_en", ""}};
  EXPECT_EQ(field(row, "id"), "IT1001");
  EXPECT_EQ(field(row, "name_en"), "");
  EXPECT_EQ(field(row, "parent_id"), "");
}

}  // namespace
}  // namespace tools
