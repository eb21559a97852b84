#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/libs/data.h"
#include "tools/balance/fight_sim.h"

// The simulator checked against the game itself: the game is run headless on
// a fresh profile per species and seed, with the tackle in its save, the
// species forced at every bite, `autoplay` casting and the fight trace on;
// its log's fights are set beside the simulator's. Each traced fight is
// played again in the simulator from the same clock with the same draws,
// which gives the same fight when the simulator plays as the scene does.
namespace game::balance {

// How autoplay fights: watching the tension, or holding the reel throughout.
enum class Style { Watch, Hold };

struct CalibrationJob {
  std::string game;       // the game's program
  std::string work;       // a folder for the profiles and logs
  std::string label;      // names the job's folders in `work`
  std::string area_id;    // where the species is fished
  std::vector<const data::Row*> fish;  // hooked in turn, one at each bite
  Tackle tackle;
  Style style = Style::Watch;
  int casts = 30;
  int castHoldMs = 0;  // autoplay's hold of the throw button for every cast; 0: its own
  bool reuse = false;  // a seed whose run is already in `work` is read, not played again
};

// One hooked fish of the game, as its log tells it.
struct GameFight {
  std::string fish_id;
  game::play::Ending ending = game::play::Ending::None;
  std::int64_t score = 0;
  game::play::Centimetres cast = 0, hit = 0;
  int seconds = 0;          // the scene's whole seconds
  double clockMs = 0;       // the clock at the hook-set (traced fights)
  std::vector<int> draws;   // the fight's draws in order; empty when not traced
};

// A game's runs: its fights, and the casts' time besides the fights.
struct GameRuns {
  std::vector<GameFight> fights;
  double secondsAround = 0;
  int timedCasts = 0;
  double playSeconds = 0;  // from the first cast to the end of the last
};

// The fight and cast lines of a game log ("fight at=... draws=..." before a
// "cast ending=... cast=... hit=... seconds=..."; empty casts are left out)
// and the `at` times of a recording's autoplay lines, one per cast.
void addLog(const std::string& log, const std::string& recording, GameRuns& runs);

// One seed of the job in the game; false (and the reason logged) when it fails.
bool playSeed(const CalibrationJob& job, int seed, GameRuns& runs);

// The traced fight played again in the simulator with the tackle.
FightOutcome replay(const GameFight& fight, const FightSetup& setup);

// The replay is the same fight: the same ending after the same seconds and draws.
bool sameFight(const GameFight& fight, const FightOutcome& replayed);

// What a set of fights came to.
struct PlayFigures {
  int fights = 0, landed = 0;
  double fightSeconds = 0;  // summed over the fights, in the scene's whole seconds
  double fightSquares = 0;  // the fights' seconds squared, summed
  double castMetres = 0;    // summed
  double score = 0;         // summed
  double playSeconds = 0;   // the time the casts took, fights and all

  void add(game::play::Ending ending, int seconds, game::play::Centimetres cast);
  void add(const PlayFigures& more);
  double landRate() const { return fights ? static_cast<double>(landed) / fights : 0; }
  double meanFight() const { return fights ? fightSeconds / fights : 0; }
  double meanCast() const { return fights ? castMetres / fights : 0; }
  double scorePerMinute() const { return playSeconds > 0 ? 60 * score / playSeconds : 0; }
  // The standard errors of the land rate and the mean fight as estimates
  // from this many fights.
  double landError() const;
  double fightError() const;
};

PlayFigures figuresOf(const GameRuns& runs);

// The same species, tackle, casts and style in the simulator on its own
// draws: `fights` for each of the seeds 1 to `seeds`.
PlayFigures playInSimulator(const CalibrationJob& job, int seeds, int fights);

// The tolerances: land rates within 3 points, mean fights within 10 %.
inline constexpr double kLandTolerance = 0.03, kFightTolerance = 0.10;

// "" when the figures of the same fights played twice are within the
// tolerances, else what differs.
std::string disagreement(const PlayFigures& game, const PlayFigures& replayed);

// For figures of different fights, which carry sampling error: what is
// outside the tolerances ("" when nothing), and whether it is outside them
// by more than twice the standard error of the difference, so that
// sampling alone does not explain it.
struct SampledVerdict {
  std::string outside;
  bool beyondSampling = false;
};
SampledVerdict sampledDisagreement(const PlayFigures& game, const PlayFigures& simulated);

}  // namespace game::balance
