/*
 * Breaks the master data one file at a time and compares the fault that the check reports. Each
 * case is a small edit; checkDamaged copies the shipped folder, applies the edit to the copy,
 * loads it and returns the result of checkMasterData. One table of cases expects a certain file
 * and text, the other expects no fault. The shipped folder has to pass by itself, or its own fault
 * could be reported in place of a planted one. Load has to come before the check, which takes no
 * argument and so depends on what was loaded last.
 */
#include "game/libs/data_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "game/libs/data.h"
#include "tests/support/temp_folder.h"

namespace game::data {
namespace {

namespace fs = std::filesystem;

// Used only to load from or to copy from; the edits go to the copy, so the tests leave the source
// tree as it was.
const fs::path kShipped = fs::path(KELPRA_SOURCE_DIR) / "data";

// A copy of the shipped data to damage, one file at a time, by line and column.
class DamagedData {
 public:
  // The recursive copy creates the target folder itself and takes subfolders along. It throws on
  // failure, so no case runs on half a copy.
  DamagedData() : folder_(kelpra_test::freshTempFolder("data-check") / "data") {
    fs::copy(kShipped, folder_, fs::copy_options::recursive);
  }
  const fs::path& folder() const { return folder_; }
  fs::path file(const std::string& name) const { return folder_ / name; }

  // Binary mode keeps "\r\n" and "\n" exactly as a case gives them. The temporary stream closes at
  // the end of the statement, so the text is in the file before load reads it.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary | std::ios::trunc) << text;
  }
  // Splits at "\n" only, so a "\r" stays at the end of its line and goes back with writeLines. A
  // last line without an ending gains one there.
  std::vector<std::string> lines(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void writeLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    write(name, text);
  }
  // Sets the cell of `column` on line `number` (counted from 1, the header first).
  void setCell(const std::string& name, int number, const std::string& column,
               const std::string& value) const {
    std::vector<std::string> all = lines(name);
    std::vector<std::string> header = cells(all[0]);
    std::vector<std::string> row = cells(all[number - 1]);
    // The column must be in the header: for an unknown name find gives the end, and the value
    // would land one cell past the last column.
    const auto at = std::find(header.begin(), header.end(), column) - header.begin();
    // A row may hold fewer cells than the header, so it is padded with empty ones first. A row of
    // 3 cells with at = 5 grows to 6; a longer row keeps its length.
    row.resize(std::max<std::size_t>(row.size(), at + 1));
    row[at] = value;
    all[number - 1] = joined(row);
    writeLines(name, all);
  }
  // Each line keeps only its first `count` cells, the header's too.
  void keepColumns(const std::string& name, std::size_t count) const {
    std::vector<std::string> all = lines(name);
    for (std::string& line : all) {
      std::vector<std::string> row = cells(line);
      // The smaller of both sizes is taken because a plain resize to count would pad short rows
      // with empty cells.
      row.resize(std::min(row.size(), count));
      line = joined(row);
    }
    writeLines(name, all);
  }
  // Every cell of every row emptied; the tabs between them stay.
  void emptyCells(const std::string& name) const {
    std::vector<std::string> all = lines(name);
    // Starts at 1 to leave the header whole, so the check gets past the column names and meets the
    // rows. "a\tb\tc" becomes "\t\t".
    for (std::size_t i = 1; i < all.size(); ++i) std::erase_if(all[i], [](char c) { return c != '\t'; });
    writeLines(name, all);
  }
  // The line number counts as in setCell. The copy goes last, so the row it repeats is the one met
  // first, and the fault can point back to it.
  void appendCopyOf(const std::string& name, int number) const {
    std::vector<std::string> all = lines(name);
    all.push_back(all[number - 1]);
    writeLines(name, all);
  }

 private:
  static std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    // Empty cells between tabs are kept, but one after the last tab is lost: "a\t\tb" gives three
    // cells, "a\t" gives one, and an empty line gives none.
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    return cells;
  }
  static std::string joined(const std::vector<std::string>& cells) {
    std::string line;
    // The tab goes before every cell but the first, so {"a", "", "b"} becomes "a\t\tb" with no tab
    // at the end.
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
    return line;
  }

  fs::path folder_;
};

// The check of the shipped data after `damage`.
std::optional<DataFault> checkDamaged(const std::function<void(const DamagedData&)>& damage) {
  // A new copy for each call keeps the damage of one case out of the next.
  DamagedData data;
  damage(data);
  load(data.folder());
  return checkMasterData();
}

TEST(MasterDataCheckTest, TheShippedDataIsSound) {
  load(kShipped);
  std::optional<DataFault> fault = checkMasterData();
  // The message is built only when the expectation fails, which is when there is a fault to
  // dereference.
  EXPECT_FALSE(fault) << fault->file << ": " << fault->fault;
}

TEST(MasterDataCheckTest, EachDamageIsNamedWithItsFileAndFirstFault) {
  struct Case {
    const char* what;
    std::function<void(const DamagedData&)> damage;
    const char* file;
    const char* fault;
  };
  const Case cases[] = {
      {"columns cut", [](const DamagedData& d) { d.keepColumns("area.dat", 10); }, "data/area.dat",
       "has no column \"play_gold\""},
      {"every cell emptied", [](const DamagedData& d) { d.emptyCells("area.dat"); }, "data/area.dat",
       "line 2: area_id \"\" is not AR and four digits"},
      {"an empty file", [](const DamagedData& d) { d.write("fish.dat", ""); }, "data/fish.dat",
       "is empty: no header row"},
      {"only blank lines", [](const DamagedData& d) { d.write("lang.dat", "\r\n\n\r\n"); }, "data/lang.dat",
       "is empty: no header row"},
      {"a header and no rows",
       [](const DamagedData& d) { d.writeLines("bonus.dat", {d.lines("bonus.dat")[0]}); }, "data/bonus.dat",
       "has no rows"},
      {"NaN", [](const DamagedData& d) { d.setCell("area.dat", 3, "point_x", "NaN"); }, "data/area.dat",
       "line 3: point_x holds \"NaN\", which is not a number"},
      {"a word for a number", [](const DamagedData& d) { d.setCell("item.dat", 5, "gold", "free"); },
       "data/item.dat", "line 5: gold holds \"free\", which is not a number"},
      {"a huge value", [](const DamagedData& d) { d.setCell("fish.dat", 4, "length", "1e300"); },
       "data/fish.dat", "line 4: length is 1e+300, past the game's range"},
      {"a value past any number",
       [](const DamagedData& d) { d.setCell("trip_cost.dat", 2, "gold", "1e999"); }, "data/trip_cost.dat",
       "line 2: gold is inf, past the game's range"},
      {"a duplicate id", [](const DamagedData& d) { d.appendCopyOf("fish.dat", 2); }, "data/fish.dat",
       "id \"FS0001\" again, as on line 2"},
      {"a duplicate text", [](const DamagedData& d) { d.appendCopyOf("lang.dat", 2); }, "data/lang.dat",
       "again"},
      {"a duplicate bonus day", [](const DamagedData& d) { d.appendCopyOf("bonus.dat", 2); },
       "data/bonus.dat", "day 1 again"},
      {"a malformed id", [](const DamagedData& d) { d.setCell("item.dat", 3, "id", "IT01"); },
       "data/item.dat", "line 3: id \"IT01\" is not IT and four digits"},
      {"a folder in the file's place",
       [](const DamagedData& d) {
         // The file has to go first, since a directory cannot be created under a name that a file
         // holds.
         fs::remove(d.file("store.dat"));
         fs::create_directory(d.file("store.dat"));
       },
       "data/store.dat", "is not a file"},
      {"a missing file", [](const DamagedData& d) { fs::remove(d.file("country.dat")); }, "data/country.dat",
       "is missing"},
      {"an area's fish unknown",
       [](const DamagedData& d) { d.setCell("area_fish.dat", 2, "fish_id", "FS9999"); }, "data/area_fish.dat",
       "line 2: fish_id \"FS9999\" is not in fish.dat"},
      {"a store's item unknown", [](const DamagedData& d) { d.setCell("store.dat", 4, "item_id", "IT9999"); },
       "data/store.dat", "line 4: item_id \"IT9999\" is not in item.dat"},
      // The damaged file is named, not the files that refer to it.
      {"an area's id spoilt", [](const DamagedData& d) { d.setCell("area.dat", 2, "area_id", "XX0001"); },
       "data/area.dat", "line 2: area_id \"XX0001\" is not AR and four digits"},
      // An empty first cell is no cell (the reader's rule), so the rest shift left.
      {"an area's id emptied", [](const DamagedData& d) { d.setCell("area.dat", 2, "area_id", ""); },
       "data/area.dat", "line 2: photo_y holds \"right\", which is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<DataFault> fault = checkDamaged(c.damage);
    // Ends the test when nothing was found, because the lines below dereference the fault.
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, c.file);
    // The expected text is only a part of the message, so a case can leave out what it does not
    // care about, such as which text is there "again".
    EXPECT_NE(fault->fault.find(c.fault), std::string::npos) << fault->fault;
  }
}

// What the files and their readers have always allowed stays sound.
TEST(MasterDataCheckTest, WhatTheFilesAllowStaysSound) {
  struct Case {
    const char* what;
    std::function<void(const DamagedData&)> damage;
  };
  const Case cases[] = {
      {"an emptied number, counted as 0",
       [](const DamagedData& d) { d.setCell("fish.dat", 3, "swim_speed", ""); }},
      {"a row short of its last columns",
       [](const DamagedData& d) {
         std::vector<std::string> lines = d.lines("item.dat");
         lines[2] = lines[2].substr(0, lines[2].find("\t", lines[2].find("\tIC") + 1));
         d.writeLines("item.dat", lines);
       }},
      {"CR LF endings and blank lines",
       [](const DamagedData& d) {
         std::string text;
         // Every line gets a CR LF and then an empty CR LF line, so the rows "a" and "b" become
         // "a\r\n\r\nb\r\n\r\n".
         for (const std::string& line : d.lines("area.dat")) text += line + "\r\n\r\n";
         d.write("area.dat", text);
       }},
      {"a text whose number is no number, dropped",
       [](const DamagedData& d) { d.setCell("lang.dat", 5, "id", "x"); }},
      {"a column nothing reads", [](const DamagedData& d) { d.keepColumns("fish.dat", 22); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<DataFault> fault = checkDamaged(c.damage);
    EXPECT_FALSE(fault) << fault->file << ": " << fault->fault;
  }
}

}  // namespace
}  // namespace game::data
