#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

// The text helpers that need nothing of the game: the data and save modules
// use them, so they must not reach the settings or the screen. They keep the
// utils names, by which the scenes know them.
namespace game::utils {

// Numbers in display form: at most 14 significant digits, no trailing zeros.
std::string numberText(double value);

// Rounds half up, as every game value is rounded.
double round(double value);

// Puts a comma before every group of three digits of the leading whole part.
std::string number_format(std::string_view value);
std::string number_format(double value);

// Removes one trailing line ending (LF, LF CR, CR, LF, each once, in that order).
std::string chomp(std::string_view text);

// Splits a data line at a one-character separator. A leading separator gives no
// empty first field and a trailing one no empty last field; empty fields
// between two separators stay.
std::vector<std::string> split(std::string_view text, char separator);

struct FishSize {
  std::string size;
  std::string size_text;
};
// The size class of a hooked fish from its size fraction (0 to 1).
FishSize getFishSize(double fraction);

// Writes a table to the debug log, one "[key] = value" line per entry and
// nested tables between "{" and "}" two spaces deeper.
void printTable(const nlohmann::json& table, std::string_view title = "", int depth = 1);

// Writes a line to the debug log, the engine's and the game's one log.
using engine::log;

}  // namespace game::utils
