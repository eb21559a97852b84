/*
 * Copies the saved settings into `setting`; music step 5 becomes channel volume 0.25.
 */
#include "game/libs/config.h"

namespace game::config {

void loadConfig() {
  std::optional<db::Setting> row = db::getSetting();
  if (!row) return;
  static_cast<db::Setting&>(setting) = *row;
  setting.music_vol_c = setting.music_vol * 5 / 100.0;
}

}  // namespace game::config
