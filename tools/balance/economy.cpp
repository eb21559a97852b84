/*
 * Plays a run of trips on the master data, carrying gold, kit and place from one trip to the next.
 * runEconomy is the loop: it pays the fee, lets fishTrip fight and use up bait and hooks in the
 * same Kit, buys what advisedPurchases lists, then flies on if the gold allows. advisedPurchases
 * is a plan only: it works on its own copy of the gold, and the caller subtracts the prices and
 * calls Kit::take. One random stream serves the whole run, so an added draw anywhere shifts every
 * later result.
 */
#include "tools/balance/economy.h"

#include <algorithm>
#include <optional>

#include "engine/random/random.h"
#include "game/libs/init.h"
#include "game/source/play/bite.h"
#include "game/source/play/gear.h"

namespace game::balance {

namespace gp = game::play;

namespace {

// The areas in file order; a player flies from one to the next.
std::string nextArea(const std::string& area_id) {
  // The bound i + 1 leaves out the last area, which has no next one, and holds for an empty list
  // too; both give "", as does an unknown id.
  for (size_t i = 0; i + 1 < data::Areas.size(); ++i) {
    if (data::Areas[i].text("area_id") == area_id) return data::Areas[i + 1].text("area_id");
  }
  return "";
}

// A null row and a missing column both come out as 0, the same as a true price of 0, so code that
// must know whether an item is on sale asks number("gold") itself.
std::int64_t goldOf(const data::Row* row, const char* column = "gold") {
  return row ? static_cast<std::int64_t>(row->number(column).value_or(0)) : 0;
}

std::int64_t feeOf(const std::string& area_id) {
  return goldOf(data::getArea(area_id), "play_gold");
}

std::vector<std::string> lineSetOf(const data::Row* line) {
  return gp::lineSizeSet(line ? line->number("strength").value_or(0) : 0);
}

const data::Row* startingItem(const std::string& category_id) {
  for (const init::StartingItem& starter : init::defaultItem) {
    if (starter.category_id == category_id) return data::getItem(starter.item_id);
  }
  return nullptr;
}

// One bait goes with every fight and one hook with every snapped line; the
// last one gone, the category falls back to its starting item, as in play.
void useUp(Kit& kit, const std::string& category_id) {
  const data::Row* item = kit.inCategory(category_id);
  // An item marked is_nodel is never counted down.
  if (item == nullptr || item->number("is_nodel").value_or(0) == 1) return;
  const std::string id = item->text("id");
  // With 3 units held, the first two uses leave 2 and 1 and return here; the third reaches 0,
  // drops the entry and equips the starting item with a fresh pack.
  if (--kit.held[id] > 0) return;
  kit.held.erase(id);
  if (const data::Row* starter = startingItem(category_id)) kit.take(*starter);
}

}  // namespace

// Until the day's limit of landed fish, or `casts` casts when that is above 0.
TripTake fishTrip(const std::string& area_id, int month, const TripPlan& plan, Kit& kit, engine::Random& random) {
  gp::PlayState state;
  state.areaFish = data::getFishArea(area_id);
  TripTake take;
  Trip trip;
  // Empty casts count towards plan.casts but not towards the landed limit. With plan.casts at 0
  // only the limit ends the loop.
  for (int cast = 0; take.landed < init::defaultFishPerDay && (plan.casts <= 0 || cast < plan.casts); ++cast) {
    const Tackle tackle = kit.tackle();
    // Rebuilt at every cast because useUp may have swapped the bait or hook after the fight
    // before.
    state.equipment.sizeLottery = gp::buildSizeLottery(tackle.items);
    const std::optional<gp::HookedFish> fish = gp::pickFish(state, {.month = month}, random);
    if (!fish) {
      // An empty cast takes time on the trip's clock but costs no bait and no hook.
      trip.emptyCast();
      continue;
    }
    const FightOutcome outcome = trip.fight(*fish, setupFor(tackle), plan.distances.draw(random), random);
    take.gold += outcome.score;
    ++take.fights;
    take.landed += outcome.ending == gp::Ending::Landed;
    take.snapped += outcome.ending == gp::Ending::Snapped;
    useUp(kit, "IC0002");
    if (outcome.ending == gp::Ending::Snapped) useUp(kit, "IC0005");
  }
  // The trip's clock covers the casts alone, so the way to the water is added once here.
  take.seconds = kSecondsToTheWater + trip.secondsPlayed();
  return take;
}

// Builds on the starting kit, so a category in which the store has no gold-priced item keeps its
// starter.
Kit midPricedKit(const std::string& area_id) {
  Kit kit = startingKit();
  const std::vector<const data::Row*> store = data::getStoreList(area_id);
  for (const char* category : {"IC0001", "IC0002", "IC0003", "IC0004", "IC0005"}) {
    std::vector<const data::Row*> onSale;
    for (const data::Row* item : store) {
      if (item->text("category_id") == category && item->number("gold")) onSale.push_back(item);
    }
    if (onSale.empty()) continue;
    // Sorted by rising price, index size / 2 is the middle: of 10, 20, 30 it takes 20, of 10, 20,
    // 30, 40 it takes 30.
    std::sort(onSale.begin(), onSale.end(), [](const data::Row* a, const data::Row* b) { return goldOf(a) < goldOf(b); });
    kit.take(*onSale[onSale.size() / 2]);
  }
  return kit;
}

namespace {

// The store's line that is next stronger than the one held, if any.
const data::Row* nextLine(const data::Row* line, const std::vector<const data::Row*>& store) {
  // No line counts as strength 0. With 5 held and a store of 3, 8 and 6, the 3 is passed over, 8
  // is noted and 6 then replaces it; a line of equal strength is not offered.
  const double now = line ? line->number("strength").value_or(0) : 0;
  const data::Row* next = nullptr;
  for (const data::Row* item : store) {
    if (item->text("category_id") != "IC0003") continue;
    const double strength = item->number("strength").value_or(0);
    if (strength > now && (!next || strength < next->number("strength").value_or(0))) next = item;
  }
  return next;
}

// The cheapest item of the category on sale that suits the line's classes.
const data::Row* cheapestSuited(const std::string& category_id, const std::vector<std::string>& lineSet,
                                const std::vector<const data::Row*>& store) {
  const data::Row* cheapest = nullptr;
  for (const data::Row* item : store) {
    if (item->text("category_id") != category_id || gp::fitOf(*item, lineSet) != gp::Fit::Suits) continue;
    if (!cheapest || goldOf(item) < goldOf(cheapest)) cheapest = item;
  }
  return cheapest;
}

}  // namespace

const data::Row* Kit::inCategory(const std::string& category_id) const {
  for (const data::Row* item : equipped) {
    if (item->text("category_id") == category_id) return item;
  }
  return nullptr;
}

void Kit::take(const data::Row& item) {
  // A missing or smaller pack size counts as one unit. Units add up per id, and those of an item
  // that is replaced stay in `held`.
  held[item.text("id")] += std::max(1, static_cast<int>(item.number("num").value_or(1)));
  const std::string category = item.text("category_id");
  auto same = std::find_if(equipped.begin(), equipped.end(),
                           [&](const data::Row* e) { return e->text("category_id") == category; });
  // Replacing in place keeps one item per category and leaves the order of `equipped`, and so the
  // tackle's name, as it was. The kit stores pointers, so the row must outlive it.
  if (same != equipped.end()) {
    *same = &item;
  } else {
    equipped.push_back(&item);
  }
}

Tackle Kit::tackle() const {
  return {.name = idsOf(equipped), .items = equipped};
}

Kit startingKit() {
  Kit kit;
  for (const init::StartingItem& starter : init::defaultItem) {
    if (const data::Row* item = data::getItem(starter.item_id)) kit.take(*item);
  }
  return kit;
}

// Works on local pointers that stand for what the player would hold after each purchase; the kit
// itself is not changed. An unsuited item that cannot be replaced ends the shopping before a
// stronger line is considered.
std::vector<const data::Row*> advisedPurchases(const Kit& kit, const std::vector<const data::Row*>& store,
                                               std::int64_t gold, std::int64_t keep) {
  std::vector<const data::Row*> buys;
  auto buy = [&](const data::Row* item) {
    if (item == nullptr || !item->number("gold")) return false;
    const std::int64_t price = goldOf(item);
    // With 100 gold and 30 to keep, a price of 70 passes and 71 is refused. Each purchase lowers
    // `gold`, so the next is judged on what is left.
    if (gold - price < keep) return false;
    gold -= price;
    buys.push_back(item);
    return true;
  };
  const data::Row *rod = kit.inCategory("IC0001"), *bait = kit.inCategory("IC0002"),
                  *hook = kit.inCategory("IC0005"), *line = kit.inCategory("IC0003");
  // True when the rod, bait and hook suit the line, after buying what they need.
  auto matchTheLine = [&] {
    // Worked out at each call because `line` may have changed since the last one.
    const std::vector<std::string> lineSet = lineSetOf(line);
    const gp::TackleAdvice advice = gp::adviseTackle(rod, bait, hook, lineSet);
    // Pointers to the local pointers, so that a purchase is written back to rod, bait or hook and
    // the second call judges the new item.
    const std::pair<gp::Fit, const data::Row**> items[] = {{advice.rod, &rod}, {advice.bait, &bait},
                                                           {advice.hook, &hook}};
    bool allSuit = true;
    for (const auto& [fit, item] : items) {
      if (fit == gp::Fit::Suits) continue;
      // The category is read from the item held, so the kit needs a rod, bait and hook here.
      const data::Row* suited = cheapestSuited((*item)->text("category_id"), lineSet, store);
      if (buy(suited)) {
        *item = suited;
      } else {
        allSuit = false;
      }
    }
    return allSuit;
  };
  if (!matchTheLine()) return buys;
  const data::Row* stronger = nextLine(line, store);
  if (buy(stronger)) {
    line = stronger;
    // The new line can make the other items unsuited. The result is not needed: what was
    // affordable is already in `buys`.
    matchTheLine();
  }
  return buys;
}

// The trailing comma is harmless, as namedTackle's getline yields no empty last id.
std::string startingTackleIds() {
  std::string ids;
  for (const auto& item : init::defaultItem) ids += std::string(item.item_id) + ",";
  return ids;
}

EconomyRun runEconomy(int trips, const TripPlan& plan, std::uint64_t seed) {
  engine::Random random(seed);
  EconomyRun run;
  std::string area = data::Areas.empty() ? "" : data::Areas.front().text("area_id");
  Kit kit = startingKit();
  TripFigures now{.gold = 0, .diamonds = 0, .areasReached = 1, .area_id = area, .tackle = ""};
  // Gold starts at 0, so a first area with a fee stalls the run at once; without areas the run
  // comes back empty.
  for (int trip = 1; trip <= trips && !area.empty(); ++trip) {
    const std::int64_t fee = feeOf(area);
    if (now.gold < fee) {
      run.stalledAt = area;
      break;
    }
    now.gold -= fee;
    // Trips 1 to 12 fall in months 1 to 12, and trip 13 is in month 1 again.
    const TripTake take = fishTrip(area, (trip - 1) % 12 + 1, plan, kit, random);
    now.gold += take.gold;
    now.minutes += take.seconds / 60;
    // This area's fee is held back while shopping. The list is made once, before the first take
    // changes the kit.
    for (const data::Row* item : advisedPurchases(kit, data::getStoreList(area), now.gold, fee)) {
      now.gold -= goldOf(item);
      kit.take(*item);
    }
    const std::string next = nextArea(area);
    const data::Row* fare = next.empty() ? nullptr : data::getTripCost(area, next);
    // Only the fare is paid here, the fee when the next trip starts. With a fare of 500 and a fee
    // of 200, 699 gold stays and 700 flies with 200 left.
    if (fare && now.gold >= goldOf(fare) + feeOf(next)) {
      now.gold -= goldOf(fare);
      area = next;
      ++now.areasReached;
      run.arrivals.push_back({.area_id = area, .trip = trip, .minutes = now.minutes});
      if (run.tripsToSecondArea < 0) run.tripsToSecondArea = trip;
    }
    now.trip = trip;
    now.area_id = area;
    now.tackle = kit.tackle().name;
    run.trips.push_back(now);
  }
  return run;
}

}  // namespace game::balance
