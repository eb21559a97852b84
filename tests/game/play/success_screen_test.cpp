/*
 * Lands a prepared fish without playing the fight, then follows the success screen through its
 * timeline. land() runs landCatch and passes its Landing to show(); the tests then wait relative
 * to kScreenMs and kArrivalMs, tap Next and inspect the shared PlayState, the save and the host
 * callbacks. The screen reaches the rest of the game only through SuccessHost here, so counters
 * and lists in the fixture stand in for it.
 */
#include "game/source/play/success_screen.h"

#include <gtest/gtest.h>

#include "tests/game/play/catch_fixture.h"

namespace game::source::play {
namespace {

using game::play::Landing;
using game::play::LandedFish;
using game::play::PlayState;

// A hooked fish as the fight leaves it: FS0044 forced "xl", 16.25 m, 300 s.
PlayState sailfishOnTheLine() {
  PlayState state;
  game::play::HookedFish fish;
  fish.row.set("name_jp", std::string("バショウカジキ"));
  fish.row.set("name_en", std::string("Sailfish"));
  fish.id = "FS0044";
  fish.size = "xl";
  fish.rank = "s";
  fish.fishPer = 95;
  fish.size_now = "xl";
  fish.size_now_text = "X-Large";
  fish.length = 2850;
  fish.weight = 85500;
  state.hookedFish = fish;
  state.fish_vitality = 100;
  state.fightSeconds = 300;
  state.hitDistance = 1625;
  state.tripMonth = 4;
  state.tripWeek = 1;
  state.equipment.baitId = "IT2001";
  return state;
}

// Owns the PlayState that the screen works on. Tests change this member in place, before or after
// the screen is built, and read the screen's changes back from it.
class SuccessScreenTest : public CatchSceneTest {
 protected:
  void SetUp() override {
    CatchSceneTest::SetUp();
    state = sailfishOnTheLine();
    success = std::make_unique<SuccessScreen>(
        *scene, *scene, state,
        SuccessHost{.tutorialDone = [this] { return tutorialDone; },
                    .resetCast = [this] { ++resets; },
                    .backToIdle = [this] { ++idles; },
                    .markTutorial = [this](int step) { marked.push_back(step); }});
  }

  Landing land() {
    // landCatch has to come first, as show() needs the Landing it returns.
    Landing landing = landCatch(state, "AR0001");
    success->show(game::play::landedFish(state), landing);
    return landing;
  }
  void tapNext() { tapId("btn_success_next"); }

  PlayState state;
  std::unique_ptr<SuccessScreen> success;
  bool tutorialDone = true;
  int resets = 0;
  int idles = 0;
  std::vector<int> marked;
};

TEST_F(SuccessScreenTest, TheLandingIsSavedAtOnceAndTheNextButtonPaysNothingMore) {
  Landing landing = land();
  EXPECT_EQ(landing.score, 390);
  EXPECT_EQ(state.catchCount, 1);
  EXPECT_EQ(state.catchScore, 390);
  EXPECT_EQ(db::getUdb()->gold, 390);
  EXPECT_EQ(db::getTodayFishDetail("FS0044")->num, 1);
  EXPECT_FALSE(success->screenShowing());

  wait(SuccessScreen::kScreenMs + 1000);
  EXPECT_TRUE(success->screenShowing());
  // The second tap must do nothing: resetCast runs once and the gold stays at 390, because the
  // reward was already saved at the landing.
  tapNext();
  tapNext();
  EXPECT_TRUE(state.success_next);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(db::getUdb()->gold, 390);
  // Closing takes time after the tap; backToIdle is expected once, by the time the screen is gone.
  wait(1600);
  EXPECT_FALSE(success->screenShowing());
  EXPECT_EQ(idles, 1);
}

TEST_F(SuccessScreenTest, TheLastBaitOfALandingMakesTheNoticeDue) {
  // The only IT2002 is used up by this landing, so the active bait falls back to IT2001 and
  // isEquipChange is raised. The landing also has to clear a success_next left set, or the new
  // screen would start as already dismissed.
  db::addMyItem("IT2002", 1, 1);
  state.equipment.baitId = "IT2002";
  state.success_next = true;  // left from the last landing
  land();
  EXPECT_TRUE(state.playFlags.isEquipChange);
  EXPECT_FALSE(state.success_next);
  EXPECT_EQ(db::getMyItemActive()[1].item_id, "IT2001");
}

TEST_F(SuccessScreenTest, TheNextButtonWaitsForTheTutorial) {
  tutorialDone = false;
  land();
  wait(SuccessScreen::kScreenMs + 1000);
  tapNext();
  EXPECT_FALSE(state.success_next);
  EXPECT_EQ(resets, 0);
}

TEST_F(SuccessScreenTest, ARecordFishDropsTheBannerInWhenItArrives) {
  land();
  // Samples 100 ms before and 100 ms after the arrival, to pin the banner to that moment.
  wait(SuccessScreen::kArrivalMs - 100);
  EXPECT_FALSE(success->bannerShowing());
  wait(200);
  EXPECT_TRUE(success->bannerShowing());
  EXPECT_EQ(marked, std::vector<int>{162});
  success->hideBanner();
  EXPECT_FALSE(success->bannerShowing());
  // Once hidden by hand, the banner must not be brought back by a later step of the animation.
  wait(3000);
  EXPECT_FALSE(success->bannerShowing());
}

TEST_F(SuccessScreenTest, AnEarlyNextKeepsTheBannerAway) {
  land();
  wait(SuccessScreen::kScreenMs + 300);
  tapNext();
  // Waits well past the tap, so that a banner still scheduled would have had time to drop in.
  wait(3000);
  EXPECT_FALSE(success->bannerShowing());
}

TEST_F(SuccessScreenTest, TheDebugToggleHoldsBackTheBannerAndTheFishIsDrawnAndShownThroughTheHost) {
  std::vector<std::string> drawn;
  int shown = 0;
  // This host leaves resetCast, backToIdle and markTutorial unset, and the test never taps Next.
  success = std::make_unique<SuccessScreen>(
      *scene, *scene, state,
      SuccessHost{.tutorialDone = [] { return true; },
                  .drawFish = [&](engine::Group&, const std::string& fishId) { drawn.push_back(fishId); },
                  .bigBannerHidden = [] { return true; },
                  .fishShown = [&] { ++shown; }});
  land();
  EXPECT_EQ(drawn, std::vector<std::string>{"FS0044"});
  // The picture is drawn during land(), but fishShown is reported only once the fish arrives, even
  // with the banner held back.
  EXPECT_EQ(shown, 0);
  wait(SuccessScreen::kArrivalMs + 500);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(success->bannerShowing());
}

TEST_F(SuccessScreenTest, ShowsTheCatchInBothLanguages) {
  for (const char* lang : {"jpn", "eng"}) {
    SCOPED_TRACE(lang);
    db::setSettingLang(lang);
    config::loadConfig();
    // Each language starts from a fresh catch, since the previous landing has already changed the
    // state. Assigning in place keeps the object the screen was built on.
    state = sailfishOnTheLine();
    land();
    wait(SuccessScreen::kArrivalMs + 500);
    EXPECT_TRUE(shows(lang == std::string("jpn") ? "バショウカジキ" : "Sailfish"));
    // The English name is expected in both languages, next to the Japanese one under "jpn".
    EXPECT_EQ(shows("Sailfish"), true);
    EXPECT_TRUE(shows("+390"));
    EXPECT_TRUE(shows("X-Large"));
    screenshot(std::string("play-success-") + lang + ".png");
    success->hideBanner();
  }
}

TEST_F(SuccessScreenTest, AFishWithoutMaterialsStillShowsItsFigures) {
  // The name, size and score inputs stay as they were, so the score is still 390 although the id
  // is unknown.
  state.hookedFish->id = "FS9999";
  land();
  wait(SuccessScreen::kArrivalMs + 500);
  EXPECT_TRUE(success->screenShowing());
  EXPECT_TRUE(shows("+390"));
  screenshot("play-success-no-picture.png");
}

}  // namespace
}  // namespace game::source::play
