#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A new player's trips: each trip pays the area's fee, casts until the
// budget runs out (each bite drawn by the game's own lottery, each fight
// simulated), keeps the scores as gold, and flies on when the fare is there.
namespace game::balance {

struct TripFigures {
  int trip = 0;  // 1 for the first trip
  std::int64_t gold = 0, diamonds = 0;
  int areasReached = 1;
  std::string area_id;  // where the next trip goes
};

struct EconomyRun {
  std::vector<TripFigures> trips;
  int tripsToSecondArea = -1;  // -1: never within the run
};

// The new player's tackle, as ids for namedTackle.
std::string startingTackleIds();

EconomyRun runEconomy(int trips, int castsPerTrip, std::uint64_t seed);

}  // namespace game::balance
