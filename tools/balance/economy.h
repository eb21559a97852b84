#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/libs/data.h"
#include "tools/balance/fight_sim.h"

// A new player's trips: each trip pays the area's fee, casts until the
// budget runs out (each bite drawn by the game's own lottery, each fight
// simulated with the tackle the player holds, bait and hooks used up as in
// play), keeps the scores as gold, buys in the area's store what the tackle
// advice asks for, and flies on when the fare and the next fee are there.
namespace game::balance {

// What the player holds: the equipped item of each main category and the
// units of every item owned.
struct Kit {
  std::vector<const data::Row*> equipped;
  std::map<std::string, int, std::less<>> held;

  const data::Row* inCategory(const std::string& category_id) const;
  // Adds the item's pack and equips it in place of its category's item.
  void take(const data::Row& item);
  Tackle tackle() const;
};

Kit startingKit();

// The store's items the tackle advice has the player buy with `gold` while
// `keep` stays for the next fee, in buying order: for each of rod, bait and
// hook the advice finds unsuited to the line, the cheapest item on sale that
// suits it; once all three suit, the store's next stronger line and what the
// advice then asks for to go with it. An item without a gold price is not
// bought with gold.
std::vector<const data::Row*> advisedPurchases(const Kit& kit, const std::vector<const data::Row*>& store,
                                               std::int64_t gold, std::int64_t keep);

struct TripFigures {
  int trip = 0;  // 1 for the first trip
  std::int64_t gold = 0, diamonds = 0;
  int areasReached = 1;
  std::string area_id;  // where the next trip goes
  std::string tackle;   // the equipped items after the trip's shopping
};

struct EconomyRun {
  std::vector<TripFigures> trips;
  int tripsToSecondArea = -1;  // -1: never within the run
  std::string stalledAt;       // the area whose fee could not be paid, if any
};

// The new player's tackle, as ids for namedTackle.
std::string startingTackleIds();

EconomyRun runEconomy(int trips, int castsPerTrip, std::uint64_t seed);

}  // namespace game::balance
