#pragma once

#include <string>
#include <vector>

#include "table.h"

namespace artgen {

using Row = tools::Row;

// The rows of the master data that name pictures of their own.
struct MasterData {
  std::vector<Row> items;
  std::vector<Row> itemCategories;
  std::vector<Row> countries;
  std::vector<Row> areas;
  std::vector<Row> miracles;
};

// Reads the tables below dataDir. A file that cannot be read gives no rows
// and a line in `problems`.
MasterData readMasterData(const std::string& dataDir, std::vector<std::string>& problems);

}  // namespace artgen
