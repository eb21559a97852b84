#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "game/libs/data.h"
#include "game/source/play/fight.h"
#include "game/source/play/state.h"

// Fights without drawing, frame by frame on the scene's own clock: the
// direction, power and electric-reel timers of the fishing scene run on the
// engine's timer manager, and autoplay's player moves the reel or the rod
// once a frame (a hand reel winds a step each frame it is turned, an
// electric one every 50 ms while held). Casts go out through the scene's
// cast timers for autoplay's hold times, or at a chosen distance.
namespace game::balance {

struct FightOutcome {
  game::play::Ending ending = game::play::Ending::None;  // None: still fighting after an hour
  double seconds = 0;
  int fightSeconds = 0;    // the whole seconds the scene counts and the log shows
  std::int64_t score = 0;  // 0 unless landed
  int draws = 0;           // random draws made: the catch size, each turn and each tick
  double endClockMs = 0;   // the scene's clock when it ended
};

// Where and when a fight begins.
struct FightStart {
  game::play::Centimetres hitDistance = 0;
  bool recordSize = false;  // hooked while a flight crosses the sky: full-size
  double clockMs = 0;       // the scene's clock at the hook-set
};

// What the tackle gives a fight besides the fish.
struct FightSetup {
  game::play::FightRules rules;
  bool electricReel = false;
  bool holdReel = false;  // a player who winds the whole fight whatever the tension shows, in autoplay's place
};

// One fight of a species, its size rolled first. Its draws come from `random`
// in the order the scene makes them, so a random source scripted with a
// traced fight's draws plays that fight again.
FightOutcome simulateFight(const game::play::HookedFish& species, const FightSetup& setup, const FightStart& start,
                           engine::Random& random);

// Seconds of play a cast takes besides its fight: holding the cast, the line
// landing, the wait for a bite and the nibbles (on average the first
// kSecondsToTheHook), then the winding in and, after a landing, the success
// screen. Measured in headless autoplay over 7,500 casts of the calibration
// (from one autoplay line to the next, less the fight).
inline constexpr double kSecondsToTheHook = 9.7;
inline constexpr double kSecondsAroundALanding = 17.6;
inline constexpr double kSecondsAroundALoss = 11.2;
// A cast's seconds besides its fight, on average, at this land rate.
inline double secondsAroundAFight(double landRate) {
  return landRate * kSecondsAroundALanding + (1 - landRate) * kSecondsAroundALoss;
}

// The scene's clock at a trip's first cast, as the calibration's runs make it.
inline constexpr double kFirstCastMs = 3000;

// The sky over the water. Each cast makes the scene's ten draws of the sky
// lottery (none while a flight is crossing); a fish hooked while one is
// crossing is full-size. Flight times are those the scene gives each kind.
class Sky {
 public:
  // A cast made at `castSeconds` of play whose fish is hooked at `hookSeconds`:
  // true when that fish is full-size.
  bool cast(double castSeconds, double hookSeconds, engine::Random& random);

 private:
  double clearAt_ = 0;
};

// Casts one after another as a headless trip plays them: the wait for the
// bite, the sky over the water, the fight and the time after it, on the
// game's clock. That clock adds a sixtieth of a second frame by frame, and the
// rounding of the sum decides on which frame a timer or a reaction time that
// ends exactly on a frame falls, which changes fights; so each fight is
// played at the clock time it has in a trip.
class Trip {
 public:
  // A cast whose fish is hooked `hitDistance` out: its fight.
  FightOutcome fight(const game::play::HookedFish& species, const FightSetup& setup,
                     game::play::Centimetres hitDistance, engine::Random& random);
  // A bite of a size no fish of the area has now: the wait goes on.
  void emptyCast();
  double secondsPlayed() const { return (clockMs_ - kFirstCastMs) / 1000; }

 private:
  void pass(double ms);

  double clockMs_ = kFirstCastMs;
  Sky sky_;
};

// The line out when the finger leaves the throw button `holdMs` after
// pressing it, as the scene's cast timers run it a frame at a time.
game::play::Centimetres castDistanceForHold(double holdMs);

// The shortest hold, in whole milliseconds, that casts `distance` (on the
// cast's steps from 5.5 to 20 m).
int holdForDistance(game::play::Centimetres distance);

// Where casts land: autoplay's hold times through the cast timers, or evenly
// over a range of distances in the cast's 25 cm steps.
struct CastDistances {
  game::play::Centimetres low = 0, high = 0;  // both 0: autoplay's casts
  game::play::Centimetres draw(engine::Random& random) const;
  std::string name() const;
};

// "6-10" or "12.5" (metres) as distances; false for anything else.
bool parseDistances(const std::string& text, CastDistances& distances);

// The items a player fishes with, one per main category (rod, bait, line, reel, hook).
struct Tackle {
  std::string name;
  std::vector<const data::Row*> items;
};

// The items' ids joined by "+", as tackle names show them.
std::string idsOf(const std::vector<const data::Row*>& items);

// The fight rules and reel the tackle's line and reel give.
FightSetup setupFor(const Tackle& tackle);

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
  double mean_fight_seconds = 0;  // in the scene's whole seconds, as the game's log counts them
};

// How the fights are played besides the tackle.
struct PlayStyle {
  bool tutorialDone = true;  // false: the tutorial's rules
  CastDistances distances;
  bool holdReel = false;  // see FightSetup
};

// `fights` seeded fights of one species with the tackle.
SpeciesFigures measureSpecies(const data::Row& species, const Tackle& tackle, int fights, std::uint64_t seed,
                              const PlayStyle& style = {});

}  // namespace game::balance
