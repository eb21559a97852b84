#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "game/libs/utils.h"
#include "game/source/play/state.h"

// What a landed fish is worth and what a cast's end leaves in the save. Every
// function takes what it reads as arguments, so the fishing scene hands over
// its state at the moment the cast ends.
namespace game::play {

// A landed fish as the fight leaves it: the species' columns and this catch's
// figures after its size roll.
struct LandedFish {
  std::string fish_id;
  std::string name_jp;
  std::string name_en;
  std::string size;  // the species' class
  std::string rank;
  std::string size_now;  // this fish's class
  std::string size_now_text;
  int fishPer = 100;  // whole per cent of the species' full size
  int length = 0;     // mm
  int weight = 0;     // g
  int fish_vitality = 0;
  int fightSeconds = 0;
  Centimetres hitDistance = 0;
};

// The hooked fish as the scene holds it when it is landed.
LandedFish landedFish(const PlayState& state);

// The score, which is also the gold a landing earns. Worked in whole numbers
// so that a product such as 390 is not taken up to 391 by binary fractions.
std::int64_t calcScore(const LandedFish& fish);

// The badge name of a class ("cls_c" to "cls_ss"), with "p" after it when
// `plus`; empty for a code outside "xs" to "xl".
std::string classBadge(std::string_view cls_size, bool plus = false);
std::string classBadgePath(std::string_view badge);

// A fight time as the screens show it: at most 999, and then "or more".
struct FightTime {
  std::string number;
  std::string unit;  // text 40, or text 50 when capped
  bool capped = false;
};
FightTime fightTimeText(double seconds);

struct SuccessTexts {
  std::string name;
  std::string secondName;  // the English name under the Japanese one
  bool showSecondName = false;
  std::string size;
  std::string length;
  std::string weight;
  std::string health;
  FightTime time;
  float timeTitleScaleX = 0.8f;
  std::string score;
  std::string repeat;
};
// The success screen's texts in the player's language and units.
SuccessTexts successTexts(const LandedFish& fish, std::int64_t score, int repeat);

// The repeat count of the success screen: this catch's number among the
// trip's catches of its species. Read before the landing is recorded.
int repeatCount(std::string_view fish_id);

enum class TackleKind { Bait, Hook };

// Uses one piece of the equipped bait or hook. The last piece is deleted and
// the default one equipped; then the result is true (the empty-tackle notice
// is due). An item that never runs out, or that is no longer held, stays.
bool consumeTackle(TackleKind kind, std::string_view item_id);

// The tackle a lost fish costs, in one save write: a snapped line the bait
// and the hook, an escape the bait. True when something ran out.
bool useTackleAfterLoss(bool snapped, std::string_view bait_id, std::string_view hook_id);

struct TripPlace {
  std::string area_id;
  int month = 0;  // the trip's date, before this visit's calendar step
  int week = 0;
};

struct Landing {
  std::int64_t score = 0;
  int repeat = 1;
  std::int64_t goldBefore = 0;
  std::int64_t goldAfter = 0;  // as the save holds it after the write
  bool equipChanged = false;
  bool recorded = false;  // false when the save refused the write
};

// Records a landed fish in one save write: today's catches, the library,
// the score added to the gold, and the bait used. Reloads the profile, so
// later writes add to the new gold.
Landing recordLanding(const LandedFish& fish, const TripPlace& place, std::string_view bait_id);

}  // namespace game::play

namespace game::source::play {

// A landing in the scene's state: the records and the gold written in one
// save write, the catch counted, the score kept for the success screen and
// the empty-tackle notice made due when the last bait went.
game::play::Landing landCatch(game::play::PlayState& state, const std::string& area_id);

}  // namespace game::source::play

