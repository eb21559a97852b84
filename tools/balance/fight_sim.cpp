#include "tools/balance/fight_sim.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/libs/utils.h"
#include "tools/balance/economy.h"
#include "game/source/play/autoplay.h"
#include "game/source/play/bite.h"
#include "game/source/play/gear.h"
#include "game/source/play/result.h"

namespace game::balance {

namespace gp = game::play;

FightOutcome simulateFight(const gp::HookedFish& species, const gp::FightRules& rules, gp::Centimetres hitDistance,
                           engine::Random& random) {
  gp::PlayState state;
  state.hookedFish = species;
  gp::rollCatchSize(*state.hookedFish, false, 0, random);
  state.directions = gp::directionList(*state.hookedFish);
  state.playFlags.isHit = true;
  state.fish_vitality = 100;
  state.lineDistance = state.castDistance = state.hitDistance = hitDistance;
  const double degreeMs = state.hookedFish->change_time_degree, powerMs = state.hookedFish->change_time_power;
  constexpr double kFrameMs = 1000.0 / 60.0, kGiveUpMs = 3600 * 1000.0;
  double nextDegree = 0, nextPower = 0, nextFrame = 0;
  FightOutcome outcome;
  game::source::play::FightPlayer player;
  while (outcome.ending == gp::Ending::None) {
    const double now = std::min({nextDegree, nextPower, nextFrame});
    outcome.seconds = now / 1000;
    if (now > kGiveUpMs) return outcome;
    state.fightSeconds = static_cast<int>(now / 1000);
    if (now == nextDegree) {
      gp::changeDirection(state, random.range(0, static_cast<int>(state.directions.size()) - 1));
      nextDegree += degreeMs;
    } else if (now == nextPower) {
      outcome.ending = gp::powerTick(state, rules, random.range(1, 2)).ending;
      nextPower += powerMs;
    } else {
      const game::source::play::FightMove move = player.move(now, state);
      state.playFlags.isRise = move.rise;
      state.playFlags.isReel = move.reel;
      if (move.reel) outcome.ending = gp::reelStep(state, rules).ending;
      nextFrame += kFrameMs;
    }
  }
  if (outcome.ending == gp::Ending::Landed) outcome.score = gp::calcScore(gp::landedFish(state));
  return outcome;
}

std::string idsOf(const std::vector<const data::Row*>& items) {
  std::string ids;
  for (const data::Row* item : items) ids += (ids.empty() ? "" : "+") + item->text("id");
  return ids;
}

gp::FightRules rulesFor(const Tackle& tackle) {
  gp::FightRules rules{.lineStrength = 0, .reelSpeed = 0, .tutorialDone = true};
  for (const data::Row* item : tackle.items) {
    if (item->text("category_id") == "IC0003") rules.lineStrength = item->number("strength").value_or(0);
    if (item->text("category_id") == "IC0004") rules.reelSpeed = gp::centimetres(item->number("speed").value_or(0));
  }
  if (rules.lineStrength <= 0) rules.lineStrength = 1;
  return rules;
}

namespace {

const std::vector<std::string> kMainCategories = {"IC0001", "IC0002", "IC0003", "IC0004", "IC0005"};

}  // namespace

Tackle suitedTackle(const std::string& sizeClass) {
  Tackle tackle;
  for (const std::string& category : kMainCategories) {
    auto found = std::find_if(data::Items.begin(), data::Items.end(), [&](const data::Row& item) {
      return item.text("category_id") == category && gp::suits(item, sizeClass);
    });
    if (found != data::Items.end()) tackle.items.push_back(&*found);
  }
  tackle.name = "suited:" + idsOf(tackle.items);
  return tackle;
}

Tackle mismatchedTackle() {
  const data::Row* weakest = nullptr;
  const data::Row* smallHook = nullptr;
  for (const data::Row& item : data::Items) {
    if (item.text("category_id") == "IC0003" &&
        (!weakest || item.number("strength").value_or(0) < weakest->number("strength").value_or(0)))
      weakest = &item;
    if (item.text("category_id") == "IC0005" && !smallHook && gp::suits(item, "xs") &&
        !gp::suits(item, "s"))
      smallHook = &item;
  }
  Tackle tackle = namedTackle(startingTackleIds());
  for (const data::Row*& item : tackle.items) {
    if (weakest && item->text("category_id") == "IC0003") item = weakest;
    if (smallHook && item->text("category_id") == "IC0005") item = smallHook;
  }
  tackle.name = "mismatched:" + idsOf(tackle.items);
  return tackle;
}

Tackle namedTackle(const std::string& ids) {
  Tackle tackle;
  std::stringstream list(ids);
  std::string id;
  while (std::getline(list, id, ',')) {
    if (const data::Row* item = data::getItem(id)) {
      tackle.items.push_back(item);
    } else {
      utils::log("no item " + id + " in the master data; left out of the tackle");
    }
  }
  tackle.name = idsOf(tackle.items);
  return tackle;
}

SpeciesFigures measureSpecies(const data::Row& species, const Tackle& tackle, int fights, std::uint64_t seed,
                              bool tutorialDone) {
  SpeciesFigures figures{.fish_id = species.text("id"), .tackle = tackle.name, .fights = fights};
  if (fights <= 0) return figures;
  engine::Random random(seed);
  const gp::HookedFish kind = gp::hookedFishFrom(species);
  gp::FightRules rules = rulesFor(tackle);
  rules.tutorialDone = tutorialDone;
  std::vector<double> seconds;
  int landed = 0, snapped = 0, escaped = 0;
  double scores = 0;
  for (int i = 0; i < fights; ++i) {
    const FightOutcome outcome = simulateFight(kind, rules, random.range(550, 2000), random);
    landed += outcome.ending == gp::Ending::Landed;
    snapped += outcome.ending == gp::Ending::Snapped;
    escaped += outcome.ending == gp::Ending::GotAway;
    scores += static_cast<double>(outcome.score);
    seconds.push_back(outcome.seconds);
  }
  std::sort(seconds.begin(), seconds.end());
  double total = 0;
  for (double s : seconds) total += s;
  const double n = fights;
  figures.land_rate = landed / n;
  figures.snap_rate = snapped / n;
  figures.escape_rate = escaped / n;
  figures.mean_seconds = total / n;
  figures.p90_seconds = seconds[static_cast<size_t>(std::min<double>(n - 1, std::ceil(0.9 * n) - 1))];
  figures.mean_score = scores / n;
  return figures;
}

}  // namespace game::balance
