#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// What the materials are made for: the areas, the species and which species
// live where, read from the game's master data (area.dat, fish.dat, area_fish.dat).
namespace materials {

struct Area {
  std::string id;
  std::string name_en;
  std::string country_id;
  std::vector<double> monthTemperatures;  // m01..m12, only the filled ones
};

struct Species {
  std::string id;
  std::string name_en;
  std::string size;  // "xs" .. "xl"
  double scale = 1;
  double head_width = 0;
  double other_width = 0;
  double mouth_x = 0;
  double mouth_y = 0;
  double length = 0;  // mm
  double height = 0;  // body depth in picture pixels; 0 when absent
  bool flat = false;  // flatfish and rays
};

struct Catalog {
  std::vector<Area> areas;
  std::vector<Species> species;
  std::map<std::string, std::vector<std::string>> speciesByArea;  // area id -> fish ids, file order

  const Area* findArea(const std::string& id) const;
  const Species* findSpecies(const std::string& id) const;
};

// Reads the three files below dataDir. Missing files and unusable rows are
// reported on log and left out.
Catalog loadCatalog(const std::filesystem::path& dataDir, std::ostream& log);

}  // namespace materials
