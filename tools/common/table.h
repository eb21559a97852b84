#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The master-data tables as the tools read them: tab-separated, the first
// line the column names.
namespace tools {

// One row of a table, keyed by the header's column names.
using Row = std::map<std::string, std::string>;

// The rows of a table file, split as the game splits them. Lines of one byte
// or less (blank, or a lone CR) are skipped, a trailing CR is dropped and so is
// a UTF-8 byte-order mark before the header; a row with fewer fields than the
// header leaves the last columns out. A file that cannot be opened gives
// nothing; the caller says what that means for it.
std::optional<std::vector<Row>> readTable(const std::filesystem::path& file);

// The value of a column, or "" when the row does not have it.
std::string field(const Row& row, const std::string& column);

}  // namespace tools
