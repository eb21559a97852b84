#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/libs/data.h"
#include "tools/balance/fight_sim.h"

// A new player's trips: each trip pays the area's fee, casts until the day's
// limit of landed fish or the player goes home (each bite drawn by the game's own lottery, each fight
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

// A trip's way from home to the water (the fee window, the loading screen)
// and back, in seconds of play.
inline constexpr double kSecondsToTheWater = 30;

// How a player fishes a trip: where the casts land, and how many casts
// before going home (0: until the day's limit of landed fish).
struct TripPlan {
  CastDistances distances;
  int casts = 0;
};

struct TripTake {
  std::int64_t gold = 0;
  int fights = 0, landed = 0, snapped = 0;
  double seconds = 0;
};

struct TripFigures {
  int trip = 0;  // 1 for the first trip
  double minutes = 0;  // of play since the first trip began, at its end
  std::int64_t gold = 0, diamonds = 0;
  int areasReached = 1;
  std::string area_id;  // where the next trip goes
  std::string tackle;   // the equipped items after the trip's shopping
};

struct Arrival {
  std::string area_id;
  int trip = 0;  // the trip after which the player flew there
  double minutes = 0;
};

struct EconomyRun {
  std::vector<TripFigures> trips;
  std::vector<Arrival> arrivals;  // past the first area
  int tripsToSecondArea = -1;  // -1: never within the run
  std::string stalledAt;       // the area whose fee could not be paid, if any
};

// The new player's tackle, as ids for namedTackle.
std::string startingTackleIds();

EconomyRun runEconomy(int trips, const TripPlan& plan, std::uint64_t seed);

// One trip's casts in the area in this month.
TripTake fishTrip(const std::string& area_id, int month, const TripPlan& plan, Kit& kit, engine::Random& random);

// The area's store's mid-priced item of each main category (the dearer of
// the two middle ones), the starting item where the store sells none.
Kit midPricedKit(const std::string& area_id);

}  // namespace game::balance
