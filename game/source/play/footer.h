#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/source/play/result.h"

// The texts and decisions of the footer's windows: the tackle advice, today's
// catches and the hint window's switch.
namespace game::source::play {

// The size classes a line of this strength (g) suits, smallest first.
std::vector<std::string> lineSizeSet(double strength);

enum class Fit { Suits, TooLarge, TooSmall };

// Whether an item (its xs to xl flags) suits the line's classes, and if not
// which way it is off: the sums of the class numbers (xs 1 to xl 5) decide.
Fit fitToLine(const data::Row& item, const std::vector<std::string>& lineSet);

struct TackleAdvice {
  std::string sizeList;
  std::string line1;
  std::string line2;
  std::string line3;
  bool allSuit = false;  // the short window, without the icon
};

// The advice on the equipped rod, bait and hook against the line, in the
// player's language. A missing item counts as suiting.
TackleAdvice tackleAdvice(const data::Row* rod, const data::Row* bait, const data::Row* hook,
                          double lineStrength);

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

}  // namespace game::source::play
