/*
 * Turns inventory rows and item-table rows into the Equipment the fishing scene works with.
 * Loading reads the equipped items and the owned accessories from the save and hands both to
 * readEquipment, which looks each item up, gathers plain values on the way and then derives the
 * size lottery, the line's classes and the advice. The lottery and the fit tests all rest on the
 * size flags read by suits and on the order of kSizeClasses. Only ensureDefaultGear writes to the
 * save, so its result shows in an Equipment loaded afterwards.
 */
#include "game/source/play/gear.h"

#include <algorithm>
#include <map>

#include "game/libs/config.h"
#include "game/libs/init.h"
#include "game/libs/utils.h"

namespace game::play {

namespace {

// How strongly each equipped main item steers the size of the next fish.
const std::map<std::string, int, std::less<>> kLotteryWeight = {
    {"IC0001", 1}, {"IC0002", 5}, {"IC0003", 2}, {"IC0004", 1}, {"IC0005", 5}};

// A missing value becomes 0 and a fraction is cut off, so 2.9 gives 2.
int number(const data::Row& row, const char* column) {
  return static_cast<int>(row.number(column).value_or(0));
}

// xs 1 to xl 5: the advice compares these sums, not the largest class.
int classSum(const std::vector<std::string>& classes) {
  // {"xs", "m"} gives 1 + 3 = 4; a name outside kSizeClasses adds nothing.
  int sum = 0;
  for (const std::string& c : classes) {
    auto at = std::find(kSizeClasses.begin(), kSizeClasses.end(), c);
    if (at != kSizeClasses.end()) sum += static_cast<int>(at - kSizeClasses.begin()) + 1;
  }
  return sum;
}

std::vector<std::string> classesOf(const data::Row& item) {
  std::vector<std::string> classes;
  for (const std::string& c : kSizeClasses) {
    if (suits(item, c)) classes.push_back(c);
  }
  return classes;
}

// The first matching flag decides, so a rod flagged both xs and m rests at 670. One flagged only s
// or l gets 650.
double rodRestHeight(const data::Row& rod) {
  if (suits(rod, "xs")) return 670;
  if (suits(rod, "m")) return 720;
  if (suits(rod, "xl")) return 800;
  return 650;
}

std::string lang(double id) {
  return utils::getLang("play", id);
}

}  // namespace

// A missing column counts as not suited, as does any value other than 1.
bool suits(const data::Row& item, const std::string& sizeClass) {
  return item.number(sizeClass).value_or(0) == 1;
}

void ensureDefaultGear() {
  db::Transaction tx;
  // Read once before the loop and not refreshed by the writes below, so this relies on the
  // starting items naming each category once.
  std::vector<db::MyItem> equipped = db::getMyItemActive();
  for (const init::StartingItem& starter : init::defaultItem) {
    bool hasOne = std::any_of(equipped.begin(), equipped.end(),
                              [&](const db::MyItem& item) { return item.category_id == starter.category_id; });
    if (hasOne) continue;
    std::vector<db::MyItem> held = db::getMyItemCategory(starter.category_id);
    bool holdsDefault = std::any_of(held.begin(), held.end(),
                                    [&](const db::MyItem& item) { return item.item_id == starter.item_id; });
    if (holdsDefault) {
      db::updateMyItemEquip(starter.item_id, 1);
    } else {
      db::addMyItem(starter.item_id, 1, 1);
    }
  }
  tx.commit();
}

Equipment loadEquipment() {
  return readEquipment(db::getMyItemActive(), db::getMyItemCategory("IC0006"));
}

Equipment readEquipment(const std::vector<db::MyItem>& equipped, const std::vector<db::MyItem>& accessories) {
  Equipment gear;
  gear.equipped = equipped;
  const data::Row *rod = nullptr, *bait = nullptr, *hook = nullptr;
  std::vector<const data::Row*> mainItems;
  for (const db::MyItem& held : equipped) {
    const data::Row* item = data::getItem(held.item_id);
    if (item == nullptr) {
      utils::log("equipment: " + held.item_id + " is not in the item table; passed over");
      continue;
    }
    // The rows may come in any order, so this loop only collects; whatever needs several items
    // waits until it has ended.
    const std::string& category = held.category_id;
    if (kLotteryWeight.count(category)) mainItems.push_back(item);
    if (category == "IC0001") {
      rod = item;
      gear.rodId = held.item_id;
      gear.rodRestHeight = rodRestHeight(*item);
    } else if (category == "IC0002") {
      bait = item;
      gear.baitId = held.item_id;
      gear.baitCount = held.num;
    } else if (category == "IC0003") {
      gear.lineStrength = item->number("strength").value_or(0);
    } else if (category == "IC0004") {
      std::string parent = item->text("parent_id");
      // An item with a parent borrows the parent's picture; the others use their own id.
      gear.reelPictureId = parent.empty() ? held.item_id : parent;
      gear.reelOffset = item->number("reel_offset").value_or(0);
      gear.reelSpeed = centimetres(item->number("speed").value_or(0));
      // The presence of a value decides, not its size: a stored 0 also makes the reel automatic.
      gear.reelAuto = item->number("reel_auto").has_value();
    } else if (category == "IC0005") {
      hook = item;
      gear.hookId = held.item_id;
      gear.hookCount = held.num;
    } else if (category == "IC0006") {
      // The hit bonus comes from the equipped accessory alone, while the two bonuses further down
      // count for accessories that are merely owned.
      gear.hitBonus = std::max(0, number(*item, "hitper"));
    }
  }
  gear.sizeLottery = buildSizeLottery(mainItems);
  gear.lineSizeSet = lineSizeSet(gear.lineStrength);
  gear.advice = adviseTackle(rod, bait, hook, gear.lineSizeSet);
  for (const db::MyItem& owned : accessories) {
    const data::Row* item = data::getItem(owned.item_id);
    if (item == nullptr) continue;
    // Bonuses don't add up, the highest one counts: accessories with 5 and 10 give 10.
    gear.bigBonus = std::max(gear.bigBonus, number(*item, "bigper"));
    gear.miracleBonus = std::max(gear.miracleBonus, number(*item, "miraclenum"));
  }
  return gear;
}

std::vector<std::string> buildSizeLottery(const std::vector<const data::Row*>& mainItems) {
  std::vector<int> tallies(kSizeClasses.size(), 0);
  for (const data::Row* item : mainItems) {
    auto weight = kLotteryWeight.find(item->text("category_id"));
    if (weight == kLotteryWeight.end()) continue;
    for (std::size_t i = 0; i < kSizeClasses.size(); ++i) {
      if (suits(*item, kSizeClasses[i])) tallies[i] += weight->second;
    }
  }
  int sum = 0;
  for (int tally : tallies) sum += tally;
  std::vector<std::string> lottery;
  // Also keeps the division below from dividing by zero.
  if (sum == 0) {
    utils::log("size lottery: no equipped item carries a size flag; no fish will come");
    return lottery;
  }
  for (std::size_t i = 0; i < kSizeClasses.size(); ++i) {
    // Tallies of 1 and 6 sum to 7 and give 207 / 14 = 14 and 1207 / 14 = 86 entries. Each share is
    // rounded by itself, so the total can miss 100: three equal tallies give 33 each, 99 in all.
    int share = (tallies[i] * 200 + sum) / (2 * sum);  // tally x 100 / sum, halves up
    lottery.insert(lottery.end(), static_cast<std::size_t>(share), kSizeClasses[i]);
  }
  return lottery;
}

// Upper bounds are inclusive: 400 is still xs, 401 is s. With no line equipped, readEquipment
// passes the strength it started with or 0 for a missing value; 0 or less gives no class.
std::vector<std::string> lineSizeSet(double strength) {
  if (strength <= 0) return {};
  if (strength <= 400) return {"xs"};
  if (strength <= 1000) return {"s"};
  if (strength <= 3000) return {"s", "m"};
  if (strength <= 10000) return {"m"};
  if (strength <= 100000) return {"m", "l"};
  return {"xl"};
}

Fit fitOf(const data::Row& item, const std::vector<std::string>& lineSet) {
  for (const std::string& c : lineSet) {
    if (suits(item, c)) return Fit::Suits;
  }
  // Reached only when no class is shared. Line {"m"} sums to 3 and an item for l and xl to 9, so
  // the item is Large; equal sums count as Small.
  return classSum(lineSet) < classSum(classesOf(item)) ? Fit::Large : Fit::Small;
}

TackleAdvice adviseTackle(const data::Row* rod, const data::Row* bait, const data::Row* hook,
                          const std::vector<std::string>& lineSet) {
  TackleAdvice advice;
  if (rod) advice.rod = fitOf(*rod, lineSet);
  if (bait) advice.bait = fitOf(*bait, lineSet);
  if (hook) advice.hook = fitOf(*hook, lineSet);

  std::string names;
  for (const std::string& c : lineSet) {
    auto at = std::find(kSizeClasses.begin(), kSizeClasses.end(), c);
    if (!names.empty()) names += ",";
    // "m" has index 2 and so takes text 420. The names must come from kSizeClasses, since an
    // unknown one would land on 450, the text joined to the list below.
    names += lang(400 + 10.0 * static_cast<double>(at - kSizeClasses.begin()));
  }
  advice.sizeList = config::setting.lang == "jpn" ? names + lang(450) : lang(450) + names;

  if (advice.allSuit()) {
    advice.line1 = lang(380);
    return advice;
  }
  // The first mismatch in the order rod, bait, hook; each has its "too large" text then "too small".
  const std::pair<Fit, double> reasons[] = {{advice.rod, 270}, {advice.bait, 290}, {advice.hook, 310}};
  for (const auto& [fit, largeText] : reasons) {
    if (fit == Fit::Suits) continue;
    // The "too small" text sits 10 above its partner: a bait that is too small takes 290 + 10 =
    // 300.
    advice.line1 = lang(fit == Fit::Large ? largeText : largeText + 10);
    break;
  }
  advice.line2 = lang(340);
  advice.line3 = lang(350);
  advice.sizeList += lang(330);
  return advice;
}

}  // namespace game::play
