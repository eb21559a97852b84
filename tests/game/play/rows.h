#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "game/libs/data.h"

namespace game::play::testing {

// A master-data row from (column, value) pairs; a value that reads as a number
// is stored as one, as the loader does.
inline data::Row row(std::initializer_list<std::pair<const char*, std::string>> cells) {
  data::Row r;
  for (const auto& [column, value] : cells) {
    if (auto n = data::toNumber(value)) {
      r.set(column, *n);
    } else {
      r.set(column, value);
    }
  }
  return r;
}

// An item of a category suited to the given size classes ("s m").
inline data::Row item(const std::string& id, const std::string& category, const std::string& classes) {
  data::Row r = row({{"id", id}, {"category_id", category}});
  for (const char* c : {"xs", "s", "m", "l", "xl"}) {
    bool on = (" " + classes + " ").find(std::string(" ") + c + " ") != std::string::npos;
    r.set(c, on ? 1.0 : 0.0);
  }
  return r;
}

}  // namespace game::play::testing
