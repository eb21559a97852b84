#pragma once

#include "game/libs/db.h"

// The player's settings as loaded from the save.
namespace game::config {

struct Setting : db::Setting {
  double music_vol_c = 0;  // channel volume of the music, 0 to 1
};

inline Setting setting;

// Reads the settings row into `setting`. Call it again after writing a column.
void loadConfig();

}  // namespace game::config
