#include "game/source/store/purchase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "game/libs/db.h"
#include "game/libs/user.h"
#include "tests/game/libs/save_fixture.h"

namespace game::source::store {
namespace {

// A fresh save with 1000 gold and 30 diamonds, and a rod on sale for 800
// gold or 8 diamonds.
class PurchaseTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    db::load(device);
    storeGold(1000);
    storeDiamond(30);
    user::loadUdb();
  }
  void TearDown() override {
    user::profile = {};
    SaveTest::TearDown();
  }

  static StoreItem rod() { return {.id = "IT1002", .category_id = "IC0001", .gold = 800, .diamond = 8}; }
  static std::optional<db::MyItem> held(const std::string& item_id) {
    for (const db::MyItem& item : db::getMyItemAll())
      if (item.item_id == item_id) return item;
    return std::nullopt;
  }
};

TEST_F(PurchaseTest, OnePackIsPaidInTheChosenCurrencyAndAddedUnequipped) {
  struct Case {
    Currency currency;
    std::int64_t gold, diamond;
    std::int64_t change;
  };
  const Case cases[] = {{Currency::Gold, 200, 30, -800}, {Currency::Diamond, 1000, 22, -8}};
  for (const Case& c : cases) {
    db::deleteMyItem("IT1002");
    storeGold(1000);
    storeDiamond(30);
    user::loadUdb();
    const Paid paid = buy(rod(), c.currency);
    EXPECT_EQ(paid.outcome, wallet::Outcome::Done);
    EXPECT_EQ(paid.change, c.change);
    EXPECT_EQ(db::getUdb()->gold, c.gold);
    EXPECT_EQ(db::getUdb()->diamond, c.diamond);
    ASSERT_TRUE(held("IT1002"));
    EXPECT_EQ(held("IT1002")->num, 1);
    EXPECT_EQ(held("IT1002")->is_equip, 0);
  }
}

TEST_F(PurchaseTest, ACurrencyWithoutAPriceSellsNothing) {
  StoreItem goldOnly = rod();
  goldOnly.diamond.reset();
  EXPECT_EQ(buy(goldOnly, Currency::Diamond).outcome, wallet::Outcome::Refused);
  EXPECT_EQ(db::getUdb()->diamond, 30);
  EXPECT_FALSE(held("IT1002"));
}

TEST_F(PurchaseTest, ASaveThatRefusesTheChangeKeepsBothTheMoneyAndTheItems) {
  // Another program holds the save's write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(savePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  EXPECT_EQ(buy(rod(), Currency::Gold).outcome, wallet::Outcome::Refused);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(db::getUdb()->gold, 1000);
  EXPECT_FALSE(held("IT1002"));
}

TEST_F(PurchaseTest, APaymentTheSaveRefusesTakesTheItemBackToo) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(savePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(other,
                   "CREATE TRIGGER no_pay BEFORE UPDATE OF gold ON udb BEGIN SELECT RAISE(ABORT, 'no'); END",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(other);

  EXPECT_EQ(buy(rod(), Currency::Gold).outcome, wallet::Outcome::Refused);
  EXPECT_EQ(db::getUdb()->gold, 1000);
  EXPECT_FALSE(held("IT1002"));
}

// Two copies of the game on one save. This one opened the store at 1000 gold;
// the other, through its own connection to the file, changed the gold before
// this one bought. The buy pays from what the save holds then, not from the
// total this copy read when it opened.
TEST_F(PurchaseTest, ABuyPaysFromTheSaveNotFromTheProfileReadBeforeIt) {
  struct Case {
    const char* other;  // what the other copy did
    wallet::Outcome outcome;
    std::int64_t gold;
    bool bought;
  };
  const Case cases[] = {
      {"UPDATE udb SET gold = gold + 89", wallet::Outcome::Done, 1089 - 800, true},  // landed 4 fish
      {"UPDATE udb SET gold = gold - 300", wallet::Outcome::Short, 700, false},      // spent on its own buy
  };
  for (const Case& c : cases) {
    db::deleteMyItem("IT1002");
    storeGold(1000);
    user::loadUdb();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(savePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, c.other, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ASSERT_EQ(user::profile.gold, 1000);

    EXPECT_EQ(buy(rod(), Currency::Gold).outcome, c.outcome) << c.other;
    EXPECT_EQ(db::getUdb()->gold, c.gold) << c.other;
    EXPECT_EQ(held("IT1002").has_value(), c.bought) << c.other;
  }
}

}  // namespace
}  // namespace game::source::store
