/*
 * Loads three tables into memory and looks areas and species up by id. loadCatalog runs readAreas
 * and readSpecies, then builds the lists of fish per area itself. All three fetch their rows
 * through tableOrNothing, so an unreadable file leaves its own part empty and the rest still
 * loads. The ids in speciesByArea are not checked against the loaded species, so findSpecies may
 * return null for a listed fish.
 */
#include "catalog.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "table.h"

namespace materials {

using tools::Row;

namespace {

// Accepts a cell when nothing but spaces or tabs follows the number: "12.5 " gives 12.5, while
// "12cm", an empty cell and an absent column give nullopt, so callers choose their own default.
std::optional<double> number(const Row& row, const std::string& column) {
  auto it = row.find(column);
  if (it == row.end()) return std::nullopt;
  const char* text = it->second.c_str();
  char* end = nullptr;
  double value = std::strtod(text, &end);
  if (end == text) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return std::nullopt;
  return value;
}

std::vector<Row> tableOrNothing(const std::filesystem::path& file, std::ostream& log) {
  auto rows = tools::readTable(file);
  if (!rows) {
    log << "materials: cannot read " << file.string() << "\n";
    return {};
  }
  return *rows;
}

std::vector<Area> readAreas(const std::filesystem::path& dataDir, std::ostream& log) {
  std::vector<Area> areas;
  for (const Row& row : tableOrNothing(dataDir / "area.dat", log)) {
    Area area{
        tools::field(row, "area_id"), tools::field(row, "name_en"), tools::field(row, "country_id"), {}};
    if (area.id.empty()) continue;
    for (int month = 1; month <= 12; ++month) {
      std::string column = (month < 10 ? "m0" : "m") + std::to_string(month);
      // Blank months leave no placeholder, so an index is not a month: with just m01 and m03
      // filled, index 1 holds March.
      if (auto t = number(row, column)) area.monthTemperatures.push_back(*t);
    }
    areas.push_back(area);
  }
  return areas;
}

std::vector<Species> readSpecies(const std::filesystem::path& dataDir, std::ostream& log) {
  std::vector<Species> species;
  for (const Row& row : tableOrNothing(dataDir / "fish.dat", log)) {
    Species fish;
    fish.id = tools::field(row, "id");
    if (fish.id.empty()) continue;
    fish.name_en = tools::field(row, "name_en");
    fish.size = tools::field(row, "size");
    fish.scale = number(row, "scale").value_or(1);
    fish.mouth_x = number(row, "mouth_x").value_or(0);
    fish.mouth_y = number(row, "mouth_y").value_or(0);
    fish.length = number(row, "length").value_or(0);
    fish.height = number(row, "height").value_or(0);
    fish.flat = number(row, "flat").value_or(0) == 1;
    auto head = number(row, "head_width");
    auto other = number(row, "other_width");
    // The fish's whole length is computed from these two widths, so they get no default as the
    // other numbers do.
    if (!head || !other || *head < 8 || *other < 4) {
      log << "materials: fish " << fish.id << " has no usable head_width/other_width; not drawn\n";
      continue;
    }
    fish.head_width = *head;
    fish.other_width = *other;
    species.push_back(fish);
  }
  return species;
}

}  // namespace

// The result points into the areas vector, so it must not be kept once that vector grows or the
// catalog is gone.
const Area* Catalog::findArea(const std::string& id) const {
  for (const Area& area : areas)
    if (area.id == id) return &area;
  return nullptr;
}

const Species* Catalog::findSpecies(const std::string& id) const {
  for (const Species& fish : species)
    if (fish.id == id) return &fish;
  return nullptr;
}

Catalog loadCatalog(const std::filesystem::path& dataDir, std::ostream& log) {
  Catalog catalog;
  catalog.areas = readAreas(dataDir, log);
  catalog.species = readSpecies(dataDir, log);
  for (const Row& row : tableOrNothing(dataDir / "area_fish.dat", log)) {
    std::string area = tools::field(row, "area_id");
    std::string fish = tools::field(row, "fish_id");
    if (area.empty() || fish.empty()) continue;
    std::vector<std::string>& list = catalog.speciesByArea[area];
    // Searching the list before adding drops repeated rows and keeps the file order, which a set
    // would lose.
    if (std::find(list.begin(), list.end(), fish) == list.end()) list.push_back(fish);
  }
  return catalog;
}

}  // namespace materials
