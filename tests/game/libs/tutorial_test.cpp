/*
 * Checks the tutorial from three sides: the plain list of steps, the rules that store a closed
 * step and pick the next one, and the overlay that plays the steps over the home scene. The save
 * decides where the tutorial stands, so the tests write step and gift records first, then look at
 * what opens. Results are read from user::profile, from db calls and, through a second SQLite
 * connection, from the tables themselves. The overlay tests also share the globals NowTutorialID
 * and isTutorialOpen, which have to be cleared after each test.
 */
#include "game/libs/tutorial.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "tests/game/scene_fixture.h"

namespace game::tutorial {
namespace {

// The first number a query on the save answers (0 when none); runs any other statement too.
int scalar(const std::filesystem::path& save, const char* sql) {
  // Stays 0 when the statement returns no row, because the callback is then not called at all.
  int count = 0;
  sqlite3* other = nullptr;
  sqlite3_open(save.c_str(), &other);
  sqlite3_exec(
      other, sql,
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : 0;
        // A non-zero result here would make SQLite abort the statement.
        return 0;
      },
      &count, nullptr);
  sqlite3_close(other);
  return count;
}

// The id must be in the list, as the search result is dereferenced at once. The reference points
// into the vector, so the vector has to outlive it.
const Step& stepOf(const std::vector<Step>& steps, int id) {
  return *std::find_if(steps.begin(), steps.end(), [id](const Step& s) { return s.id == id; });
}

TEST(TutorialStepsTest, TheListRisesAndTheGyroscopeOffVariantsReplaceThreeSteps) {
  // Some positions are worked out from Screen, so it goes back to its defaults before the lists
  // are built.
  Screen = {};
  const std::vector<Step> gyro = tutorialSteps(true), touch = tutorialSteps(false);
  ASSERT_EQ(gyro.size(), 62u);
  // Comparing with <= makes equal neighbours count as unsorted, so a duplicate id fails here too
  // and the ids must strictly rise.
  EXPECT_TRUE(std::is_sorted(gyro.begin(), gyro.end(), [](const Step& a, const Step& b) { return a.id <= b.id; }));
  EXPECT_EQ(stepOf(gyro, 145).texts, (std::vector<int>{820, 821, 822, 823}));
  EXPECT_FALSE(stepOf(gyro, 145).x);

  EXPECT_EQ(stepOf(touch, 122).texts, (std::vector<int>{590, 591, 592}));
  EXPECT_EQ(stepOf(touch, 132).texts, (std::vector<int>{690, 691}));
  EXPECT_EQ(stepOf(touch, 132).offsetY, -150);
  const Step& raise = stepOf(touch, 145);
  EXPECT_EQ(raise.texts, (std::vector<int>{830, 831, 832}));
  EXPECT_EQ(*raise.x, 80);
  EXPECT_EQ(*raise.y, 1280 - 300);
  EXPECT_EQ(raise.scale, 1);
  EXPECT_EQ(raise.offsetY, 0);
  EXPECT_EQ(raise.status, "playing");
  // Outside the three replaced steps both lists must carry the same texts at the same index.
  for (std::size_t i = 0; i < gyro.size(); ++i) {
    if (gyro[i].id == 122 || gyro[i].id == 132 || gyro[i].id == 145) continue;
    EXPECT_EQ(gyro[i].texts, touch[i].texts) << gyro[i].id;
  }
}

class TutorialSaveTest : public SaveTest {
 protected:
  // The order matters: the base prepares the save's surroundings, the shipped save is opened, and
  // only then can loadUdb fill user::profile from it.
  void SetUp() override {
    SaveTest::SetUp();
    openShippedSave();
    user::loadUdb();
  }
  int rows(const char* sql) { return scalar(savePath(), sql); }
  std::vector<Step> steps = tutorialSteps(true);
};

// The next step is the lowest id above the closed one whose gift is not yet given. So 14, which is
// not in the list, leads to 20, and 165 leads to 166, or to 168 once the gold is recorded.
TEST_F(TutorialSaveTest, TheNextStepPassesOverGiftsGivenAndCarriesOnAboveAnUnknownStep) {
  struct Case {
    std::optional<int> closed;
    std::vector<const char*> given;
    std::optional<int> next;
  };
  const Case cases[] = {
      {std::nullopt, {}, 10},
      {10, {}, 11},
      {65, {}, 101},
      {14, {}, 20},  // an older save's step
      {165, {}, 166},
      {165, {"gold"}, 168},
      {165, {"gold", "diamond", "item01"}, 180},
      {180, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed.value_or(0));
    rows("DELETE FROM tutorial_item");
    // The records carry step id 1, not the id of a gift step, so a gift has to be recognised by
    // its tag.
    for (const char* tag : c.given) db::addTutorialItem(1, tag);
    std::optional<Step> next = nextStep(steps, c.closed);
    ASSERT_EQ(next.has_value(), c.next.has_value());
    if (next) EXPECT_EQ(next->id, *c.next);
  }
}

// The second argument is the step now open, 0 for none. With an empty record the next step is 10,
// which opens from 0 but not when 10 is already open. Step 65 holds the tutorial while its status
// is "playing" and lets 101 follow once it is "done".
TEST_F(TutorialSaveTest, OnlyADoneStepLeadsOnAndTheCurrentStepIsNotOpenedTwice) {
  EXPECT_EQ(stepToOpen(steps, 0)->id, 10);
  EXPECT_FALSE(stepToOpen(steps, 10));
  db::addTutorial(65, "playing");
  EXPECT_FALSE(stepToOpen(steps, 65));
  db::updateTutorial(65, "done");
  EXPECT_EQ(stepToOpen(steps, 65)->id, 101);
}

TEST_F(TutorialSaveTest, ClosingAGiftStepStoresTheGiftWithItsRecord) {
  ASSERT_TRUE(closeStep(stepOf(steps, 167)));
  ASSERT_TRUE(closeStep(stepOf(steps, 171)));
  EXPECT_EQ(user::profile.gold, 1000);
  EXPECT_EQ(rows("SELECT count(*) FROM tutorial_item WHERE tutorial_id = 167 AND tag = 'gold'"), 1);
  EXPECT_EQ(rows("SELECT num FROM myitem WHERE item_id = 'IT6032'"), 1);
  EXPECT_EQ(rows("SELECT count(*) FROM tutorial"), 2);
}

TEST_F(TutorialSaveTest, ASkipGivesOnlyTheGiftsStillOwedAndWritesNoSteps) {
  ASSERT_TRUE(closeStep(stepOf(steps, 167)));
  // Clears the step records but leaves the gift records, so the gold of step 167 still counts as
  // given and only 169 and 171 are owed.
  db::resetTutorial();  // the game started again in the middle

  std::vector<Step> given = skipTutorial(steps);
  ASSERT_EQ(given.size(), 2u);
  EXPECT_EQ(given[0].id, 169);
  EXPECT_EQ(given[1].id, 171);
  EXPECT_EQ(user::profile.gold, 1000);
  EXPECT_EQ(user::profile.diamond, 100);
  EXPECT_EQ(user::profile.is_tutorial_done, 1);
  EXPECT_EQ(rows("SELECT num FROM myitem WHERE item_id = 'IT6032'"), 1);
  EXPECT_EQ(rows("SELECT count(*) FROM tutorial_item"), 3);
  EXPECT_EQ(rows("SELECT count(*) FROM tutorial"), 0);

  // With three gifts on record a second skip has nothing to give, and the gold stays at 1000.
  EXPECT_TRUE(skipTutorial(steps).empty());
  EXPECT_EQ(user::profile.gold, 1000);
}

TEST_F(TutorialSaveTest, TheSkipSwitchMarksTheTutorialDoneAndClearsItsSteps) {
  db::addTutorial(5, "done");
  dev::skipTutorial = true;
  auto overlay = createTutorial();
  // Switched back before the first assertion, so a failure cannot leave the switch on for later
  // tests.
  dev::skipTutorial = false;
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(user::profile.is_tutorial_done, 1);
  EXPECT_FALSE(db::getTutorial().has_value());
  EXPECT_EQ(NowTutorialID, 0);
}

// The overlay in the home scene over a fresh save.
class TutorialOverlayTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    prepare(0, 0, "AR0001", 0);
  }
  // Both globals outlive the scene, and a step left open would change what the next test sees.
  void TearDown() override {
    setTutorialID(0);
    setTutorialOpen(false);
    SceneTest::TearDown();
  }
  int rows(const char* sql) { return scalar(savePath(), sql); }
  void closeStepWindow() {
    tap("btn_yes");
    wait(600);
  }
};

TEST_F(TutorialOverlayTest, AFreshHomeOpensTheFirstStepAtOnceAndNextWalksOn) {
  runtime->gotoScene("source.home");
  // Only 20 ms pass, so the first step has to come with the scene and not from a later poll.
  wait(20);
  EXPECT_EQ(NowTutorialID, 10);
  EXPECT_TRUE(isTutorialOpen);
  EXPECT_TRUE(shows(utils::getLang("tutorial", 40)));
  wait(1000);
  closeStepWindow();
  EXPECT_EQ(NowTutorialID, 11);
  EXPECT_TRUE(shows(utils::getLang("tutorial", 60)));
  // Step 11 is on screen, yet the last record is 10: a step is written when it closes, not when it
  // opens.
  EXPECT_EQ(db::getTutorial()->id, 10);
}

TEST_F(TutorialOverlayTest, TheFishingStepLetsOnlyTheFishingButtonThrough) {
  db::addTutorial(64, "done");
  enter("source.home");
  ASSERT_EQ(NowTutorialID, 65);
  tap("fishing");
  wait(300);
  EXPECT_FALSE(byId("confirm_btn_diamond"));  // the window is still open

  closeStepWindow();
  EXPECT_FALSE(isTutorialOpen);
  // Closing step 65 stores it as "playing", so no further step opens and the home buttons stay
  // blocked, apart from the fishing button.
  EXPECT_EQ(db::getTutorial()->status, "playing");
  tap("store");
  wait(400);
  EXPECT_EQ(current(), "source.home");
  tap("fishing");
  wait(300);
  EXPECT_TRUE(byId("confirm_btn_diamond"));
}

TEST_F(TutorialOverlayTest, AGiftShowsAtOnceAndIsStoredOnceWhateverIsTapped) {
  db::addTutorial(166, "done");
  enter("source.home");
  ASSERT_EQ(NowTutorialID, 167);
  std::string gift = utils::getLang("tutorial", 1060);
  // Must hold before the replace below, which would throw on a missing placeholder.
  ASSERT_NE(gift.find("#s"), std::string::npos);
  EXPECT_TRUE(shows(gift.replace(gift.find("#s"), 2, "1,000")));
  EXPECT_EQ(db::getUdb()->gold, 0);  // shown, not yet given

  // Next, then the close button within the window's closing.
  auto next = byId("btn_yes");
  // Two buttons share this id, and the two lookups return different ones. The assertion makes sure
  // that the second press really lands on the other button.
  auto close = kelpra_test::findById(runtime->stage(), "btn_yes");
  ASSERT_NE(next, close);
  tap("btn_yes");
  wait(50);
  press(*close);
  release(*close);
  wait(600);
  EXPECT_EQ(db::getUdb()->gold, 1000);
  EXPECT_EQ(rows("SELECT count(*) FROM tutorial_item"), 1);
  EXPECT_EQ(rows("SELECT count(*) FROM tutorial WHERE id = 167"), 1);
  EXPECT_EQ(NowTutorialID, 168);
}

TEST_F(TutorialOverlayTest, SkippingGivesEveryGiftAndFreesEveryHomeButtonAtOnce) {
  enter("source.home");
  tap("btn_skip");
  wait(300);
  tap("btn_skip_no");
  wait(300);
  EXPECT_EQ(NowTutorialID, 10);
  tap("btn_skip");
  wait(300);
  tap("btn_skip_yes");
  wait(300);
  EXPECT_EQ(NowTutorialID, 0);
  EXPECT_FALSE(isTutorialOpen);
  EXPECT_EQ(user::profile.is_tutorial_done, 1);
  EXPECT_EQ(user::profile.gold, 1000);
  EXPECT_EQ(user::profile.diamond, 100);
  EXPECT_EQ(rows("SELECT count(*) FROM tutorial_item"), 3);
  EXPECT_EQ(rows("SELECT count(*) FROM tutorial"), 0);
  // Long enough for a running poll to open a step again.
  wait(1000);
  EXPECT_EQ(NowTutorialID, 0);  // the poll has stopped
  tap("store");
  wait(400);
  EXPECT_EQ(current(), "source.store");
}

TEST_F(TutorialOverlayTest, TheLastStepFinishesTheTutorialAndKeepsItsSteps) {
  // With the three gifts on record and 165 done, only step 180 is left. The records alone give
  // nothing, which is why the gold is still 0 at the end.
  for (const char* tag : {"gold", "diamond", "item01"}) db::addTutorialItem(1, tag);
  db::addTutorial(165, "done");
  enter("source.home");
  ASSERT_EQ(NowTutorialID, 180);
  closeStepWindow();
  EXPECT_EQ(user::profile.is_tutorial_done, 1);
  EXPECT_EQ(NowTutorialID, 0);
  // The last step is stored as "finish" and stays in the table, whereas a skip leaves no step
  // records.
  EXPECT_EQ(db::getTutorial()->status, "finish");
  EXPECT_EQ(user::profile.gold, 0);
}

}  // namespace
}  // namespace game::tutorial
