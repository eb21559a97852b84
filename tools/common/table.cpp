#include "table.h"

#include <fstream>
#include <string_view>

namespace tools {
namespace {

// A leading or trailing tab gives no empty field; empty fields between two
// tabs stay.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (start <= line.size()) {
    size_t tab = line.find('\t', start);
    if (tab == std::string::npos) tab = line.size();
    bool edge = (start == 0 && tab == 0) || tab == line.size();
    if (!(edge && tab == start)) fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  return fields;
}

}  // namespace

std::optional<std::vector<Row>> readTable(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<Row> rows;
  std::vector<std::string> columns;
  // Editors on Windows put a byte-order mark before the header; left in, it
  // would rename the first column. The game skips it the same way.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  bool firstLine = true;
  for (std::string line; std::getline(in, line); firstLine = false) {
    if (firstLine && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    if (line.size() <= 1) continue;
    if (line.back() == '\r') line.pop_back();
    std::vector<std::string> fields = splitFields(line);
    if (columns.empty()) {
      columns = fields;
      continue;
    }
    Row row;
    for (size_t i = 0; i < fields.size() && i < columns.size(); ++i) row[columns[i]] = fields[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string field(const Row& row, const std::string& column) {
  auto it = row.find(column);
  return it == row.end() ? std::string() : it->second;
}

}  // namespace tools
