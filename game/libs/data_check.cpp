#include "game/libs/data_check.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/outside_text.h"
#include "game/libs/data.h"
#include "game/libs/format.h"

namespace game::data {

namespace {

// Far past any price, length, weight or position the game has; a number
// beyond it is damage, and would overflow the whole numbers it is turned into.
constexpr double kLargestNumber = 1e9;

std::string lineOf(const FileRead& read, std::size_t row) {
  return "line " + std::to_string(row < read.lines.size() ? read.lines[row] : 0);
}

// A cell as the fault names it: quoted, and cut short when long.
std::string inQuotes(std::string_view text) {
  return "\"" + engine::excerpt(text) + "\"";
}

bool hasColumn(const FileRead& read, std::string_view column) {
  return std::find(read.columns.begin(), read.columns.end(), column) != read.columns.end();
}

// Read, a header, every column the game reads, rows, and no text where a
// number goes.
std::string shapeFault(const FileColumns& columns, const FileRead& read, bool textIdsDropped) {
  if (!read.unreadable.empty()) return read.unreadable;
  if (read.columns.empty()) return "is empty: no header row";
  for (const auto* names : {&columns.texts, &columns.numbers})
    for (const std::string& name : *names)
      if (!hasColumn(read, name)) return "has no column " + inQuotes(name);
  if (read.lines.empty()) return "has no rows";
  // A text whose number is no number is dropped, as it always was.
  if (read.notANumber && !(textIdsDropped && read.notANumber->column == "id"))
    return "line " + std::to_string(read.notANumber->line) + ": " + read.notANumber->column + " holds " +
           inQuotes(read.notANumber->text) + ", which is not a number";
  return "";
}

std::string numbersFault(const FileColumns& columns, const FileRead& read, const Table& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const auto* names : {&columns.numbers, &columns.unread})
      for (const std::string& name : *names) {
        std::optional<double> value = rows[i].number(name);
        if (value && !(std::abs(*value) <= kLargestNumber))
          return lineOf(read, i) + ": " + name + " is " + utils::numberText(*value) +
                 ", past the game's range";
      }
  return "";
}

// An id of the form PREFIX + four digits ("FS0001"); with no prefix, any
// text that is not empty.
bool wellFormed(std::string_view id, std::string_view prefix) {
  if (prefix.empty()) return !id.empty();
  return id.size() == prefix.size() + 4 && id.starts_with(prefix) &&
         std::all_of(id.begin() + prefix.size(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Each row's `column` names a row of the file `targetFile` by its
// `targetColumn`; an empty cell is allowed where `optional`.
struct Reference {
  std::string_view column;
  const Table* target;
  std::string_view targetColumn;
  std::string_view targetFile;
  bool optional = false;
};

std::string referenceFault(const FileRead& read, const Table& rows, const Reference& reference) {
  std::unordered_set<std::string> known;
  for (const Row& row : *reference.target) known.insert(row.text(reference.targetColumn));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string id = rows[i].text(reference.column);
    if ((reference.optional && id.empty()) || known.contains(id)) continue;
    return lineOf(read, i) + ": " + std::string(reference.column) + " " + inQuotes(id) + " is not in " +
           std::string(reference.targetFile);
  }
  return "";
}

std::string idFormFault(const FileRead& read, const Table& rows, std::string_view column,
                        std::string_view prefix) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string id = rows[i].text(column);
    if (wellFormed(id, prefix)) continue;
    return lineOf(read, i) + ": " + std::string(column) + " " + inQuotes(id) +
           (prefix.empty() ? " is empty" : " is not " + std::string(prefix) + " and four digits");
  }
  return "";
}

// Rows that repeat the cells of `columns` (an id, or a pair of ids).
std::string repeatFault(const FileRead& read, const Table& rows,
                        const std::vector<std::string_view>& columns) {
  std::unordered_map<std::string, std::size_t> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string key, names, cells;
    for (std::string_view column : columns) {
      key += rows[i].text(column) + '\t';
      names += (names.empty() ? "" : " and ") + std::string(column);
      cells += (cells.empty() ? "" : " ") + inQuotes(rows[i].text(column));
    }
    auto [first, fresh] = seen.try_emplace(key, i);
    if (!fresh)
      return lineOf(read, i) + ": " + names + " " + cells + " again, as on " + lineOf(read, first->second);
  }
  return "";
}

std::string bonusDayFault(const FileRead& read, const Table& rows) {
  std::unordered_set<double> days;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::optional<double> day = rows[i].number("day");
    if (!day || *day < 1 || *day != std::floor(*day))
      return lineOf(read, i) + ": day is no whole number from 1";
    if (!days.insert(*day).second) return lineOf(read, i) + ": day " + utils::numberText(*day) + " again";
  }
  return "";
}

std::string textsFault(const FileRead& read, const Table&) {
  if (read.repeatedText)
    return "line " + std::to_string(read.repeatedText->line) + ": text " + read.repeatedText->text + " again";
  return Langs.empty() ? "has no text with a number" : "";
}

struct FileChecks {
  const Table* rows;
  // The columns that name a row once in the file, the id of the form
  // `idPrefix` + four digits when there is one.
  std::vector<std::string_view> unique;
  std::string_view idPrefix;
  std::vector<Reference> references;
  std::string (*special)(const FileRead&, const Table&) = nullptr;
};

std::string ownFault(const FileColumns& columns, const FileRead& read, const FileChecks& check) {
  std::string fault = shapeFault(columns, read, columns.file == "lang.dat");
  if (fault.empty()) fault = numbersFault(columns, read, *check.rows);
  if (fault.empty() && check.unique.size() == 1)
    fault = idFormFault(read, *check.rows, check.unique[0], check.idPrefix);
  if (fault.empty() && !check.unique.empty()) fault = repeatFault(read, *check.rows, check.unique);
  if (fault.empty() && check.special) fault = check.special(read, *check.rows);
  return fault;
}

}  // namespace

std::optional<DataFault> checkMasterData() {
  const Table store = loadStoreAll();
  const Table texts;  // the texts are kept by page, not as rows
  const Reference areaOf{"area_id", &Areas, "area_id", "area.dat"};
  const std::unordered_map<std::string, FileChecks> checks = {
      {"lang.dat", {&texts, {}, "", {}, textsFault}},
      {"fish.dat", {&Fishes, {"id"}, "FS", {}}},
      {"area_fish.dat",
       {&FishAreas, {"area_id", "fish_id"}, "", {areaOf, {"fish_id", &Fishes, "id", "fish.dat"}}}},
      {"item.dat",
       {&Items,
        {"id"},
        "IT",
        {{"category_id", &ItemCategory, "id", "item_category.dat"},
         {"parent_id", &Items, "id", "item.dat", true}}}},
      {"item_category.dat", {&ItemCategory, {"id"}, "IC", {}}},
      {"store.dat", {&store, {"area_id", "item_id"}, "", {areaOf, {"item_id", &Items, "id", "item.dat"}}}},
      {"country.dat", {&Countries, {"id"}, "", {}}},
      {"area.dat", {&Areas, {"area_id"}, "AR", {{"country_id", &Countries, "id", "country.dat"}}}},
      {"trip_cost.dat",
       {&TripCost,
        {"from_area_id", "to_area_id"},
        "",
        {{"from_area_id", &Areas, "area_id", "area.dat"}, {"to_area_id", &Areas, "area_id", "area.dat"}}}},
      {"miracle.dat", {&Miracles, {"id"}, "", {}}},
      {"bonus.dat", {&Bonus, {}, "", {}, bonusDayFault}},
  };

  // Each file alone first, so that a damaged file is named rather than the
  // files that refer to it.
  for (bool references : {false, true}) {
    for (const FileColumns& columns : masterFiles()) {
      const FileRead* read = readAtLoad(columns.file);
      if (!read) return DataFault{"data/" + columns.file, "was not read"};
      const FileChecks& check = checks.at(columns.file);
      std::string fault;
      if (!references) {
        fault = ownFault(columns, *read, check);
      } else {
        for (const Reference& reference : check.references)
          if (fault.empty()) fault = referenceFault(*read, *check.rows, reference);
      }
      if (!fault.empty()) return DataFault{"data/" + columns.file, fault};
    }
  }
  return std::nullopt;
}

}  // namespace game::data
