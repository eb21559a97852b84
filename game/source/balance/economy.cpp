/*
 * Simulates a player's gold from trip to trip with the starting tackle. runEconomy keeps the purse
 * and the current area, fishTrip plays one trip's casts and returns the summed scores, and
 * nextArea names the following destination. One seeded generator runs through the whole
 * simulation, so the order of draws shapes the result.
 */
#include "game/source/balance/economy.h"

#include "engine/random/random.h"
#include "game/libs/data.h"
#include "game/libs/init.h"
#include "game/source/balance/fight_sim.h"
#include "game/source/play/bite.h"
#include "game/source/play/gear.h"

namespace game::balance {

namespace gp = game::play;

namespace {

// The areas in file order; a player flies from one to the next.
std::string nextArea(const std::string& area_id) {
  // The bound i + 1 leaves the last area without a successor and holds for an empty table, where
  // size() - 1 would wrap around.
  for (size_t i = 0; i + 1 < data::Areas.size(); ++i) {
    if (data::Areas[i].text("area_id") == area_id) return data::Areas[i + 1].text("area_id");
  }
  return "";
}

std::int64_t gold(const data::Row* row) {
  return row ? static_cast<std::int64_t>(row->number("gold").value_or(0)) : 0;
}

// The gold one trip's casts earn in the area in this month.
std::int64_t fishTrip(const std::string& area_id, int month, int casts, const Tackle& tackle, engine::Random& random) {
  gp::PlayState state;
  state.areaFish = data::getFishArea(area_id);
  state.equipment.sizeLottery = gp::buildSizeLottery(tackle.items);
  const gp::FightRules rules = rulesFor(tackle);
  std::int64_t earned = 0;
  for (int cast = 0; cast < casts; ++cast) {
    const std::optional<gp::HookedFish> fish = gp::pickFish(state, {.month = month}, random);
    // A cast without a fish earns nothing but is still used up.
    if (!fish) continue;
    earned += simulateFight(*fish, rules, random.range(550, 2000), random).score;
  }
  return earned;
}

}  // namespace

std::string startingTackleIds() {
  std::string ids;
  for (const auto& item : init::defaultItem) ids += std::string(item.item_id) + ",";
  return ids;
}

EconomyRun runEconomy(int trips, int castsPerTrip, std::uint64_t seed) {
  engine::Random random(seed);
  EconomyRun run;
  std::string area = data::Areas.empty() ? "" : data::Areas.front().text("area_id");
  const Tackle tackle = namedTackle(startingTackleIds());
  TripFigures now{.gold = 0, .diamonds = 0, .areasReached = 1, .area_id = area};
  for (int trip = 1; trip <= trips && !area.empty(); ++trip) {
    const data::Row* place = data::getArea(area);
    const std::int64_t fee = place ? static_cast<std::int64_t>(place->number("play_gold").value_or(0)) : 0;
    // A purse below the fee ends the run, so it may hold fewer trips than asked for.
    if (now.gold < fee) break;
    now.gold -= fee;
    // The month cycles: trip 12 gives 11 % 12 + 1 = 12, trip 13 gives 1.
    now.gold += fishTrip(area, (trip - 1) % 12 + 1, castsPerTrip, tackle, random);
    const std::string next = nextArea(area);
    const data::Row* fare = next.empty() ? nullptr : data::getTripCost(area, next);
    // No fare row means no flight, as in the last area.
    if (fare && now.gold >= gold(fare)) {
      now.gold -= gold(fare);
      area = next;
      ++now.areasReached;
      if (run.tripsToSecondArea < 0) run.tripsToSecondArea = trip;
    }
    now.trip = trip;
    now.area_id = area;
    run.trips.push_back(now);
  }
  return run;
}

}  // namespace game::balance
