#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "game/libs/data.h"
#include "game/source/play/fight.h"
#include "game/source/play/state.h"

// Fights without drawing: the fishing scene's rules on its own clock
// (direction changes, power ticks, one frame of the player's reel or rod
// every 16.7 ms) against autoplay's player, and what a landing scores.
namespace game::balance {

struct FightOutcome {
  game::play::Ending ending = game::play::Ending::None;  // None: still fighting after an hour
  double seconds = 0;
  std::int64_t score = 0;  // 0 unless landed
};

// One fight of a species hooked `hitDistance` out, its size rolled first.
FightOutcome simulateFight(const game::play::HookedFish& species, const game::play::FightRules& rules,
                           game::play::Centimetres hitDistance, engine::Random& random);

// The items a player fishes with, one per main category (rod, bait, line, reel, hook).
struct Tackle {
  std::string name;
  std::vector<const data::Row*> items;
};

// The items' ids joined by "+", as tackle names show them.
std::string idsOf(const std::vector<const data::Row*>& items);

// The fight rules the tackle's line and reel give.
game::play::FightRules rulesFor(const Tackle& tackle);

// The first item of each main category whose size flags include the class;
// a category with none is left out.
Tackle suitedTackle(const std::string& sizeClass);

// Tackle badly wrong for a large fish: the starting set with the weakest line
// and the first hook for "xs" fish only in place of its own.
Tackle mismatchedTackle();

// Items named by id, comma-separated; unknown ids are passed over (and logged).
Tackle namedTackle(const std::string& ids);

struct SpeciesFigures {
  std::string fish_id;
  std::string tackle;
  int fights = 0;
  double land_rate = 0, snap_rate = 0, escape_rate = 0;
  double mean_seconds = 0, p90_seconds = 0, mean_score = 0;
};

// `fights` seeded fights of one species with the tackle, hooked 5.5 to 20 m
// out; in the tutorial's rules when `tutorialDone` is false.
SpeciesFigures measureSpecies(const data::Row& species, const Tackle& tackle, int fights, std::uint64_t seed,
                              bool tutorialDone = true);

}  // namespace game::balance
