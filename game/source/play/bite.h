#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "game/libs/data.h"
#include "game/source/play/state.h"

// Whether a fish comes to the line, which one, how it nibbles, and how big this
// one fish turns out at the hook-set.
namespace game::play {

// Out of 1001 draws (0 to 1000), those below this start a chance.
int biteThreshold(bool tutorialRunning, int hitBonus);

// One bite check's draw against the threshold: only a line longer than 5 m,
// with no chance already under way, can get a bite.
bool bites(int draw, int threshold, const PlayState& state);

// The hooked-fish record of a species row, before the catch-size roll.
HookedFish hookedFishFrom(const data::Row& species);

struct PickContext {
  int month = 0;  // the profile's month at the bite
  bool tutorialRunning = false;
  const std::vector<std::string>* forcedList = nullptr;  // forceFishID for this area, if any
};

// The species that comes to the line, or none. A forced list is taken in
// turn (state.forcedFishTurn moves on); else the tutorial fish; else the size
// lottery and the area's weights for the month. An id the fish table does
// not know counts as no fish.
std::optional<HookedFish> pickFish(PlayState& state, const PickContext& context, engine::Random& random);

// Whether any species of the area bites in this month, whatever the lottery draws.
bool anyFishBites(const std::vector<const data::Row*>& areaFish, int month);

enum class Nibble { None, Dip, Leaves };
// One nibble tick's draw (0 to 1000): 300 of 1001 dip the rod tip, 50 of 1001 the fish leaves.
Nibble nibbleOf(int draw);

// A figure of the species scaled to a fish of k per cent, halves up.
int scaled(int value, int k);

// The size of the fish at the hook-set: a record fish during a miracle flight
// (or when forced), else from the species' smallest share plus the size bonus.
void rollCatchSize(HookedFish& fish, bool recordFish, int bigBonus, engine::Random& random);

// The fish's turns: 1 (away) degree_n times, 2 (east), 3 (towards), 4 (west);
// a species without any weights turns every way alike.
std::vector<int> directionList(const HookedFish& fish);

}  // namespace game::play
