/*
 * Turns random draws and table rows into the fish on the line. biteThreshold and bites decide
 * whether a chance starts, pickFish chooses the species, and hookedFishFrom copies its row into a
 * record that still holds the species' full figures. rollCatchSize then scales that record to one
 * individual fish, and directionList turns its direction weights into a list to draw from.
 * Weighted choices work by repetition: an entry with weight 3 stands in the list three times, so a
 * plain uniform draw is enough.
 */
#include "game/source/play/bite.h"

#include <algorithm>
#include <cstdio>

#include "game/libs/init.h"
#include "game/libs/utils.h"

namespace game::play {

namespace {

// A column without a number counts as 0, and decimals are cut off.
int whole(const data::Row& row, const char* column) {
  return static_cast<int>(row.number(column).value_or(0));
}

// Pads to two digits, so March gives "hit03". The buffer fits such a name with its terminator.
std::string monthColumn(int month) {
  char key[8];
  std::snprintf(key, sizeof key, "hit%02d", month);
  return key;
}

std::optional<HookedFish> knownFish(const std::string& id) {
  const data::Row* species = data::getFish(id);
  if (species == nullptr) {
    utils::log("fish " + id + " is not in the fish table; no fish comes");
    return std::nullopt;
  }
  return hookedFishFrom(*species);
}

}  // namespace

int biteThreshold(bool tutorialRunning, int hitBonus) {
  // In the tutorial with a bonus of 50 the threshold is 450, so draws 0 to 449 pass.
  return (tutorialRunning ? 400 : init::defaultHitPer) + hitBonus;
}

bool bites(int draw, int threshold, const PlayState& state) {
  return draw < threshold && !state.playFlags.isChance && state.lineDistance > kBiteMin;
}

HookedFish hookedFishFrom(const data::Row& species) {
  HookedFish fish;
  fish.row = species;
  fish.id = species.text("id");
  fish.size = species.text("size");
  fish.rank = species.text("rank");
  fish.size_s = whole(species, "size_s");
  fish.swim_speed = whole(species, "swim_speed");
  fish.degree_n = whole(species, "degree_n");
  fish.degree_e = whole(species, "degree_e");
  fish.degree_s = whole(species, "degree_s");
  fish.degree_w = whole(species, "degree_w");
  fish.length = whole(species, "length");
  fish.weight = whole(species, "weight");
  fish.max_power = whole(species, "max_power");
  fish.responce_speed = whole(species, "responce_speed");
  return fish;
}

std::optional<HookedFish> pickFish(PlayState& state, const PickContext& context, engine::Random& random) {
  state.hookedFish.reset();
  if (context.forcedList && !context.forcedList->empty()) {
    const std::vector<std::string>& list = *context.forcedList;
    // The remainder guards against a turn left over from a longer list: turn 4 in a list of 3
    // takes index 1, and the next turn is 2.
    const std::string& id = list[state.forcedFishTurn % list.size()];
    state.forcedFishTurn = (state.forcedFishTurn + 1) % list.size();
    return knownFish(id);
  }
  if (context.tutorialRunning) return knownFish(std::string(init::tutorialFishID));
  const std::vector<std::string>& lottery = state.equipment.sizeLottery;
  if (lottery.empty()) return std::nullopt;
  // The draw includes both ends, hence the size less 1; the empty list has to be ruled out first.
  const std::string& size = lottery[static_cast<std::size_t>(random.range(0, static_cast<int>(lottery.size()) - 1))];
  const std::string month = monthColumn(context.month);
  std::vector<const data::Row*> weighted;
  for (const data::Row* row : state.areaFish) {
    const data::Row* species = data::getFish(row->text("fish_id"));
    if (species == nullptr || species->text("size") != size) continue;
    weighted.insert(weighted.end(), static_cast<std::size_t>(std::max(0, whole(*row, month.c_str()))), species);
  }
  if (weighted.empty()) return std::nullopt;
  return hookedFishFrom(*weighted[static_cast<std::size_t>(random.range(0, static_cast<int>(weighted.size()) - 1))]);
}

bool anyFishBites(const std::vector<const data::Row*>& areaFish, int month) {
  const std::string column = monthColumn(month);
  return std::any_of(areaFish.begin(), areaFish.end(), [&](const data::Row* row) {
    return data::getFish(row->text("fish_id")) != nullptr && whole(*row, column.c_str()) > 0;
  });
}

Nibble nibbleOf(int draw) {
  if (draw < 300) return Nibble::Dip;
  if (draw > 950) return Nibble::Leaves;
  return Nibble::None;
}

int scaled(int value, int k) {
  // Adding 50 before the division rounds: 45 at 70 per cent is 3150, then 3200, and gives 32.
  return (value * k + 50) / 100;
}

// Call it once per fish: length, weight, max_power and responce_speed are overwritten in place, so
// a second call would scale figures already scaled.
void rollCatchSize(HookedFish& fish, bool recordFish, int bigBonus, engine::Random& random) {
  // The cap at 91 keeps the range valid: size_s 60 with a bonus of 45 would otherwise start at
  // 105, above 100.
  int lowest = recordFish ? 91 : std::min(fish.size_s + bigBonus, 91);
  fish.fishPer = random.range(lowest, 100);
  utils::FishSize size = utils::getFishSize(fish.fishPer / 100.0);
  fish.size_now = size.size;
  fish.size_now_text = size.size_text;
  fish.length = scaled(fish.length, fish.fishPer);
  fish.weight = scaled(fish.weight, fish.fishPer);
  fish.max_power = scaled(fish.max_power, fish.fishPer);
  int response = std::clamp(fish.responce_speed, 0, 100);
  // From here the field holds a time that shrinks as the species' figure grows: 40 becomes 900,
  // which makes change_time_degree 1000 and change_time_power 200.
  fish.responce_speed = 1500 - 15 * response;
  fish.degree = 0;
  fish.change_time_degree = 100 + fish.responce_speed;
  fish.change_time_power = (fish.change_time_degree + 2) / 5;
}

std::vector<int> directionList(const HookedFish& fish) {
  std::vector<int> list;
  list.insert(list.end(), static_cast<std::size_t>(std::max(0, fish.degree_n)), 1);
  list.insert(list.end(), static_cast<std::size_t>(std::max(0, fish.degree_e)), 2);
  list.insert(list.end(), static_cast<std::size_t>(std::max(0, fish.degree_s)), 3);
  list.insert(list.end(), static_cast<std::size_t>(std::max(0, fish.degree_w)), 4);
  if (list.empty()) list = {1, 2, 3, 4};
  return list;
}

}  // namespace game::play
