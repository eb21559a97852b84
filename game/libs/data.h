#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/random/random.h"

// The master data: tab-separated files with a header row, read once at start
// into read-only tables. A file that cannot be read leaves its table empty.
namespace game::data {

// One row of a data file. A cell of a numeric column holds a number; an empty or
// non-numeric cell there, and a column the row is too short for, is absent.
class Row {
 public:
  using Cell = std::variant<std::string, double>;

  // Cells set in the order of their column names are appended, which is how
  // the reader fills a row.
  void set(std::string column, Cell value);
  void reserve(std::size_t cells) { cells_.reserve(cells); }
  bool has(std::string_view column) const { return find(column) != nullptr; }
  // The text of a text cell; empty when absent or numeric.
  std::string text(std::string_view column) const;
  // The value of a numeric cell; none when absent or textual.
  std::optional<double> number(std::string_view column) const;

 private:
  const Cell* find(std::string_view column) const;

  // Ordered by column name: a row holds a few tens of cells, and a sorted
  // vector is read and filled without a node per cell.
  std::vector<std::pair<std::string, Cell>> cells_;
};

using Table = std::vector<Row>;

struct LangText {
  std::string lang_jp;
  std::string lang_en;
};
using LangTable = std::map<std::string, std::map<double, LangText>, std::less<>>;

inline LangTable Langs;
inline Table Fishes;
inline Table FishAreas;
inline Table Items;
inline Table ItemCategory;
inline Table Countries;
inline Table Areas;
inline Table TripCost;
inline Table Miracles;
inline Table Bonus;

// Reads every master file of the folder into the tables, in the order of the
// loaders below. The folder is kept for getStoreList.
void load(const std::filesystem::path& folder);

// The columns of a master file that the game reads, as their files name them;
// `unread` are numeric columns converted and read by nothing, which a file may
// leave out.
struct FileColumns {
  std::string file;  // "fish.dat"
  std::vector<std::string> texts;
  std::vector<std::string> numbers;
  std::vector<std::string> unread;
};
// Every master file, store.dat included, in the loaders' order.
const std::vector<FileColumns>& masterFiles();

// What reading a file found beside its rows, for the check at start.
struct FileRead {
  std::string unreadable;            // why the file could not be read; empty when it could
  std::vector<std::string> columns;  // the header's names; none when there was no header
  std::vector<int> lines;            // each row's line in the file, from 1
  // The first cell of a numeric column that held text other than a number.
  struct Cell {
    int line = 0;
    std::string column;
    std::string text;
  };
  std::optional<Cell> notANumber;
  // lang.dat: the first text whose page and number an earlier line took.
  std::optional<Cell> repeatedText;
};
// What the last load() found in the file; nothing for a file it did not read.
const FileRead* readAtLoad(std::string_view file);

// The text-to-number rule of the files: decimal with optional fraction and
// exponent, or hexadecimal beginning "0x", blanks around allowed.
std::optional<double> toNumber(std::string_view text);

// Reads one data file; `numbers` names its numeric columns. `read`, when
// given, takes what was found beside the rows.
Table readFile(const std::filesystem::path& path, const std::vector<std::string>& numbers,
               FileRead* read = nullptr);
// The same, from text already open.
Table readTable(std::istream& text, const std::vector<std::string>& numbers, FileRead* read = nullptr);

LangTable loadLangAll();
Table loadFishAll();
Table loadFishAreaAll();
Table loadItemAll();
Table loadItemCategory();
Table loadCountryAll();
Table loadAreaAll();
Table loadTripCost();
Table loadMiracleAll();
Table loadBonusAll();
// The store file's rows, read as getStoreList reads them at each request.
Table loadStoreAll();

// Lookups return the shared row itself, or nullptr when nothing matches.
const Row* getFish(std::string_view id);
std::vector<const Row*> getFishArea(std::string_view area_id);
const Row* getItem(std::string_view id);
const Row* getItemCategory(std::string_view id);
// Reads the store file anew: the known items on sale in the area, in file order.
std::vector<const Row*> getStoreList(std::string_view area_id);
const Row* getCountry(std::string_view id);
const Row* getArea(std::string_view area_id);
const Row* getTripCost(std::string_view from_area_id, std::string_view to_area_id);
const Row* getTodayBonus(double day);

// The miracle lottery: each event holds `per` of 1000 slots, the rest are empty.
const Row* getMiracle(engine::Random& random);

}  // namespace game::data
