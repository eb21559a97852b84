/*
 * Checks the play screen's footer in two layers. The first tests call plain functions that turn a
 * catch into row texts, scale a thumbnail and decide whether hints may show. The rest drive a real
 * Footer on a headless runtime: a test presses buttons by id, lets simulated time pass so that
 * slides and delayed openings finish, then looks at the footer's windows. The footer reaches the
 * rest of the game through FooterHost callbacks, which here read fixture fields and log their
 * calls in order.
 */
#include "game/source/play/footer.h"

#include <gtest/gtest.h>

#include "tests/game/play/catch_fixture.h"

namespace game::play {
namespace {

using TodayListTest = CatchTest;

// Lengths are stored in millimetres and weights in grams: 2800 reads as 2.8 m and 88000 as 88 kg.
// The time of 1200 passes the top of the display, so it shows 999 with the unit "sec+". The size
// label follows the second size, "l", not the "xl" before it.
TEST_F(TodayListTest, ARowShowsTheSpeciesBadgeAndItsBestCatch) {
  useLanguage("eng", "cm_kg");
  TodayRowTexts texts = todayRowTexts({"FS0044", 3, 2800, 88000, "xl", "l", 1200, "s"});
  EXPECT_EQ(texts.badge, "cls_ss");
  EXPECT_EQ(texts.count, "x 3");
  EXPECT_EQ(texts.name, "Sailfish");
  EXPECT_EQ(texts.sizeLabel, "Large");
  EXPECT_EQ(texts.length, "2.8 m");
  EXPECT_EQ(texts.weight, "88 kg");
  EXPECT_EQ(texts.time.number, "999");
  EXPECT_EQ(texts.time.unit, "sec+");
}

// The badge is empty although the row itself carries "c", so it depends on the species being found
// in the tables. The size label needs just the row and survives.
TEST_F(TodayListTest, ASpeciesMissingFromTheTablesShowsNoName) {
  TodayRowTexts texts = todayRowTexts({"FS9999", 1, 100, 100, "??", "m", 20, "c"});
  EXPECT_EQ(texts.name, "");
  EXPECT_EQ(texts.badge, "");
  EXPECT_EQ(texts.sizeLabel, "Medium");
}

// The expected values fit a box of 500 by 150, taking the smaller ratio and never more than 1:
// 1000 x 100 gives min(0.5, 1.5) = 0.5, and 300 x 300 is bound by its second side, 150 / 300. A
// zero side yields an empty optional instead of a scale.
TEST(ThumbScale, FitsWithoutEnlargingOrDividingByZero) {
  EXPECT_FLOAT_EQ(*thumbScale(250, 100), 1.0f);
  EXPECT_FLOAT_EQ(*thumbScale(1000, 100), 0.5f);
  EXPECT_FLOAT_EQ(*thumbScale(300, 300), 0.5f);
  EXPECT_FALSE(thumbScale(0, 100));
  EXPECT_FALSE(thumbScale(100, 0));
}

using HintSwitchTest = CatchTest;

TEST_F(HintSwitchTest, NoHintSwitchesOffOnceAndNeverBackOn) {
  EXPECT_FALSE(mayShowHint(false, false));  // every start switches hints off
  db::setSettingHint(1);
  config::loadConfig();
  EXPECT_TRUE(mayShowHint(false, false));
  EXPECT_FALSE(mayShowHint(true, false));
  EXPECT_FALSE(mayShowHint(false, true));
  // The return value tells whether this call changed anything, so a repeated press gets false and
  // ishint stays 0 instead of toggling back to 1.
  EXPECT_TRUE(switchHintsOff());
  EXPECT_EQ(db::getSetting()->ishint, 0);
  EXPECT_FALSE(switchHintsOff());
  EXPECT_EQ(db::getSetting()->ishint, 0);
}

}  // namespace
}  // namespace game::play

namespace game::source::play {
namespace {

// Owns a footer that has already slid in. The callbacks capture the fixture, so a test steers the
// footer by changing tutorialDone, tackleUp or advice at any point, without rebuilding it.
class FooterTest : public CatchSceneTest {
 protected:
  void SetUp() override {
    CatchSceneTest::SetUp();
    column = engine::newGroup(scene.get());
    footer = std::make_unique<Footer>(
        *scene, *column,
        FooterHost{.tutorialDone = [this] { return tutorialDone; },
                   .tackleBoxUp = [this] { return tackleUp; },
                   .openTackleBox = [this] { tackleUp = true, calls.push_back("open tackle"); },
                   .closeTackleBox = [this] { tackleUp = false, calls.push_back("close tackle"); },
                   .goHome = [this] { calls.push_back("go home"); },
                   .loadEquipment = [] {},
                   .advice = [this] { return advice; }});
    footer->slideIn();
    wait(600);
  }
  // A failed tapId marks the test as failed but returns only from the helper, so the test body
  // carries on.
  void press(const std::string& id) { tapId(id); }
  // Hints are off after each start, so a test that wants one must call this first.
  void hintsOn() {
    db::setSettingHint(1);
    config::loadConfig();
  }

  std::shared_ptr<engine::Group> column;
  std::unique_ptr<Footer> footer;
  bool tutorialDone = true;
  bool tackleUp = false;
  std::vector<std::string> calls;
  game::play::TackleAdvice advice;
};

TEST_F(FooterTest, TodaysCatchesWaitsForTheTackleBoxToLeave) {
  tackleUp = true;
  press("btn_fish");
  EXPECT_EQ(calls, std::vector<std::string>{"close tackle"});
  EXPECT_FALSE(footer->todayUp());
  // 200 ms passes the 150 ms delay before the window opens.
  wait(200);
  EXPECT_TRUE(footer->todayUp());
  press("btn_fish");
  EXPECT_FALSE(footer->todayUp());
}

TEST_F(FooterTest, APressDuringTheWaitCancelsTheWindowThatWasComing) {
  tackleUp = true;
  press("btn_fish");   // the tackle box leaves, today's catches is due in 150 ms
  // closeTackleBox has already cleared tackleUp, so this press counts as a request to open. The
  // wait of 300 ms then outlasts the cancelled 150 ms delay.
  press("btn_setting");  // the tackle box comes back instead
  wait(300);
  EXPECT_FALSE(footer->todayUp());
  EXPECT_EQ(calls, (std::vector<std::string>{"close tackle", "open tackle"}));
}

// The reverse order obeys the same rule: todayUp() turns false at the press, and openTackleBox is
// called only once the window has had time to leave.
TEST_F(FooterTest, TheTackleBoxWaitsForTodaysCatchesToLeave) {
  press("btn_fish");
  EXPECT_TRUE(footer->todayUp());
  press("btn_setting");
  EXPECT_FALSE(footer->todayUp());
  EXPECT_TRUE(calls.empty());
  wait(200);
  EXPECT_EQ(calls, std::vector<std::string>{"open tackle"});
}

TEST_F(FooterTest, TheButtonsWaitForTheTutorialAndTheSuccessScreen) {
  tutorialDone = false;
  press("btn_fish");
  press("btn_home");
  EXPECT_FALSE(footer->todayUp());
  EXPECT_TRUE(calls.empty());

  tutorialDone = true;
  footer->slideAway();
  wait(600);
  // The tap goes to a screen position rather than through press, which would fail the test if
  // tapId did not succeed.
  tap(static_cast<float>(Screen.CENTER_X) + 180, static_cast<float>(Screen.BOTTOM) - 77);
  EXPECT_TRUE(calls.empty());
  footer->slideIn();
  wait(600);
  press("btn_home");
  EXPECT_EQ(calls, std::vector<std::string>{"go home"});
}

TEST_F(FooterTest, HintsStayClosedAfterEveryStart) {
  footer->showHint(120);
  wait(200);
  EXPECT_FALSE(footer->hintShowing());
}

TEST_F(FooterTest, NoHintSwitchesHintsOffOnce) {
  hintsOn();
  footer->showHint(120);
  wait(200);
  ASSERT_TRUE(footer->hintShowing());
  // No language is chosen in this test, so either text is accepted.
  EXPECT_TRUE(shows("Wait for a bite. Watch the rod tip!") || shows("アタリを待とう。竿先の動きをよく見て！"));
  press("btn_hint_off");
  // The second press comes while the window is still closing and must not switch hints on again.
  press("btn_hint_off");
  wait(200);
  EXPECT_FALSE(footer->hintShowing());
  EXPECT_EQ(db::getSetting()->ishint, 0);
}

TEST_F(FooterTest, TheAdviceWindowHasAShortAndATallForm) {
  db::setSettingLang("eng");
  config::loadConfig();
  advice.sizeList = "Line class: Small,Medium";
  advice.line1 = "Your tackle is a perfect match!";
  press("btn_advice");
  wait(200);
  ASSERT_TRUE(footer->adviceShowing());
  EXPECT_TRUE(shows("Your tackle is a perfect match!"));
  screenshot("play-advice-short.png");
  press("btn_advice_yes");
  wait(200);
  EXPECT_FALSE(footer->adviceShowing());

  // The footer asks the host for its advice anew, so changing the field between two presses is
  // enough to change the window.
  advice.rod = game::play::Fit::Large;
  advice.sizeList = "Line class: Small,Medium - match your tackle to it";
  advice.line1 = "Your rod is too heavy for your line.";
  advice.line2 = "You can change tackle in the Tackle Box.";
  advice.line3 = "Tackle that suits the line catches bigger fish.";
  press("btn_advice");
  wait(200);
  EXPECT_TRUE(shows("Your rod is too heavy for your line."));
  screenshot("play-advice-tall.png");
  press("btn_advice_close");
  wait(200);
  EXPECT_FALSE(footer->adviceShowing());
}

TEST_F(FooterTest, TheEmptyTackleNoticeKeepsTheHintAway) {
  hintsOn();
  footer->showChangeEquip();
  wait(200);
  EXPECT_TRUE(footer->noticeShowing());
  // The hint asked for while the notice is up is not lost: it appears once the notice has been
  // closed.
  footer->showHint(90);
  EXPECT_FALSE(footer->hintShowing());
  press("btn_change_equip_close");
  wait(200);
  EXPECT_FALSE(footer->noticeShowing());
  EXPECT_TRUE(footer->hintShowing());
}

TEST_F(FooterTest, TodaysCatchesListsEachSpeciesOnce) {
  press("btn_fish");
  wait(400);
  EXPECT_TRUE(shows(utils::getLang("play", 60)));
  press("btn_fish");

  db::setSettingLang("eng");
  config::loadConfig();
  // Two catches of one species merge into a single row, "x 2". The rows are added while the window
  // is closed and appear at the next opening.
  db::addTodayFish("FS0001", 1, 180, 120, "xs", "l", 34, "c");
  db::addTodayFish("FS0001", 1, 210, 150, "xs", "l", 50, "c");
  db::addTodayFish("FS0044", 1, 2800, 88000, "xl", "xl", 1200, "s");
  db::addTodayFish("FS9999", 1, 300, 300, "m", "m", 20, "a");  // no thumbnail on the device
  wait(400);
  press("btn_fish");
  wait(400);
  EXPECT_TRUE(shows("x 2"));
  EXPECT_TRUE(shows("Yellowfin Goby"));
  EXPECT_TRUE(shows("Sailfish"));
  EXPECT_TRUE(shows("999"));
  EXPECT_TRUE(shows("sec+"));
  screenshot("play-today.png");
}

}  // namespace
}  // namespace game::source::play
