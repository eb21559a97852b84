/*
 * Formats numbers, cuts text into fields, grades a fraction into a size and logs JSON as an
 * indented tree. The double form of number_format goes through numberText, so commas are placed in
 * the printed digits, and split runs chomp before it cuts.
 */
#include "game/libs/format.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace game::utils {

std::string numberText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14g", value);
  return buffer;
}

double round(double value) {
  // Halves go up, also below zero: 2.5 gives 3, but -2.5 gives -2 where std::round gives -3.
  return std::floor(value + 0.5);
}

std::string number_format(std::string_view value) {
  std::string text(value);
  std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  // Each pass puts a comma before the last three digits of the leading run, which shortens that
  // run for the next: 1234567, 1234,567, 1,234,567. Decimals stay ungrouped.
  for (;;) {
    std::size_t end = start;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end - start <= 3) return text;
    text.insert(end - 3, 1, ',');
  }
}

std::string number_format(double value) {
  return number_format(numberText(value));
}

std::string chomp(std::string_view text) {
  auto removeEnding = [&text](std::string_view ending) {
    if (text.ends_with(ending)) text.remove_suffix(ending.size());
  };
  // The order matters: "\r\n" loses its "\n" here and its "\r" in the third step.
  removeEnding("\n");
  removeEnding("\n\r");
  removeEnding("\r");
  removeEnding("\n");
  return std::string(text);
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::string line = chomp(text);
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t at = line.find(separator); at != std::string::npos; at = line.find(separator, start)) {
    // Only empty fields at the ends are dropped: ",a,,b," gives "a", "" and "b".
    if (!(start == 0 && at == 0)) fields.push_back(line.substr(start, at - start));
    start = at + 1;
  }
  if (start < line.size()) fields.push_back(line.substr(start));
  return fields;
}

FishSize getFishSize(double fraction) {
  // The bounds are strict, so exactly 0.9 is still "l".
  if (fraction > 0.9) return {"xl", "X-Large"};
  if (fraction > 0.7) return {"l", "Large"};
  if (fraction > 0.4) return {"m", "Medium"};
  return {"s", "Small"};
}

namespace {

std::string valueText(const nlohmann::json& value) {
  // dump() would put quotes around a string.
  return value.is_string() ? value.get<std::string>() : value.dump();
}

void printEntries(const nlohmann::json& table, int depth) {
  std::string indent(2 * depth, ' ');
  auto printEntry = [&](const std::string& key, const nlohmann::json& value) {
    if (value.is_structured()) {
      log(indent + "[" + key + "] = {");
      printEntries(value, depth + 1);
      log(indent + "}");
    } else {
      log(indent + "[" + key + "] = " + valueText(value));
    }
  };
  if (table.is_array()) {
    // Array entries are numbered from 1 in the log.
    for (std::size_t i = 0; i < table.size(); ++i) printEntry(std::to_string(i + 1), table[i]);
  } else if (table.is_object()) {
    for (const auto& [key, value] : table.items()) printEntry(key, value);
  }
}

}  // namespace

void printTable(const nlohmann::json& table, std::string_view title, int depth) {
  if (!title.empty()) log(title);
  printEntries(table, depth);
}

}  // namespace game::utils
