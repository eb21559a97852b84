/*
 * Checks the home screen's three decisions about money: the fee for going fishing, the daily
 * bonus, and the forced return to the map when no fee can be paid. Two tests call the deciding
 * functions directly on the shipped tables. The others prepare a save with gold, diamonds and an
 * area, enter the screen, tap its buttons, and compare the save, the profile and the current scene
 * afterwards. The save has to be prepared before the screen is entered, and tests with several
 * cases go to the library in between, so that each case gets a new home screen.
 */
#include "game/source/home.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/dev.h"
#include "game/libs/notice.h"
#include "tests/game/scene_fixture.h"

namespace game {
namespace {

using home::Currency;

// Fees in the shipped data: AR0001 is free, AR0002 costs 100 gold or 1 diamond.
// No bonus is due unless a test asks for one: the first run logged today.
class HomeTest : public SceneTest {
 protected:
  // A change of the save behind the game's back, as an older file would hold it.
  void saveSql(const char* sql) {
    // Opens a connection of its own beside the game's. No transaction is begun, so SQLite commits
    // each statement as it ends and the game can read the change at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(savePath().c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(other);
  }
  // Counts in the file itself and not through the game's functions. A failed query would leave the
  // count at 0.
  int bonusRows() {
    int rows = 0;
    sqlite3* other = nullptr;
    sqlite3_open(savePath().c_str(), &other);
    sqlite3_exec(
        other, "SELECT count(*) FROM bonus",
        [](void* out, int, char** values, char**) {
          *static_cast<int*>(out) = std::atoi(values[0]);
          // Zero lets sqlite3_exec carry on; any other value would make it abort the query.
          return 0;
        },
        &rows, nullptr);
    sqlite3_close(other);
    return rows;
  }

  // A failed ASSERT returns from this helper only, and the calling test would go on without the
  // window.
  void openConfirmation() {
    tap("fishing");
    wait(200);
    ASSERT_TRUE(byId("confirm_btn_close"));
  }
};

TEST(FishingFeesTest, TheFeesOfAnAreaDecideWhatCanBePaidAndTheForcedReturn) {
  data::load(std::filesystem::path(KELPRA_SOURCE_DIR) / "data");
  // An area with a gold fee and no diamond cell at all, which must be told apart from a diamond
  // fee of 0.
  data::Row goldOnly;
  goldOnly.set("area_id", std::string("AR9001"));
  goldOnly.set("play_gold", 100.0);
  data::Areas.push_back(goldOnly);
  struct Case {
    const char* area;
    std::int64_t gold, diamond;
    bool free, goldPayable, diamondPayable, forced;
  };
  // The return is forced only if neither currency can pay. With 50 gold and 1 diamond AR0002 can
  // still be paid in diamonds, but in AR9001 even 500 diamonds do not help, because no diamond fee
  // is offered there.
  const Case cases[] = {
      {"AR0001", 0, 0, true, true, true, false},      // the starting area costs nothing
      {"AR0002", 500, 0, false, true, false, false},  // 100 gold or 1 diamond
      {"AR0002", 50, 1, false, false, true, false},
      {"AR0002", 50, 0, false, false, false, true},     // neither: back to the map
      {"AR0404", 0, 0, true, true, true, false},        // an area the data does not know
      {"AR9001", 500, 500, false, true, false, false},  // no diamond fee: not offered
      {"AR9001", 50, 500, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " " + std::to_string(c.gold) + "/" + std::to_string(c.diamond));
    db::Udb player;
    player.gold = c.gold;
    player.diamond = c.diamond;
    const home::Fees fees = home::fishingFees(c.area);
    EXPECT_EQ(fees.isFree(), c.free);
    EXPECT_EQ(home::canPay(fees, Currency::Gold, player), c.goldPayable);
    EXPECT_EQ(home::canPay(fees, Currency::Diamond, player), c.diamondPayable);
    EXPECT_EQ(home::mustReturnToMap(fees, player), c.forced);
  }
}

TEST(DailyBonusTest, TheDayDueAndItsPresent) {
  data::load(std::filesystem::path(KELPRA_SOURCE_DIR) / "data");
  config::setting.lang = "jpn";
  struct Case {
    std::optional<db::Bonus> last;
    int tutorialDone;
    std::optional<int> day;
  };
  // The day due is the last paid day plus one, provided that the last entry is not from today and
  // the tutorial is done. With no entry at all the count starts at 1.
  const Case cases[] = {
      {db::Bonus{1, "done", "2026-12-23"}, 1, std::nullopt},  // already paid today
      {db::Bonus{1, "done", "2026-12-22"}, 1, 2},
      {db::Bonus{1, "done", "2026-12-22"}, 0, std::nullopt},  // not during the tutorial
      {std::nullopt, 1, 1},                                   // an older save without rows
  };
  for (const Case& c : cases) EXPECT_EQ(home::bonusDayDue(c.last, "2026-12-23", c.tutorialDone), c.day);

  struct Paid {
    int day;
    std::int64_t gold, diamond;
    const char* line;
  };
  // A day beyond the table still pays, 100 gold, so a long run of log-ins never comes away with
  // nothing.
  const Paid presents[] = {
      {2, 150, 0, "ゴールド + 150"},
      {7, 0, 5, "ダイヤモンド + 5 個"},
      {31, 100, 0, "ゴールド + 100"},  // past the table
  };
  for (const Paid& p : presents) {
    home::Present present = home::presentFor(p.day);
    EXPECT_EQ(present.gold, p.gold) << p.day;
    EXPECT_EQ(present.diamond, p.diamond) << p.day;
    EXPECT_EQ(present.text, p.line) << p.day;
  }

  // Here the day does have a row, but one without amounts. It gives an empty present and not the
  // 100 gold of a day that has no row.
  data::Row nothing;
  nothing.set("day", 40.0);
  data::Bonus.push_back(nothing);
  home::Present none = home::presentFor(40);
  EXPECT_EQ(none.gold + none.diamond, 0);
  EXPECT_EQ(none.text, "");

  EXPECT_EQ(home::greeting(1, 1234), "ログイン1,234日目！今日も来てくれてありがとう！");
}

TEST_F(HomeTest, PayingInGoldChargesTheFeeEmptiesTodaysCatchesAndGoesFishing) {
  prepare(500, 5, "AR0002");
  db::addTodayFish("FS0001", 1, 300, 400, "s", "s", 12, "B");
  enter("source.home");
  openConfirmation();

  tap("confirm_btn_gold");
  wait(400);

  EXPECT_EQ(current(), "source.indicate");
  ASSERT_TRUE(db::getUdb());
  // The fee of AR0002 is taken once: 500 - 100 = 400. The profile in memory has to show the same
  // balance as the save.
  EXPECT_EQ(db::getUdb()->gold, 400);
  EXPECT_EQ(db::getUdb()->diamond, 5);
  EXPECT_EQ(user::profile.gold, 400);
  EXPECT_TRUE(db::getTodayFishList().empty());
  EXPECT_TRUE(shows("船の準備をしています…"));
}

// The confirmation showed the 500 gold this copy read; another copy on the
// same save spent most of it since.
TEST_F(HomeTest, AFeeTheSaveCannotCoverIsToldAndThePlayerStaysHome) {
  prepare(500, 5, "AR0002");
  db::addTodayFish("FS0001", 1, 300, 400, "s", "s", 12, "B");
  enter("source.home");
  openConfirmation();
  // Changes the save alone, after the window has opened, so the button is still there on the
  // strength of the old 500.
  storeGold(50);

  tap("confirm_btn_gold");
  wait(400);

  EXPECT_EQ(current(), "source.home");
  EXPECT_TRUE(notice::showing());
  EXPECT_TRUE(shows("ゴールドが足りません"));
  // Payment is decided by the save's 50 and not by the profile's 500, so nothing is charged. The
  // profile then takes over the true balance, and today's catches stay because they are emptied
  // only with a payment that succeeds.
  EXPECT_EQ(db::getUdb()->gold, 50);
  EXPECT_EQ(user::profile.gold, 50);
  EXPECT_EQ(db::getTodayFishList().size(), 1u);
}

TEST_F(HomeTest, PayingInDiamondsChargesTheDiamondFee) {
  prepare(500, 5, "AR0002");
  enter("source.home");
  openConfirmation();

  tap("confirm_btn_diamond");
  wait(400);

  EXPECT_EQ(current(), "source.indicate");
  EXPECT_EQ(db::getUdb()->gold, 500);
  EXPECT_EQ(db::getUdb()->diamond, 4);
}

TEST_F(HomeTest, BothPayButtonsTogetherChargeOnceAndTheLeavingScreenTakesNoTouches) {
  prepare(500, 5, "AR0002");
  enter("source.home");
  openConfirmation();
  // The nodes are held here because the presses go on while the window closes, when a search by id
  // might no longer find them.
  std::shared_ptr<engine::Node> gold = byId("confirm_btn_gold");
  std::shared_ptr<engine::Node> diamond = byId("confirm_btn_diamond");

  // Two fingers, then a third tap while the window springs shut.
  press(*gold, 1);
  press(*diamond, 2);
  release(*gold, 1);
  release(*diamond, 2);
  press(*diamond, 3);
  release(*diamond, 3);
  wait(60);
  tap("store");  // the screen fades out and takes no touches
  wait(400);

  EXPECT_EQ(current(), "source.indicate");
  EXPECT_EQ(db::getUdb()->gold, 400);
  EXPECT_EQ(db::getUdb()->diamond, 5);
}

TEST_F(HomeTest, TheConfirmationShowsWhatCanBePaidAndWhatIsShort) {
  struct Case {
    std::int64_t gold, diamond;
    const char* area;
    std::vector<std::string> buttons, hiddenButtons, texts, hiddenTexts;
  };
  // In the free area the diamond button serves as the single button to go on, so it is shown even
  // with 0 diamonds, while the gold button and both shortage texts are left out.
  const Case cases[] = {
      {500,
       0,
       "AR0002",
       {"confirm_btn_gold"},
       {"confirm_btn_diamond"},
       {"ダイヤモンドが足りません"},
       {"ゴールドが足りません"}},
      {50,
       5,
       "AR0002",
       {"confirm_btn_diamond"},
       {"confirm_btn_gold"},
       {"ゴールドが足りません"},
       {"ダイヤモンドが足りません"}},
      {0,
       0,
       "AR0001",
       {"confirm_btn_diamond"},
       {"confirm_btn_gold"},
       {"このエリアは入漁料がかかりません", "無料"},
       {"ゴールドが足りません", "ダイヤモンドが足りません", "ゴールドで支払う"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " " + std::to_string(c.gold) + "/" + std::to_string(c.diamond));
    prepare(c.gold, c.diamond, c.area);
    enter("source.home");
    openConfirmation();
    for (const std::string& id : c.buttons) EXPECT_TRUE(byId(id)) << id;
    for (const std::string& id : c.hiddenButtons) EXPECT_FALSE(byId(id)) << id;
    for (const std::string& text : c.texts) EXPECT_TRUE(shows(text)) << text;
    for (const std::string& text : c.hiddenTexts) EXPECT_FALSE(shows(text)) << text;
    enter("source.library", 400);  // so that home is built anew
  }
}

TEST_F(HomeTest, ACurrencyWithoutAFeeCellIsNotOffered) {
  data::Row goldOnly;
  goldOnly.set("area_id", std::string("AR9001"));
  goldOnly.set("play_gold", 100.0);
  data::Areas.push_back(goldOnly);
  prepare(500, 500, "AR9001");
  enter("source.home");
  openConfirmation();

  EXPECT_TRUE(byId("confirm_btn_gold"));
  // The player has 500 diamonds, so the button is missing for want of a fee and not for want of
  // money. That is also why no shortage may be shown.
  EXPECT_FALSE(byId("confirm_btn_diamond"));
  EXPECT_FALSE(shows("ダイヤモンドで支払う"));
  EXPECT_FALSE(shows("ダイヤモンドが足りません"));
}

TEST_F(HomeTest, AnAreaTheDataDoesNotKnowIsFreeAndShowsNoPictures) {
  prepare(0, 0, "AR0001");
  // The forced area takes effect when the profile is loaded, so it has to be set before loadUdb.
  // The save itself keeps AR0001.
  dev::forceAreaID = "AR0404";
  user::loadUdb();
  enter("source.home");

  // A channel other than 0 means that the home music was started; a forced return leaves it at 0.
  EXPECT_NE(MusicChannel["home"].channel, 0);  // no forced return
  openConfirmation();
  EXPECT_TRUE(shows("無料"));
  tap("confirm_btn_diamond");
  wait(400);
  EXPECT_EQ(current(), "source.indicate");
}

TEST_F(HomeTest, AFreeAreaPaysNothingAndGoesFishing) {
  prepare(30, 2, "AR0001");
  enter("source.home");
  openConfirmation();
  std::shared_ptr<engine::Node> pay = byId("confirm_btn_diamond");
  // The single button of a free area has its own place, 170 below the centre of the screen.
  EXPECT_FLOAT_EQ(pay->localToContent({0, 0}).y, static_cast<float>(Screen.CENTER_Y) + 170);

  tap("confirm_btn_diamond");
  wait(400);

  EXPECT_EQ(current(), "source.indicate");
  EXPECT_EQ(db::getUdb()->gold, 30);
  EXPECT_EQ(db::getUdb()->diamond, 2);
}

TEST_F(HomeTest, APlayerWhoCannotPayIsSentToTheWorldMapAfterFourSeconds) {
  prepare(50, 0, "AR0002");
  // Entered directly, so that the waits below count from the change of scene. At 3900 ms the
  // player is still here, and the further 450 ms go past the limit of four seconds.
  runtime->gotoScene("source.home");
  wait(3900);
  EXPECT_EQ(current(), "source.home");
  EXPECT_EQ(MusicChannel["home"].channel, 0);
  tap("store");  // the screen is blocked
  wait(50);
  EXPECT_EQ(current(), "source.home");

  wait(400);
  EXPECT_EQ(current(), "source.area");
  EXPECT_TRUE(shows("東京湾まで無料でお送りします。"));  // the world map's free flight home
}

TEST_F(HomeTest, TheDailyBonusPaysOnceAndRecordsTheDay) {
  struct Case {
    const char* sql;
    int day;
    std::int64_t gold, diamond;
    const char* line;
  };
  // A gap of years does not break the count: a last entry for day 6 from the year 2000 is still
  // followed by day 7. The third case asks for day 31, which lies past the table, and the last has
  // no entry to count from.
  const Case cases[] = {
      {"UPDATE bonus SET md = '2000-1-1'", 2, 150, 0, "ゴールド + 150"},
      {"DELETE FROM bonus; INSERT INTO bonus VALUES (6, 'done', '2000-1-1')", 7, 0, 5, "ダイヤモンド + 5 個"},
      {"DELETE FROM bonus; INSERT INTO bonus VALUES (30, 'done', '2000-1-1')", 31, 100, 0, "ゴールド + 100"},
      {"DELETE FROM bonus", 1, 100, 0, "ゴールド + 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    prepare(1000, 10, "AR0001");
    // The old entry must be in the save before the screen is entered, because the bonus is on show
    // as soon as the screen is up.
    saveSql(c.sql);
    const int rowsBefore = bonusRows();
    enter("source.home");
    EXPECT_TRUE(shows(c.line));

    // Yes, and close during the window's pop-out.
    tap("btn_bonus_yes");
    tap("btn_bonus_close");
    wait(300);

    EXPECT_EQ(db::getUdb()->gold, 1000 + c.gold);
    EXPECT_EQ(db::getUdb()->diamond, 10 + c.diamond);
    // Two taps, yet one new row and one payment. The claim adds a row to the history and leaves
    // the earlier ones in place.
    EXPECT_EQ(bonusRows(), rowsBefore + 1);
    ASSERT_TRUE(db::getLastBonus());
    EXPECT_EQ(db::getLastBonus()->day, c.day);
    EXPECT_EQ(db::getLastBonus()->md, db::todayText());
    // The window is gone and the buttons of the screen below can be found.
    EXPECT_FALSE(byId("btn_bonus_yes"));
    EXPECT_TRUE(byId("fishing"));
    enter("source.library", 400);
  }
}

// The return is decided again once the bonus is claimed: a bonus that makes
// the fee payable keeps the player here, with the screen live.
TEST_F(HomeTest, ABonusThatMakesTheFeePayableCallsOffTheForcedReturn) {
  struct Case {
    std::int64_t gold;
    const char* area;
    std::int64_t goldAfter;
    bool stays;
  };
  // In the first case 99 + 150 = 249 covers the fee of 100. In the second 0 + 150 = 150 stays
  // below 400, so the return goes ahead although the bonus was paid.
  const Case cases[] = {
      {99, "AR0002", 249, true},  // fee 100: the day 2 bonus of 150 covers it
      {0, "AR0005", 150, false},  // fee 400: still short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " with " + std::to_string(c.gold));
    prepare(c.gold, 0, c.area);
    // Sets the last day to 1 as well as the date, so that day 2 with its 150 gold is the one that
    // falls due.
    saveSql("UPDATE bonus SET md = '2000-1-1', day = 1");
    runtime->gotoScene("source.home");
    wait(1000);
    tap("btn_bonus_yes");
    wait(500);
    EXPECT_EQ(db::getUdb()->gold, c.goldAfter);
    if (!c.stays) {
      // The balance has changed but the fee is still out of reach, so claiming the bonus must not
      // unblock the screen.
      tap("store");  // still blocked
      wait(50);
      EXPECT_EQ(current(), "source.home");
    }

    // Together with the 1000 and 500 ms before it, this makes at least 4500 ms since the screen
    // was entered.
    wait(3000);  // past the 4 s of the forced return
    EXPECT_EQ(current(), c.stays ? "source.home" : "source.area");
    if (c.stays) {
      EXPECT_NE(MusicChannel["home"].channel, 0);
      tap("fishing");
      wait(200);
      EXPECT_TRUE(byId("confirm_btn_gold"));
    }
    enter("source.library", 400);
  }
}

TEST_F(HomeTest, DuringTheTutorialOnlyTheTaughtFishingButtonActs) {
  // The last argument leaves the tutorial unfinished, which is what blocks the two taps that
  // follow.
  prepare(0, 0, "AR0001", 0);
  enter("source.home");
  tap("store");
  tap("fishing");
  wait(400);
  EXPECT_EQ(current(), "source.home");
  EXPECT_FALSE(byId("confirm_btn_close"));

  // At this step, with the tutorial's own window closed, the fishing button is let through
  // although the tutorial is still running.
  setTutorialID(65);
  setTutorialOpen(false);
  tap("fishing");
  wait(200);
  EXPECT_TRUE(byId("confirm_btn_diamond"));
  // The step is kept outside the fixture, so it is put back to keep later tests from starting in
  // the middle of the tutorial.
  setTutorialID(0);
}

TEST_F(HomeTest, TheBackButtonLeavesForTheTitleWithoutItsSplash) {
  prepare(0, 0, "AR0001");
  enter("source.home");
  tap("back");
  wait(400);
  // The way back to the title goes through the loading scene, which shows a text of its own for
  // it.
  EXPECT_EQ(current(), "source.indicate");
  EXPECT_TRUE(shows("タイトル画面に戻ります…"));
}

}  // namespace
}  // namespace game
