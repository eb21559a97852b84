/*
 * Reads the tab-separated master files into shared tables and answers lookups on them. load() sets
 * the folder, then each file passes through readData(), readFile() and readTable(), which sorts
 * the header's columns by name and turns each later line into a Row. What was found along the way
 * is kept per file and handed out by readAtLoad(). The lookups return pointers into the shared
 * tables, so a pointer holds only until load() replaces its table.
 */
#include "game/libs/data.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "game/libs/format.h"

namespace game::data {

namespace {

// Set by load() and needed afterwards too, because getStoreList() opens its file again on each
// call.
std::filesystem::path dataFolder;
std::map<std::string, FileRead, std::less<>> readsAtLoad;

// "hit01".."hit12" and the like.
std::vector<std::string> monthColumns(const std::string& prefix) {
  std::vector<std::string> columns;
  for (int month = 1; month <= 12; ++month)
    columns.push_back(prefix + (month < 10 ? "0" : "") + std::to_string(month));
  return columns;
}

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The name must be one that masterFiles() lists, since the search result is used directly.
const FileColumns& columnsOf(std::string_view file) {
  const std::vector<FileColumns>& files = masterFiles();
  return *std::find_if(files.begin(), files.end(),
                       [&](const FileColumns& each) { return each.file == file; });
}

// A master file by its columns; what was found beside the rows is kept for
// the check at start.
Table readData(std::string_view file) {
  const FileColumns& columns = columnsOf(file);
  // A map entry keeps its address while others are added, so this reference stays good during the
  // read. Clearing it first keeps the findings of an earlier load out of this one.
  FileRead& read = readsAtLoad[columns.file];
  read = {};
  // The unread columns are parsed as numbers as well, so a malformed value in one of them is also
  // noted.
  return readFile(dataFolder / columns.file, joined(columns.numbers, columns.unread), &read);
}

template <typename Match>
const Row* findRow(const Table& table, Match match) {
  auto row = std::find_if(table.begin(), table.end(), match);
  return row == table.end() ? nullptr : &*row;
}

const Row* findById(const Table& table, std::string_view column, std::string_view id) {
  // text() gives "" for an absent column, so without has() an empty id would match rows that lack
  // the column.
  return findRow(table, [&](const Row& row) { return row.has(column) && row.text(column) == id; });
}

bool columnBefore(const std::pair<std::string, Row::Cell>& cell, std::string_view column) {
  return cell.first < column;
}

}  // namespace

// Keeps the cells sorted by column name with one cell per name, which the binary search in find()
// depends on. Setting an existing name replaces its value.
void Row::set(std::string column, Cell value) {
  // Columns that arrive in name order are appended without a search; readRow() sets them in that
  // order. A repeat of the last name is not less than itself, so it falls through to the
  // replacement below.
  if (cells_.empty() || cells_.back().first < column) {
    cells_.emplace_back(std::move(column), std::move(value));
    return;
  }
  auto at = std::lower_bound(cells_.begin(), cells_.end(), column, columnBefore);
  if (at != cells_.end() && at->first == column) {
    at->second = std::move(value);
  } else {
    cells_.emplace(at, std::move(column), std::move(value));
  }
}

// The pointer goes stale at the next set(), which may move the cells.
const Row::Cell* Row::find(std::string_view column) const {
  auto at = std::lower_bound(cells_.begin(), cells_.end(), column, columnBefore);
  return at != cells_.end() && at->first == column ? &at->second : nullptr;
}

// Gives "" both for an absent column and for one holding a number; nothing is converted.
std::string Row::text(std::string_view column) const {
  const Cell* cell = find(column);
  const std::string* value = cell ? std::get_if<std::string>(cell) : nullptr;
  return value ? *value : "";
}

// Empty both for an absent column and for one holding text, even text such as "12". A column must
// be named as numeric when the file is read for this to find a value.
std::optional<double> Row::number(std::string_view column) const {
  const Cell* cell = find(column);
  const double* value = cell ? std::get_if<double>(cell) : nullptr;
  return value ? std::optional<double>(*value) : std::nullopt;
}

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexDigit(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

// Whether the text (sign already taken off) is digits with an optional point
// and an optional exponent: "12", "1.", "1.5", ".5", "2e3", "2.5E-1".
bool isDecimal(std::string_view text) {
  std::size_t whole = skipDigits(text, 0);
  std::size_t end = whole;
  std::size_t fraction = 0;
  if (end < text.size() && text[end] == '.') {
    end = skipDigits(text, whole + 1);
    fraction = end - whole - 1;
  }
  // At least one digit must stand beside the point, so "." and "" fail while "1." and ".5" pass.
  // For "2.5E-1", whole is 1, end is 3 and fraction is 1; the exponent's digits then start at 5
  // and end at 6, the text's size.
  if (whole == 0 && fraction == 0) return false;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    end = skipDigits(text, exponent);
    // An exponent mark needs digits after it, so "2e" and "2e+" are refused.
    if (end == exponent) return false;
  }
  // Anything left over refuses the whole text: "12a" is not read as 12.
  return end == text.size();
}

std::optional<double> hexadecimal(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  // Summed as a double, so a long run of digits loses precision instead of overflowing an integer.
  // "1F" gives 1 * 16 + 15 = 31.
  double magnitude = 0;
  for (char c : digits) {
    int digit = hexDigit(c);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * 16 + digit;
  }
  return magnitude;
}

}  // namespace

// Trims white space, takes off one sign, then reads hexadecimal after "0x" or else a decimal: "
// -0x1F " gives -31. The shape is checked before strtod runs, so words strtod would accept, such
// as "inf" and "nan", give no value, and neither does a second sign as in "--5".
std::optional<double> toNumber(std::string_view text) {
  // isspace() is undefined for negative values, which a plain char can hold for bytes above 127,
  // hence the cast.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::optional<double> magnitude = hexadecimal(text.substr(2));
    if (!magnitude) return std::nullopt;
    return negative ? -*magnitude : *magnitude;
  }
  if (!isDecimal(text)) return std::nullopt;
  // strtod, unlike from_chars, gives infinity for an exponent out of range.
  double magnitude = std::strtod(std::string(text).c_str(), nullptr);
  return negative ? -magnitude : magnitude;
}

// The one list of files and their columns: text columns first, then numbers, then those only
// checked. readData() takes the column types from here, so a number column missing from the list
// would be read as text and number() would find nothing. Built on the first call and kept for the
// whole run.
const std::vector<FileColumns>& masterFiles() {
  static const std::vector<FileColumns> files = {
      {"lang.dat", {"page", "lang_jp", "lang_en"}, {"id"}, {}},
      {"fish.dat",
       {"id", "name_jp", "name_en", "size", "rank"},
       {"scale", "head_width", "other_width", "mouth_x", "mouth_y", "hit_per", "vitality", "length", "weight",
        "size_s", "max_power", "swim_speed", "responce_speed", "degree_n", "degree_e", "degree_w",
        "degree_s"},
       {"anime", "height", "flat", "rotate"}},
      {"area_fish.dat", {"area_id", "fish_id"}, joined({"secret"}, monthColumns("hit")), {}},
      {"item.dat",
       {"id", "category_id", "name_jp", "name_en", "desc1_jp", "desc1_en", "desc2_jp", "desc2_en",
        "parent_id"},
       {"is_nodel", "is_duplicate", "is_equip", "num", "gold", "diamond", "xs", "s", "m", "l", "xl",
        "strength", "speed", "reel_offset", "reel_auto", "hitper", "bigper", "miraclenum"},
       {"shallow", "medium", "deep"}},
      {"item_category.dat", {"id", "name_jp", "name_en"}, {}, {}},
      {"store.dat", {"area_id", "item_id"}, {}, {}},
      {"country.dat", {"id", "name_jp", "name_en"}, {}, {}},
      {"area.dat",
       {"area_id", "country_id", "name_jp", "name_en", "align"},
       joined({"point_x", "point_y", "photo_x", "photo_y", "default_x", "play_gold", "play_diamond"},
              monthColumns("m")),
       {}},
      {"trip_cost.dat", {"from_area_id", "to_area_id"}, {"gold", "diamond"}, {}},
      {"miracle.dat", {"id", "type"}, {"per"}, {}},
      {"bonus.dat", {}, {"day", "gold", "diamond"}, {}},
  };
  return files;
}

// Null when the file has not been read through readData(). The result points at the live entry,
// which the next read of that file overwrites.
const FileRead* readAtLoad(std::string_view file) {
  auto found = readsAtLoad.find(file);
  return found == readsAtLoad.end() ? nullptr : &found->second;
}

// A file that cannot be read gives an empty table and a log line, not an exception. The reason
// also goes to the caller's record when one is passed; read may be null.
Table readFile(const std::filesystem::path& path, const std::vector<std::string>& numbers, FileRead* read) {
  std::error_code error;
  std::string unreadable;
  if (!std::filesystem::exists(path, error)) {
    unreadable = "is missing";
  } else if (!std::filesystem::is_regular_file(path, error)) {
    // Tested separately because on some systems a folder can be opened as a stream and fails only
    // when read.
    unreadable = "is not a file";
  }
  std::ifstream file;
  if (unreadable.empty()) {
    file.open(path, std::ios::binary);
    if (!file) unreadable = "cannot be opened";
  }
  if (!unreadable.empty()) {
    utils::log("master data " + path.string() + " " + unreadable + "; its table is empty");
    if (read) read->unreadable = unreadable;
    return {};
  }
  return readTable(file, numbers, read);
}

namespace {

// A column of a file's header: its place in the line and whether it holds
// numbers.
struct Column {
  std::string name;
  std::size_t field;
  bool numeric;
};

// The header's columns in the order a row keeps its cells, by name. Of two
// columns of one name the later one is set last, so it counts.
std::vector<Column> readHeader(std::vector<std::string> names, const std::vector<std::string>& numbers) {
  std::vector<Column> columns;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Looked up before the next line moves the name away.
    bool numeric = std::find(numbers.begin(), numbers.end(), names[i]) != numbers.end();
    columns.push_back({std::move(names[i]), i, numeric});
  }
  // The stable sort keeps columns of one name in file order, which is what lets the later one be
  // set last. The name order also lets Row::set() append.
  std::stable_sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.name < b.name; });
  return columns;
}

bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

Row readRow(const std::vector<Column>& header, const std::vector<std::string>& fields, int line,
            FileRead* read) {
  Row row;
  row.reserve(header.size());
  for (const Column& column : header) {
    // A line shorter than the header leaves its last columns without cells, so has() is false for
    // them.
    if (column.field >= fields.size()) continue;
    const std::string& field = fields[column.field];
    if (!column.numeric) {
      row.set(column.name, field);
    } else if (std::optional<double> value = toNumber(field)) {
      row.set(column.name, *value);
    } else if (read && !read->notANumber && !isBlank(field)) {
      read->notANumber = FileRead::Cell{line, column.name, field};
    }
  }
  return row;
}

}  // namespace

// The first line that is not blank is the header and each later one a row. lines[i] in the record
// is the source line of rows[i], a pairing loadLangAll() relies on.
Table readTable(std::istream& text, const std::vector<std::string>& numbers, FileRead* read) {
  Table rows;
  std::optional<std::vector<Column>> header;
  // Editors on Windows put a byte-order mark before the header; left in, it
  // would rename the first column and every lookup by id would miss.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  int lineNumber = 0;
  for (std::string line; std::getline(text, line);) {
    // Blank lines are counted before they are skipped, so recorded numbers match the line numbers
    // an editor shows.
    if (++lineNumber == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    if (line.size() <= 1) continue;  // blank lines and lone carriage returns
    std::vector<std::string> fields = utils::split(line, '\t');
    if (!header) {
      // Copied here because the next line moves the fields into the header.
      if (read) read->columns = fields;
      header = readHeader(std::move(fields), numbers);
      continue;
    }
    rows.push_back(readRow(*header, fields, lineNumber, read));
    if (read) read->lines.push_back(lineNumber);
  }
  // The normal end of a file sets eof and fail but not bad, so this marks only a true read error.
  // The rows read until then are still returned.
  if (read && text.bad()) read->unreadable = "cannot be read to its end";
  return rows;
}

LangTable loadLangAll() {
  LangTable langs;
  const Table rows = readData("lang.dat");
  // The entry readData() has just filled, so it must be fetched after that call for its lines to
  // match these rows.
  FileRead& read = readsAtLoad["lang.dat"];
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    std::optional<double> id = row.number("id");
    if (!id) continue;
    auto [text, filed] =
        langs[row.text("page")].try_emplace(*id, LangText{row.text("lang_jp"), row.text("lang_en")});
    if (filed) continue;
    // The later line counts, as it always has.
    text->second = {row.text("lang_jp"), row.text("lang_en")};
    if (!read.repeatedText)
      read.repeatedText =
          FileRead::Cell{read.lines[i], "id", row.text("page") + " " + utils::numberText(*id)};
  }
  return langs;
}

Table loadFishAll() {
  return readData("fish.dat");
}

Table loadFishAreaAll() {
  return readData("area_fish.dat");
}

Table loadItemAll() {
  return readData("item.dat");
}

Table loadItemCategory() {
  return readData("item_category.dat");
}

Table loadCountryAll() {
  return readData("country.dat");
}

Table loadAreaAll() {
  return readData("area.dat");
}

Table loadTripCost() {
  return readData("trip_cost.dat");
}

Table loadMiracleAll() {
  return readData("miracle.dat");
}

Table loadBonusAll() {
  return readData("bonus.dat");
}

Table loadStoreAll() {
  return readData("store.dat");
}

// The folder must be set first, as each loader builds its path from it. Calling this again
// replaces the tables and makes row pointers taken earlier invalid.
void load(const std::filesystem::path& folder) {
  dataFolder = folder;
  Langs = loadLangAll();
  Fishes = loadFishAll();
  FishAreas = loadFishAreaAll();
  Items = loadItemAll();
  ItemCategory = loadItemCategory();
  Countries = loadCountryAll();
  Areas = loadAreaAll();
  TripCost = loadTripCost();
  Miracles = loadMiracleAll();
  Bonus = loadBonusAll();
}

const Row* getFish(std::string_view id) {
  return findById(Fishes, "id", id);
}

std::vector<const Row*> getFishArea(std::string_view area_id) {
  std::vector<const Row*> rows;
  for (const Row& row : FishAreas) {
    if (row.has("area_id") && row.text("area_id") == area_id) rows.push_back(&row);
  }
  return rows;
}

const Row* getItem(std::string_view id) {
  return findById(Items, "id", id);
}

const Row* getItemCategory(std::string_view id) {
  return findById(ItemCategory, "id", id);
}

// Reads store.dat afresh on each call, all columns as text. Those rows vanish after the loop, but
// the returned pointers lead into Items and outlive it. An item id that Items does not know is
// left out.
std::vector<const Row*> getStoreList(std::string_view area_id) {
  std::vector<const Row*> items;
  for (const Row& row : readFile(dataFolder / "store.dat", {})) {
    if (!row.has("area_id") || row.text("area_id") != area_id) continue;
    if (const Row* item = getItem(row.text("item_id"))) items.push_back(item);
  }
  return items;
}

const Row* getCountry(std::string_view id) {
  return findById(Countries, "id", id);
}

const Row* getArea(std::string_view area_id) {
  return findById(Areas, "area_id", area_id);
}

// The direction matters: a row from one area to another does not answer for the way back.
const Row* getTripCost(std::string_view from_area_id, std::string_view to_area_id) {
  return findRow(TripCost, [&](const Row& row) {
    return row.has("from_area_id") && row.text("from_area_id") == from_area_id && row.has("to_area_id") &&
           row.text("to_area_id") == to_area_id;
  });
}

const Row* getTodayBonus(double day) {
  // A row without a day holds an empty optional, which equals no number and so is passed over.
  return findRow(Bonus, [day](const Row& row) { return row.number("day") == day; });
}

// Draws from 1000 slots, where each row fills as many as its "per" and the rest mean no miracle.
// With shares of 50 and 30, a draw of 60 reads index 59 and gives the second row, while 81 or more
// gives null.
const Row* getMiracle(engine::Random& random) {
  constexpr int slots = 1000;
  std::vector<std::string> lottery;
  for (const Row& row : Miracles) {
    // The share is cut to a whole number, so 0.5 fills no slot, and a row without "per" counts as
    // 0. Once the slots are full, later rows get none.
    int share = static_cast<int>(row.number("per").value_or(0));
    for (int i = 0; i < share && static_cast<int>(lottery.size()) < slots; ++i)
      lottery.push_back(row.text("id"));
  }
  // Pads with empty strings up to 1000, so each index the draw can give exists.
  lottery.resize(slots);
  const std::string& slot = lottery[random.range(1, slots) - 1];
  if (slot.empty()) return nullptr;
  return findById(Miracles, "id", slot);
}

}  // namespace game::data
