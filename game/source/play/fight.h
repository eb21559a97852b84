#pragma once

#include "game/source/play/state.h"

// The tug of war after the hook-set, in four numbers: the fish's pull, the
// slack, the line's health and the fish's health. These steps change the
// state and report what the scene must show; they draw nothing themselves.
namespace game::play {

// How a cast ended, as the log and the result screen name it.
enum class Ending { None, Landed, Snapped, GotAway, Empty };
const char* endingName(Ending ending);

// What the rules of the fight need besides the state.
struct FightRules {
  double lineStrength = 0;  // g, never 0 (see lineStrengthFor)
  Centimetres reelSpeed = 0;
  bool tutorialDone = true;
};

// The line strength the fight uses: the developer switch when set, else the
// equipped line's, else (absent or 0, logged) the default line's.
double lineStrengthFor(const Equipment& equipment);

// Whole-number ceiling of a / b for b > 0.
long long ceilDiv(long long a, long long b);

// The pull a fish swimming away adds in one tick (also reeling or raising the rod with no slack).
int awayPull(const HookedFish& fish);

struct WearResult {
  bool ran = false;
  bool vibrate = false;  // tension at 85 % or more
};
// One line-wear step; no wear below 85 % of the line's strength.
WearResult wearLine(PlayState& state, const FightRules& rules);

struct TickResult {
  bool hurt = false;       // the fish lost health (or would have, in the tutorial): the red flash
  bool vibrateHurt = false;
  bool bend = false;       // no slack: the rod bends under the pull; else it straightens
  bool leanIn = false;     // the rod is raised
  bool leanBack = false;   // the raised rod came down
  bool marginReleased = false;
  WearResult wear;
  Ending ending = Ending::None;
};
// One power tick; `coin` is the draw of 1 or 2 that decides a sideways turn.
TickResult powerTick(PlayState& state, const FightRules& rules, int coin);

struct ReelResult {
  WearResult wear;
  Ending ending = Ending::None;
};
// One step of the reel: line comes in, slack goes first, then the pull rises.
ReelResult reelStep(PlayState& state, const FightRules& rules);

// The ending of an end of a cast that was not a landing.
Ending failureEnding(const PlayState& state);

// A new direction from the list for the draw (an index into state.directions).
void changeDirection(PlayState& state, int index);

}  // namespace game::play
