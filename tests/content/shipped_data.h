#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/libs/data.h"

// The data files as the game ships them, read by the game's own loader.
namespace content {

inline const std::filesystem::path kDataFolder = std::filesystem::path(KELPRA_SOURCE_DIR) / "data";

inline void loadShippedData() {
  static bool loaded = false;
  if (loaded) return;
  game::data::load(kDataFolder);
  loaded = true;
}

// A file read with every column as text, for checks the typed tables would hide
// (a numeric cell that does not convert is simply absent there).
inline game::data::Table rawFile(const std::string& name) {
  return game::data::readFile(kDataFolder / name, {});
}

inline double numberOr(const game::data::Row& row, const char* column, double fallback) {
  return row.number(column).value_or(fallback);
}

// "hit01".."hit12" or "m01".."m12".
inline std::string monthColumn(const char* prefix, int month) {
  return prefix + std::string(month < 10 ? "0" : "") + std::to_string(month);
}

inline const std::vector<std::string> kSizeClasses = {"xs", "s", "m", "l", "xl"};
inline const std::vector<std::string> kMainCategories = {"IC0001", "IC0002", "IC0003", "IC0004", "IC0005"};

}  // namespace content
