/*
 * Advances the fight by changing the play state in single steps, each answering with a small
 * result for the scene to show. powerTick moves pull and slack by the fish's direction, and
 * reelStep shortens the line; both can hand a full pull to wearLine and then let checkHealths
 * decide whether the cast is over. wearLine also stores the tension in line_str_per, which a later
 * powerTick reads to decide whether the fish can be hurt.
 */
#include "game/source/play/fight.h"

#include <algorithm>
#include <cmath>

#include "game/libs/data.h"
#include "game/libs/dev.h"
#include "game/libs/init.h"
#include "game/libs/utils.h"

namespace game::play {

namespace {

bool fishHooked(const PlayState& state) {
  return state.playFlags.isHit && state.hookedFish.has_value();
}

// The line is tested first, so a step that leaves both healths at 0 ends as Snapped.
Ending checkHealths(const PlayState& state) {
  if (state.line_vitality <= 0) return Ending::Snapped;
  if (state.fish_vitality <= 0 && fishHooked(state)) return Ending::GotAway;
  return Ending::None;
}

}  // namespace

const char* endingName(Ending ending) {
  switch (ending) {
    case Ending::Landed: return "landed";
    case Ending::Snapped: return "snapped";
    case Ending::GotAway: return "gotaway";
    case Ending::Empty: return "empty";
    case Ending::None: break;
  }
  return "";
}

double lineStrengthFor(const Equipment& equipment) {
  if (dev::lineStrength > 0) return dev::lineStrength;
  if (equipment.lineStrength > 0) return equipment.lineStrength;
  const std::string fallback(init::defaultItem[2].item_id);
  const data::Row* line = data::getItem(fallback);
  double strength = line ? line->number("strength").value_or(0) : 0;
  utils::log("line strength absent or 0; the fight uses " + fallback + "'s");
  // The last resort of 1 keeps the result above 0 when the default item has no row or no strength.
  return strength > 0 ? strength : 1;
}

long long ceilDiv(long long a, long long b) {
  long long q = a / b;
  // Integer division drops the fraction towards zero, so only a positive inexact quotient needs
  // the extra 1: 7 / 2 gives 3 and becomes 4, while -7 / 2 gives -3, already the ceiling.
  return (a % b != 0 && ((a > 0) == (b > 0))) ? q + 1 : q;
}

// Each share is rounded up by itself: swim_speed 120 and max_power 80 give 3 + 2 = 5.
int awayPull(const HookedFish& fish) {
  return static_cast<int>(ceilDiv(2LL * fish.swim_speed, 100) + ceilDiv(2LL * fish.max_power, 100));
}

WearResult wearLine(PlayState& state, const FightRules& rules) {
  WearResult result;
  if (state.line_vitality <= 0 || !state.hookedFish) return result;
  const HookedFish& fish = *state.hookedFish;
  result.ran = true;
  // max_fish_power x fish_power / 100 / strength x 100, with
  // max_fish_power = weight x 2.4 x (swim_speed + max_power) / 100, kept exact.
  const long long strength = std::max(1LL, std::llround(rules.lineStrength));
  // With weight 1000, swim_speed and max_power 100 each, fish_power 100 and strength 5000 this is
  // 480,000,000 / 5,000,000 = 96.
  state.line_str_per = static_cast<int>(ceilDiv(
      static_cast<long long>(fish.weight) * 24 * (fish.swim_speed + fish.max_power) * state.fish_power,
      1000 * strength));
  if (state.line_str_per >= 90) {
    result.vibrate = true;
    if (rules.tutorialDone) state.line_vitality -= static_cast<int>(ceilDiv(state.line_str_per, 200));
  } else if (state.line_str_per >= 85) {
    result.vibrate = true;
    if (rules.tutorialDone) state.line_vitality -= static_cast<int>(ceilDiv(3LL * state.line_str_per, 1000));
  }
  state.line_vitality = std::max(0, state.line_vitality);
  return result;
}

TickResult powerTick(PlayState& state, const FightRules& rules, int coin) {
  TickResult result;
  if (!state.hookedFish) return result;
  const HookedFish& fish = *state.hookedFish;
  PlayFlags& flags = state.playFlags;
  const int side = static_cast<int>(ceilDiv(fish.swim_speed, 200) + ceilDiv(fish.max_power, 100));
  switch (state.fishDirection) {
    case 1:
      state.fish_power += awayPull(fish);
      state.line_margin -= 1;
      break;
    case 2:
    case 4:
      if (coin == 1) {
        state.fish_power += side;
        state.line_margin -= 1;
      } else {
        state.fish_power -= side;
        if (rules.tutorialDone) state.line_margin += 1;
      }
      state.fish_position += state.fishDirection == 2 ? 1 : -1;
      break;
    case 3:
      state.fish_power -= static_cast<int>(ceilDiv(3LL * fish.swim_speed, 100) + ceilDiv(2LL * fish.max_power, 100));
      if (rules.tutorialDone) state.line_margin += 4;
      break;
    default:
      break;
  }
  state.fish_position = std::clamp(state.fish_position, -100, 100);
  state.line_margin = std::max(0, state.line_margin);

  // The damage uses the pull before it is capped below, and the tension left by an earlier
  // wearLine: pull 120 at tension 40 costs 10 x 60 x 120 / 10000 = 7.2, so 8 points.
  if (state.fish_power > 100) {
    if ((flags.isReel || flags.isRise) && state.line_str_per < 90) {
      result.hurt = true;
      if (rules.tutorialDone) {
        result.vibrateHurt = true;
        state.fish_vitality -=
            static_cast<int>(ceilDiv(10LL * (100 - state.line_str_per) * state.fish_power, 10000));
      }
      state.fish_vitality = std::max(0, state.fish_vitality);
    }
    state.fish_power = 100;
  }
  state.fish_power = std::max(0, state.fish_power);

  // The bend is judged before this tick's slack is taken off, so a margin of 1 falls to 0 now and
  // bends the rod on the next tick.
  if (state.line_margin <= 0) {
    result.bend = true;
  } else {
    state.line_margin -= 1;
  }

  if (flags.isRise) {
    result.leanIn = true;
    if (state.line_margin <= 0) state.fish_power += awayPull(fish);
    if (state.fish_power >= 100) {
      result.wear = wearLine(state, rules);
      result.ending = checkHealths(state);
    }
    state.riseStock = std::min(kRiseStockMax, state.riseStock + 20);
    // Stays set after the rod comes down, so the following ticks reach the branch below until the
    // stored slack has been paid out.
    flags.isRiseThuru = true;
  } else if (flags.isRiseThuru) {
    result.leanBack = true;
    if (state.riseStock > 0 && state.line_margin < kRiseStockMax) {
      state.line_margin += state.riseStock;
      state.riseStock = 0;
      flags.isRiseThuru = false;
      result.marginReleased = true;
    }
  }
  return result;
}

ReelResult reelStep(PlayState& state, const FightRules& rules) {
  ReelResult result;
  state.lineDistance -= rules.reelSpeed;
  if (fishHooked(state)) {
    // A margin of 1 still absorbs this step; the pull rises only from a step that starts without
    // slack.
    if (state.line_margin > 0) {
      state.line_margin = std::max(0, state.line_margin - 2);
    } else {
      state.fish_power += awayPull(*state.hookedFish);
    }
    if (state.fish_power >= 100 && state.line_margin <= 0) result.wear = wearLine(state, rules);
  }
  // Healths come before the distance, so a line that breaks on the last step is Snapped and not
  // Landed.
  result.ending = checkHealths(state);
  if (result.ending == Ending::None && state.lineDistance <= kLandedAt)
    result.ending = fishHooked(state) ? Ending::Landed : Ending::Empty;
  return result;
}

Ending failureEnding(const PlayState& state) {
  Ending ending = checkHealths(state);
  return ending == Ending::None ? Ending::Empty : ending;
}

void changeDirection(PlayState& state, int index) {
  if (state.directions.empty()) return;
  state.fishDirection = state.directions[static_cast<std::size_t>(index) % state.directions.size()];
  if (state.hookedFish) state.hookedFish->degree = (state.fishDirection - 1) * 90;
}

}  // namespace game::play
