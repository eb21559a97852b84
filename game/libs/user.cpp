/*
 * Copies the save's profile row into memory; without a row the previous profile stays.
 */
#include "game/libs/user.h"

#include "game/libs/dev.h"

namespace game::user {

void loadUdb() {
  std::optional<db::Udb> row = db::getUdb();
  if (!row) return;
  profile = *row;
  if (!dev::forceAreaID.empty()) profile.area_id = dev::forceAreaID;
}

}  // namespace game::user
