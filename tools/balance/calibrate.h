#pragma once

#include <string>
#include <vector>

#include "game/libs/data.h"
#include "tools/balance/fight_sim.h"

// The simulator checked against the game itself: the game is run headless on
// a fresh profile per species and seed, with the tackle in its save, the
// species forced at every bite and `autoplay` casting; its log's cast lines
// are set beside the simulator's fights of the same species and tackle.
namespace game::balance {

struct CalibrationJob {
  std::string game;       // the game's program
  std::string work;       // a folder for the profiles and logs
  std::string area_id;    // where the species is fished
  const data::Row* fish = nullptr;
  Tackle tackle;
  std::vector<int> seeds;
  int casts = 30;
  bool reuse = false;  // a seed whose run is already in `work` is read, not played again
};

// What a set of casts came to, in the game or in the simulator.
struct PlayFigures {
  int fights = 0, landed = 0;
  double fightSeconds = 0;   // summed over the fights, in the scene's whole seconds
  double castMetres = 0;     // summed
  double secondsAround = 0;  // the casts' time besides the fights, summed (game only)
  int timedCasts = 0;

  double landRate() const { return fights ? static_cast<double>(landed) / fights : 0; }
  double meanFight() const { return fights ? fightSeconds / fights : 0; }
  double meanCast() const { return fights ? castMetres / fights : 0; }
  double meanAround() const { return timedCasts ? secondsAround / timedCasts : 0; }
};

// The cast lines of a game log ("cast ending=... cast=... seconds=...") and the
// `at` times of a recording's autoplay lines, one per cast, added up.
void addLog(const std::string& log, const std::string& recording, PlayFigures& figures);

// Plays the job's seeds in the game; an empty result's `fights` is 0 and the
// reason is logged.
PlayFigures playInGame(const CalibrationJob& job);

// The same species and tackle in the simulator, `fightsPerSeed` for each seed.
PlayFigures playInSimulator(const CalibrationJob& job, int fightsPerSeed);

// "" when land rates are within 3 points and mean fights within 10 %, else
// what differs.
std::string disagreement(const PlayFigures& game, const PlayFigures& simulated);

}  // namespace game::balance
