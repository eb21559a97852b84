#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/libs/db.h"
#include "game/source/play/result.h"

// The texts and decisions of the footer's windows: today's catches and the
// hint window's switch.
namespace game::play {

// One row of today's catches as it is shown.
struct TodayRowTexts {
  std::string badge;  // without the plus form
  std::string count;
  std::string name;
  std::string sizeLabel;
  std::string length;
  std::string weight;
  FightTime time;
};
TodayRowTexts todayRowTexts(const db::TodayFish& row);

std::string thumbPath(std::string_view fish_id);
std::string thumbShadowPath(std::string_view fish_id);

// The scale that fits a thumbnail into 500 x 150 without enlarging it; none
// for a picture that has no size.
std::optional<float> thumbScale(float width, float height);

// The hint window's switch: only hints that are on can be switched off, so a
// second tap on a closing window changes nothing. True when it switched.
bool switchHintsOff();

// Whether the hint window may open: hints on and neither the advice window
// nor the empty-tackle notice showing.
bool mayShowHint(bool adviceShowing, bool noticeShowing);

}  // namespace game::play
