#pragma once

// One reset of the globals every scene shares, for the end of a game test.

#include "game/libs/db.h"
#include "game/libs/globals.h"

namespace kelpra_test {

inline void resetGameGlobals() {
  game::App = nullptr;
  game::Page = "main";
  game::Screen = {};
  game::DeviceType = {};
  game::Sound.clear();
  game::MusicChannel.clear();
  game::TimerArr.clear();
  game::TranArr.clear();
  game::chooseFonts({});
  game::exitGroup.reset();
  game::setTutorialID(0);
  game::setTutorialOpen(false);
  game::db::onRefusal(nullptr);
}

}  // namespace kelpra_test
