/*
 * Checks which items gb::advisedPurchases picks from a store for a given kit, gold and sum to
 * keep, and how a kit changes when it takes an item. Shop builds the item rows and turns a choice
 * of them into a gb::Kit; the tests then compare the ids bought, in order, or look into the kit
 * itself.
 */
#include "tools/balance/economy.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

namespace gb = game::balance;
using game::data::Row;

// A starter set for small fish on a line for "s" and "m", and a store one
// step up: a line for "m" only and a rod, bait and hook to go with it.
struct Shop {
  // A deque, because emplace_back leaves references to earlier elements valid; the pointers below
  // all point into it.
  std::deque<Row> rows;
  const Row *starterRod, *starterBait, *starterHook, *starterLine;
  const Row *line, *rod, *bait, *hook;
  std::vector<const Row*> store;

  // The order of these calls fixes the indices that tests use: rows[5] is the rod IT1002 and
  // rows[6] the bait IT2004.
  Shop() {
    starterRod = &item("IT1001", "IC0001", {"xs", "s"}, 0);
    starterBait = &item("IT2001", "IC0002", {"xs", "s"}, 0);
    starterHook = &item("IT5001", "IC0005", {"xs", "s"}, 0);
    starterLine = &item("IT3001", "IC0003", {"s"}, 0, 2000);
    line = &item("IT3003", "IC0003", {"s", "m"}, 1200, 6000);
    rod = &item("IT1002", "IC0001", {"m"}, 800);
    bait = &item("IT2004", "IC0002", {"m"}, 150);
    hook = &item("IT5003", "IC0005", {"m"}, 120);
    store = {line, rod, bait, hook};
  }

  // Each class becomes a column set to 1. A strength of 0 leaves that column out of the row.
  const Row& item(const char* id, const char* category, std::vector<const char*> classes, double gold,
                  double strength = 0) {
    Row& row = rows.emplace_back();
    row.set("id", std::string(id));
    row.set("category_id", std::string(category));
    row.set("gold", gold);
    for (const char* c : classes) row.set(c, 1.0);
    if (strength > 0) row.set("strength", strength);
    return row;
  }

  // The kit hands back pointers to these same rows, so the Shop has to outlive it.
  gb::Kit kit(std::vector<const Row*> equipped) const {
    gb::Kit kit;
    for (const Row* item : equipped) kit.take(*item);
    return kit;
  }
};

std::vector<std::string> idsOf(const std::vector<const Row*>& items) {
  std::vector<std::string> ids;
  for (const Row* item : items) ids.push_back(item->text("id"));
  return ids;
}

TEST(Economy, BuysWhatTheAdviceAsksForWhenItCanPayAndKeepTheFee) {
  const Shop shop;
  const std::vector<const Row*> starter = {shop.starterRod, shop.starterBait, shop.starterHook, shop.starterLine};
  const std::vector<const Row*> onStrongerLine = {shop.starterRod, shop.starterBait, shop.starterHook, shop.line};
  struct Case {
    const char* name;
    std::vector<const Row*> equipped;
    std::int64_t gold, keep;
    std::vector<std::string> bought;
  };
  // The first case spends 1200 + 800 + 150 + 120 = 2270 of 5000. The second is one gold short of
  // the line. In the third, 900 - 800 leaves exactly the 100 to keep; in the fourth, 1250 - 1200
  // would leave only 50.
  const Case cases[] = {
      {"affordable: the stronger line, then a rod, bait and hook for it", starter, 5000, 0,
       {"IT3003", "IT1002", "IT2004", "IT5003"}},
      {"not affordable: the starter tackle suits its line, so nothing", starter, 1199, 0, {}},
      {"keeps the fee: the rod leaves exactly the fee, the bait would not", onStrongerLine, 900, 100, {"IT1002"}},
      {"keeps the fee: the line would eat into it", starter, 1250, 100, {}},
      {"already owned: the rod on the line suits, so only bait and hook", {shop.rod, shop.starterBait, shop.starterHook, shop.line},
       5000, 0, {"IT2004", "IT5003"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsOf(gb::advisedPurchases(shop.kit(c.equipped), shop.store, c.gold, c.keep)), c.bought) << c.name;
  }
}

TEST(Economy, AnItemWithoutAGoldPriceIsNotBoughtWithGold) {
  Shop shop;
  Row& rod = shop.rows[5];
  // Overwrites the row in place, so the store's pointer now sees a rod with no gold column.
  rod = Row{};
  rod.set("id", std::string("IT1002"));
  rod.set("category_id", std::string("IC0001"));
  rod.set("diamond", 8.0);
  rod.set("m", 1.0);
  const gb::Kit kit = shop.kit({shop.starterRod, shop.starterBait, shop.starterHook, shop.line});
  // The 5000 gold would have covered the old price of 800, so only the missing price rules the rod
  // out; bait and hook are still bought.
  EXPECT_EQ(idsOf(gb::advisedPurchases(kit, shop.store, 5000, 0)), (std::vector<std::string>{"IT2004", "IT5003"}));
}

TEST(Economy, TakingAnItemEquipsItInItsCategoryAndAddsItsPack) {
  Shop shop;
  Row& bait = shop.rows[6];
  bait.set("num", 20.0);
  gb::Kit kit = shop.kit({shop.starterRod, shop.starterBait});
  kit.take(bait);
  kit.take(bait);
  EXPECT_EQ(kit.inCategory("IC0002"), &bait);
  EXPECT_EQ(kit.inCategory("IC0001"), shop.starterRod);
  EXPECT_EQ(kit.held.at("IT2004"), 40);
  // Four takes leave two entries: the new bait replaced the starter bait, and taking it again only
  // added its 20 to the count.
  EXPECT_EQ(kit.equipped.size(), 2u);
}

}  // namespace
