#pragma once

#include "game/libs/db.h"

// The player's profile as loaded from the save.
namespace game::user {

inline db::Udb profile;

// Reads the profile row into `profile`; a forced area (dev::forceAreaID) shows
// instead of the stored one. Call it again after writing a profile column.
void loadUdb();

}  // namespace game::user
