/*
 * Checks that loadConfig carries the saved settings into the shared setting and derives the music
 * channel volume.
 */
#include "game/libs/config.h"

#include <gtest/gtest.h>

#include "tests/game/libs/save_fixture.h"

namespace game::config {
namespace {

using ConfigTest = SaveTest;

TEST_F(ConfigTest, MusicChannelVolumeFollowsTheStep) {
  device.language = "en";
  db::load(device);
  // The volume is the step divided by 20, so 5 gives 0.25.
  const std::pair<int, double> cases[] = {{5, 0.25}, {20, 1}, {0, 0}, {10, 0.5}};
  for (const auto& [step, volume] : cases) {
    db::setSettingMusicVolume(step);
    loadConfig();
    EXPECT_EQ(setting.music_vol, step);
    EXPECT_DOUBLE_EQ(setting.music_vol_c, volume) << step;
  }
  EXPECT_EQ(setting.lang, "eng");
  EXPECT_EQ(setting.unitname, "in_lb");
}

}  // namespace
}  // namespace game::config
