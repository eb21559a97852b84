#pragma once

#include <optional>
#include <string>

// The master data checked once at start, before anything is played on it.
// Each file is held to the columns the game reads: the file is there and has
// a header and rows, every column read is present, a numeric cell holds a
// finite number of the game's range or nothing, ids have their form and come
// once, and the references between files resolve (an area's fish, a store's
// items, an item's category, an area's country, a fare's areas). Absent
// numbers stay allowed: the game counts them as 0 where it reads them.
namespace game::data {

struct DataFault {
  std::string file;   // "data/area.dat"
  std::string fault;  // "line 4: area_id \"AR01\" is not AR and four digits"
};

// The first fault of the data the last load() read, in the loaders' order of
// the files (the store's file after the items' categories); nothing when all
// is sound. Reads the store's file, which load() leaves to each request.
std::optional<DataFault> checkMasterData();

}  // namespace game::data
