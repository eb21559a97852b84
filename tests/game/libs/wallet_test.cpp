/*
 * Checks that a payment or credit changes the stored money fully or not at all. pay() and credit()
 * report an outcome inside an open db::Transaction, and settle() takes that outcome to decide
 * whether the transaction's writes stay. The tests therefore read the row back with db::getUdb()
 * as well as checking the outcome.
 */
#include "game/libs/wallet.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/libs/user.h"
#include "tests/game/libs/save_fixture.h"

namespace game::wallet {
namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

class WalletTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    db::load(device);
  }
  void TearDown() override {
    // The callback set in a test refers to that test's local vector, so it is removed before the
    // base class closes the save.
    db::onRefusal(nullptr);
    user::profile = {};
    SaveTest::TearDown();
  }
};

// Each change runs in a transaction beside another write (the area), which
// lands only when the money does.
TEST_F(WalletTest, PaysAndCreditsTheStoredValueOrNothingAtAll) {
  enum class Kind { Pay, Credit };
  struct Case {
    const char* name;
    Currency currency;
    std::int64_t stored;
    Kind kind;
    std::int64_t amount;
    Outcome outcome;
    std::int64_t after;
  };
  // Near the top, kMost - 10 plus 89 would pass the limit by 79, so the balance stops at kMost and
  // the credit still counts as done.
  const Case cases[] = {
      {"pays exactly what it holds", Currency::Gold, 80, Kind::Pay, 80, Outcome::Done, 0},
      {"one short pays nothing", Currency::Gold, 79, Kind::Pay, 80, Outcome::Short, 79},
      {"diamonds the same", Currency::Diamond, 7, Kind::Pay, 8, Outcome::Short, 7},
      {"pays nothing for nothing", Currency::Gold, 5, Kind::Pay, 0, Outcome::Done, 5},
      {"a negative payment is refused", Currency::Gold, 5, Kind::Pay, -1, Outcome::Refused, 5},
      {"credits", Currency::Diamond, 3, Kind::Credit, 30, Outcome::Done, 33},
      {"a credit stops at the top", Currency::Gold, kMost - 10, Kind::Credit, 89, Outcome::Done, kMost},
      {"at the top it stays there", Currency::Gold, kMost, Kind::Credit, 1, Outcome::Done, kMost},
      {"a negative credit is refused", Currency::Gold, 5, Kind::Credit, -5, Outcome::Refused, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from the same committed state, so an area of AR0002 at the end can come only
    // from this row's transaction.
    db::change("UPDATE udb SET gold = 0, diamond = 0, area_id = 'AR0001'");
    db::change(std::string("UPDATE udb SET ") + (c.currency == Currency::Gold ? "gold" : "diamond") + " = ?",
               {c.stored});
    db::Transaction change;
    const Outcome outcome = c.kind == Kind::Pay ? pay(c.currency, c.amount) : credit(c.currency, c.amount);
    // The area is written even after a short or refused payment. It is settle() that must undo it,
    // leaving AR0001.
    db::setArea("AR0002");
    EXPECT_EQ(settle(change, outcome), c.outcome);
    EXPECT_EQ(outcome, c.outcome);
    const db::Udb saved = *db::getUdb();
    EXPECT_EQ(held(saved, c.currency), c.after);
    EXPECT_EQ(saved.area_id, c.outcome == Outcome::Done ? "AR0002" : "AR0001");
  }
}

TEST_F(WalletTest, AWriteTheSaveRefusesChangesNothingAndIsTold) {
  storeGold(500);
  std::vector<db::Refusal> told;
  db::onRefusal([&told](db::Refusal cause) { told.push_back(cause); });
  // query_only makes SQLite reject writes on this connection while reads still work, which brings
  // about a read-only refusal without changing the file.
  db::change("PRAGMA query_only = 1");
  ::testing::internal::CaptureStderr();
  {
    // The inner block ends the transaction before the captured log is read and before writes are
    // allowed again.
    db::Transaction change;
    EXPECT_EQ(pay(Currency::Gold, 100), Outcome::Refused);
    EXPECT_EQ(credit(Currency::Gold, 100), Outcome::Refused);
    EXPECT_EQ(settle(change, Outcome::Refused), Outcome::Refused);
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  db::change("PRAGMA query_only = 0");
  EXPECT_EQ(db::getUdb()->gold, 500);
  // The credit came after the transaction had failed: told once, not twice.
  EXPECT_EQ(told, std::vector<db::Refusal>{db::Refusal::ReadOnly});
  EXPECT_NE(log.find("(read-only)"), std::string::npos) << log;
}

TEST_F(WalletTest, ShowReloadsTheProfileFromTheSave) {
  user::profile.gold = 1000;  // read before another copy spent some
  storeGold(250);
  // The result must be the stored 250, not the stale 1000 less 80 or the stored value less 80: the
  // amount passed to show() is not subtracted from the balance.
  show(Currency::Gold, -80);
  EXPECT_EQ(user::profile.gold, 250);
}

// Plain signed addition past either limit is undefined in C++, so the sum has to stay at the limit
// instead of wrapping round.
TEST(SaturatedSum, StopsAtEitherEnd) {
  const std::int64_t least = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(saturatedSum(2, 3), 5);
  EXPECT_EQ(saturatedSum(kMost, 1), kMost);
  EXPECT_EQ(saturatedSum(least, -1), least);
}

}  // namespace
}  // namespace game::wallet
