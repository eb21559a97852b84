#pragma once

#include <map>
#include <string>
#include <vector>

namespace artgen {

// One row of a tab-separated data file, keyed by the header's column names.
using Row = std::map<std::string, std::string>;

// The rows of the master data that name pictures of their own.
struct MasterData {
  std::vector<Row> items;
  std::vector<Row> itemCategories;
  std::vector<Row> countries;
  std::vector<Row> areas;
  std::vector<Row> miracles;
};

// Reads a data file: the first line of more than one byte is the header,
// the later ones are rows; a trailing CR is dropped. A file that cannot be
// opened gives no rows and a line in `problems`.
std::vector<Row> readTable(const std::string& path, std::vector<std::string>& problems);

MasterData readMasterData(const std::string& dataDir, std::vector<std::string>& problems);

// The value of a column, or "" when the row does not have it.
std::string field(const Row& row, const std::string& column);

}  // namespace artgen
