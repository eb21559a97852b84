#include "master_data.h"

#include <fstream>

namespace artgen {
namespace {

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  while (true) {
    auto tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

}  // namespace

std::vector<Row> readTable(const std::string& path, std::vector<std::string>& problems) {
  std::ifstream in(path);
  if (!in) {
    problems.push_back("cannot read " + path + "; its pictures are not drawn");
    return {};
  }
  std::vector<Row> rows;
  std::vector<std::string> header;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() <= 1) continue;
    if (line.back() == '\r') line.pop_back();
    auto fields = splitTabs(line);
    if (header.empty()) {
      header = fields;
      continue;
    }
    Row row;
    for (std::size_t i = 0; i < fields.size() && i < header.size(); ++i) row[header[i]] = fields[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

MasterData readMasterData(const std::string& dataDir, std::vector<std::string>& problems) {
  auto table = [&](const char* name) { return readTable(dataDir + "/" + name, problems); };
  return MasterData{table("item.dat"), table("item_category.dat"), table("country.dat"), table("area.dat"),
                    table("miracle.dat")};
}

std::string field(const Row& row, const std::string& column) {
  auto it = row.find(column);
  return it == row.end() ? std::string() : it->second;
}

}  // namespace artgen
