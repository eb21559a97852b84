/*
 * Plays the fishing scene from cast to landing on the fixture's runtime, whose clock is moved by
 * wait(), advance() or a script. A test usually calls enter(), then castFor(), then hooks a fish
 * and reels, either with fingers at the scene's own button points or by calling Play and writing
 * its state to reach a moment quickly. Results come from that state, the save, the node tree, the
 * running timers and the log. Save, config and dev settings are changed before enter(), because
 * the scene is built from them.
 */
#include "game/source/play/play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/render/renderer.h"
#include "engine/runtime/script.h"

#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "game/libs/init.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/source/play/autoplay.h"
#include "game/source/play/bite.h"
#include "tests/game/libs/runtime_fixture.h"
#include "tests/support/scene_kit.h"
#include "tests/game/loading_stand_in.h"

namespace game::source::play {
namespace {

namespace gp = game::play;

// The fishing scene over the shipped master data, in touch mode, with the
// tutorial done and the starting tackle (a manual reel of 5 cm a step).
class PlayTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    openShippedSave();
    // Written before loadConfig() and loadUdb() read the save. A test that changes a setting or
    // the tutorial later has to call the matching loader again before enter().
    db::setTutorial(1);
    config::loadConfig();
    user::loadUdb();
    Screen = {};
    runtime->scenes().define("source.play", [] { return std::make_unique<Play>(); });
    runtime->scenes().define("source.indicate", [] { return std::make_unique<LoadingStandIn>(); });
    LoadingStandIn::given = nullptr;
  }
  void TearDown() override {
    // The tutorial step, timers and transitions are global and would reach into the next test.
    // They are cleared while the runtime still stands.
    setTutorialID(0);
    TimerArr.clear();
    TranArr.clear();
    RuntimeTest::TearDown();
  }

  Play& enter() {
    if (runtime->scenes().current() == "source.play") {
      runtime->gotoScene("source.indicate");
      wait(20);
    }
    runtime->gotoScene("source.play");
    runtime->advance(0);
    wait(Play::kStartDelayMs + 600);
    return *currentPlay();
  }
  void press(engine::Point at, int finger = 1) { runtime->touch().press(finger, at.x, at.y); }
  void release(engine::Point at, int finger = 1) { runtime->touch().release(finger, at.x, at.y); }
  void move(engine::Point at, int finger = 1) { runtime->touch().move(finger, at.x, at.y); }

  // Holds the throw button until `heldMs` after the cast fired, then lets go.
  void castFor(Play& play, double heldMs) {
    press(play.throwButtonPoint());
    // The cast fires one second into the press, so a heldMs of 400 means 1400 ms of holding. The
    // line grows for those last 400 ms, and the 700 ms after the release let it land.
    wait(1000 + heldMs);
    release(play.throwButtonPoint());
    wait(700);
  }
  // Casts to 10 m, waits for FS0001's first nibble and taps the hook button.
  void hookAtTheFirstNibble(Play& play) {
    dev::forceFishID = {{"AR0001", {"FS0001"}}};
    castFor(play, 1000);
    // Gives the bite up to 600 * 100 ms, one minute of game time, and stops at the first nibble
    // that brings the button up.
    for (int tick = 0; tick < 600 && !play.hookButtonUp(); ++tick) wait(100);
    ASSERT_TRUE(play.hookButtonUp());
    // The hook button comes up where the throw button stands, so the same point serves for both.
    press(play.throwButtonPoint());
    release(play.throwButtonPoint());
    ASSERT_TRUE(play.state().playFlags.isHit);
  }
  // Skips the wait for a bite by writing what a nibble would leave behind. Both values must be set
  // before startFight(), which hooks nothing when there is no chance.
  void hookFish(Play& play, const char* id = "FS0001") {
    play.state().playFlags.isChance = true;
    play.state().hookedFish = gp::hookedFishFrom(*data::getFish(id));
    play.startFight();
  }
  int baitCount() {
    for (const db::MyItem& item : db::getMyItemActive())
      if (item.category_id == "IC0002") return item.num;
    // -1 means that no bait is equipped, which keeps it apart from a bait that has run out.
    return -1;
  }
};

TEST_F(PlayTest, CastLengthGrowsWithTheHoldUpTo20Metres) {
  // A cast starts at 550 cm and gains 25 cm every 66 ms. 30 ms is too short for a step, 100 ms
  // holds one and 1000 ms holds 15 (990 ms), giving 925 cm. 6000 ms would hold 90 steps, or 2800
  // cm, and is cut to 2000.
  const std::pair<double, gp::Centimetres> cases[] = {{30, 550}, {100, 550 + 25}, {1000, 550 + 15 * 25}, {6000, 2000}};
  for (const auto& [held, length] : cases) {
    Play& play = enter();
    castFor(play, held);
    EXPECT_EQ(play.state().castDistance, length) << held;
    EXPECT_TRUE(play.state().playFlags.isFishing);
    EXPECT_TRUE(play.reelButtonUp());
  }
}

TEST_F(PlayTest, AReleaseWithinASecondCancelsTheCastAndUsesNothing) {
  Play& play = enter();
  const int bait = baitCount();
  press(play.throwButtonPoint());
  wait(500);
  release(play.throwButtonPoint());
  // Waits well past the moment the cast would have fired, so a timer left over from the press
  // would show up in the checks below.
  wait(1500);
  EXPECT_FALSE(play.state().playFlags.isThrow);
  EXPECT_EQ(play.state().lineDistance, 0);
  EXPECT_EQ(play.state().throwPhase, gp::ThrowPhase::Sleep);
  EXPECT_TRUE(play.throwButtonUp());
  EXPECT_EQ(play.lastHint(), 90);
  EXPECT_EQ(baitCount(), bait);
}

TEST_F(PlayTest, AReleaseRightAfterTheCastFiresLandsTheLineInsteadOfCancelling) {
  Play& play = enter();
  press(play.throwButtonPoint());
  wait(1010);  // the cast has fired; the rod's snap forward still runs
  ASSERT_TRUE(play.state().playFlags.isThrow);
  release(play.throwButtonPoint());
  wait(700);
  EXPECT_TRUE(play.state().playFlags.isFishing);
  EXPECT_FALSE(play.throwButtonUp());
  // The release came 10 ms after the cast fired, before the first 66 ms step, so the line keeps
  // its bare starting length.
  EXPECT_EQ(play.state().castDistance, 550);
  EXPECT_TRUE(TimerArr.count("playFishing"));
}

TEST_F(PlayTest, ATimerStartedAgainUnderItsKeyReplacesTheRunningOne) {
  Play& play = enter();
  press(play.throwButtonPoint());
  wait(1010);
  // Two growth timers side by side would add eight steps in the 264 ms that follow and give 750
  // cm. With the first one replaced there are four, giving 650.
  play.castLine();  // the cast's timers started a second time
  wait(66 * 4);
  EXPECT_EQ(play.state().lineDistance, 550 + 4 * 25);
  release(play.throwButtonPoint());
}

TEST_F(PlayTest, GyroscopeModeCastsOnlyOnAShakeWhileTheButtonIsHeld) {
  fake->gyroscope = true;
  db::setSettingGyro(1);
  config::loadConfig();
  Play& play = enter();
  // Stops here if the scene did not take up the sensor and the setting; the rest would then be
  // testing touch mode.
  ASSERT_TRUE(play.usesGyro());
  press(play.throwButtonPoint());
  // Three times as long as a press needs to cast in touch mode, so holding alone is shown not to
  // be enough.
  wait(3000);
  EXPECT_FALSE(play.state().playFlags.isThrow);
  runtime->sensors().shake();
  wait(700);
  EXPECT_TRUE(play.state().playFlags.isThrow);
  release(play.throwButtonPoint());
  wait(700);
  EXPECT_EQ(play.state().castDistance, play.state().lineDistance);
  EXPECT_GT(play.state().castDistance, 550);
}

TEST_F(PlayTest, AShakeDuringTheRodsReturnDoesNotCast) {
  fake->gyroscope = true;
  db::setSettingGyro(1);
  config::loadConfig();
  Play& play = enter();
  press(play.throwButtonPoint());
  wait(100);  // still swinging back
  runtime->sensors().shake();
  runtime->advance(10);
  EXPECT_FALSE(play.state().playFlags.isThrow);
  wait(500);
  // Letting go without a cast sends the rod back. The next press follows at once and so falls
  // within that return, and the shake 100 ms later must not count as a cast either.
  release(play.throwButtonPoint());
  press(play.throwButtonPoint());  // finger back on during the return
  wait(100);
  runtime->sensors().shake();
  wait(600);
  EXPECT_FALSE(play.state().playFlags.isThrow);
  EXPECT_EQ(play.state().throwPhase, gp::ThrowPhase::Sleep);
}

TEST_F(PlayTest, TheManualReelTurnsOnlyWithTheFingerMovingAndTheAutomaticOneEvery50Ms) {
  Play& play = enter();
  castFor(play, 1000);
  const gp::Centimetres out = play.state().lineDistance;
  const engine::Point reel = play.throwButtonPoint();
  press(reel);
  wait(1000);
  EXPECT_EQ(play.state().lineDistance, out);
  // The finger goes to and fro across the button. Each move turns the reel one step of 5 cm
  // whichever way it goes, so four moves take in 20 cm.
  for (int i = 0; i < 4; ++i) move({reel.x + (i % 2 ? 5.0f : -5.0f), reel.y});
  EXPECT_EQ(play.state().lineDistance, out - 4 * 5);
  release(reel);

  db::addMyItem("IT4002", 1, 0);
  db::updateMyItemEquip("IT4002", 1);
  // Equipping changes the save, so a new visit is needed to pick up the automatic reel. From here
  // on the first scene's reference is out of use.
  Play& automatic = enter();
  ASSERT_TRUE(automatic.state().equipment.reelAuto);
  castFor(automatic, 1000);
  const gp::Centimetres before = automatic.state().lineDistance;
  const gp::Centimetres step = automatic.state().equipment.reelSpeed;
  press(reel);
  press(reel, 2);  // a second finger on the same button changes nothing
  wait(500);
  release(reel, 2);
  // 500 ms at one step per 50 ms makes ten steps. If the second finger had started a reel of its
  // own, there would be twenty.
  EXPECT_EQ(automatic.state().lineDistance, before - 10 * step);
  release(reel);
  wait(500);
  EXPECT_EQ(automatic.state().lineDistance, before - 10 * step);
}

// The hook button flies off over the reel button once the hook is set; the
// player's next press there must turn the reel, not vanish into it.
TEST_F(PlayTest, AReelPressRightAfterTheHookSetTurnsTheReel) {
  Play& play = enter();
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  const engine::Point button = play.throwButtonPoint();
  wait(100);
  const gp::Centimetres out = play.state().lineDistance;
  press(button);
  // No time passes between the press and the check, so no timer can move the line and a shorter
  // one must come from the reel.
  for (int i = 0; i < 4; ++i) move({button.x + (i % 2 ? 5.0f : -5.0f), button.y});
  EXPECT_LT(play.state().lineDistance, out);
  release(button);
}

// A line that snaps while the hook button is still on its way to the lever:
// the next bite brings the button up where the reel button stands.
TEST_F(PlayTest, AfterAnEarlySnapTheHookButtonComesBackToItsPlace) {
  Play& play = enter();
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  wait(300);  // the button is flying to the lever
  // Empties the line's health by hand. One turn of the reel follows, and the loop then allows up
  // to ten seconds for the snapped line to be wound in.
  play.state().line_vitality = 0;
  const engine::Point reel = play.throwButtonPoint();
  press(reel);
  move({reel.x + 5, reel.y});
  release(reel);
  for (int tick = 0; tick < 100 && play.state().playFlags.isThrow; ++tick) wait(100);
  ASSERT_FALSE(play.state().playFlags.isThrow) << "the snapped line was wound in";
  wait(1000);
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  // The second hooking alone does not prove the place, so the middle of the button is compared
  // with the point where the throw button stands.
  const engine::Bounds box = kelpra_test::findById(runtime->stage(), "btn_hook")->contentBounds();
  EXPECT_FLOAT_EQ((box.xMin + box.xMax) / 2, play.throwButtonPoint().x);
}

// The figures of a fight a player watches.
struct FightFigures {
  bool hooked;
  gp::Centimetres lineOut, margin;
  int tension, lineHealth, fishHealth, fishPower, direction, position, seconds;
  // Compares every member, so a single figure that moved in the background is enough to fail the
  // test.
  bool operator==(const FightFigures&) const = default;
};

// GoogleTest finds this by its name and argument and prints the figures in words when a comparison
// fails, instead of raw bytes.
void PrintTo(const FightFigures& f, std::ostream* out) {
  *out << "hooked " << f.hooked << ", line out " << f.lineOut << " cm, margin " << f.margin << " cm, tension "
       << f.tension << " %, line " << f.lineHealth << " %, fish " << f.fishHealth << " %, pull " << f.fishPower
       << " %, direction " << f.direction << ", position " << f.position << ", " << f.seconds << " s";
}

// The values are matched to the members by position. Most are plain ints, so two in the wrong
// order would still compile; change this list together with the struct.
FightFigures fightFigures(const gp::PlayState& s) {
  return {s.playFlags.isHit, s.lineDistance,  s.line_margin,   s.line_str_per, s.line_vitality, s.fish_vitality,
          s.fish_power,      s.fishDirection, s.fish_position, s.fightSeconds};
}

TEST_F(PlayTest, AFightStandsStillWhileTheWindowIsInTheBackground) {
  Play& play = enter();
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  const engine::Point reel = play.throwButtonPoint();
  wait(2000);
  press(reel);
  // Reels for at most 150 * 20 ms until the line is under tension. The finger then stays down, so
  // the window goes away in the middle of a pull, when the figures would change fastest.
  for (int i = 0; i < 150 && play.state().line_str_per == 0; ++i) {
    move({reel.x + (i % 2 ? 5.0f : -5.0f), reel.y});
    wait(20);
  }
  const FightFigures before = fightFigures(play.state());
  ASSERT_TRUE(before.hooked);
  ASSERT_GT(before.tension, 0) << "the line is under tension when the window goes";
  const double clockBefore = runtime->now();

  std::istringstream lines("focus lost\nwait 10000\nfocus gained\n");
  auto renderer = engine::Renderer::software(720, 1280);
  engine::ScriptRunner script(*runtime, *renderer, engine::parseScript(lines));
  // Due lines run before the focus is looked at, because the window still has it until the first
  // line is carried out. Breaking off before advance() keeps any frame of play from slipping in
  // between the return of the window and the comparison.
  do {
    ASSERT_TRUE(script.runDue());
    if (runtime->focused()) break;  // the last line is carried out
    runtime->advance(engine::Runtime::kFrameMs);
  } while (!script.finished());
  EXPECT_TRUE(runtime->focused());
  // The runtime keeps two clocks: now() drives the game and stands still in the background, while
  // clock() runs on through the ten seconds.
  EXPECT_EQ(runtime->now(), clockBefore);
  EXPECT_GE(runtime->clock(), clockBefore + 10000);
  EXPECT_EQ(fightFigures(play.state()), before);

  release(reel);
  wait(2000);
  EXPECT_GE(play.state().fightSeconds, before.seconds + 1) << "the fight goes on once the window is back";
}

TEST_F(PlayTest, AnEmptyLineIsWoundInAndTheThrowButtonComesBackWithNothingUsed) {
  Play& play = enter();
  const int bait = baitCount();
  castFor(play, 400);
  // One step of 5 cm brings the line to 150, the length at which a cast with no fish on it ends.
  play.state().lineDistance = 155;
  play.reelStep();
  ASSERT_TRUE(play.state().playFlags.isGameBreak);
  EXPECT_EQ(play.state().lineDistance, 150);
  wait(66 * 3 + 5);
  EXPECT_EQ(play.state().lineDistance, 150 - 3 * 20);
  // Three steps of 20 cm have left 90 cm, and five more wind in the rest. The 600 ms are for the
  // throw button's return.
  wait(66 * 5 + 600);
  EXPECT_TRUE(play.throwButtonUp());
  EXPECT_FALSE(play.state().playFlags.isThrow);
  EXPECT_EQ(play.lastHint(), 90);
  EXPECT_EQ(baitCount(), bait);
}

// One press that goes on turning after a short cast is wound in: the cast
// ends once and the throw button comes back once.
TEST_F(PlayTest, ReelingPastTheEndOfACastEndsNoFurtherCasts) {
  Play& play = enter();
  castFor(play, 30);
  const engine::Point reel = play.throwButtonPoint();
  ::testing::internal::CaptureStderr();
  press(reel);
  // The 550 cm cast reaches 150 after 400 / 5 = 80 moves. The other 120 or so fall on a cast that
  // is already over, and none of them may end it again.
  for (int i = 0; i < 200; ++i) {
    move({reel.x + (i % 2 ? 5.0f : -5.0f), reel.y});
    wait(20);
  }
  wait(1000);
  const std::string log = ::testing::internal::GetCapturedStderr();
  release(reel);
  int ends = 0;
  // Each end of a cast writes one such entry to the log, so counting them counts the ends.
  for (std::size_t at = log.find("cast ending="); at != std::string::npos; at = log.find("cast ending=", at + 1)) ++ends;
  EXPECT_EQ(ends, 1) << log;
  EXPECT_TRUE(play.throwButtonUp());
  EXPECT_EQ(play.state().lineDistance, 0);
}

TEST_F(PlayTest, TheEndOfACastRunsOnceAndNothingActsOnTheCastAfterIt) {
  Play& play = enter();
  castFor(play, 400);
  hookFish(play);
  play.state().line_vitality = 0;
  play.endFight(false);
  const gp::Centimetres after = play.state().lineDistance;
  // Repeats the end and then calls a reel step and a power step directly, as a late touch or timer
  // would. No time passes, so any change in length would be their doing.
  play.endFight(false);
  play.reelStep();
  play.powerTick();
  EXPECT_EQ(play.state().lineDistance, after);
  // The winding timer must still run after the repeated calls, while the fight's own timer must be
  // gone.
  EXPECT_TRUE(TimerArr.count("minusDistance"));
  EXPECT_FALSE(TimerArr.count("changePowerFish"));
  wait(3000);
  EXPECT_TRUE(play.throwButtonUp());
  EXPECT_EQ(play.state().riseStock, 0);
  EXPECT_FALSE(play.state().playFlags.isChance);
}

TEST_F(PlayTest, ChanceEndsWithTheCast) {
  Play& play = enter();
  castFor(play, 400);
  // Sets up a bite that was never answered: there is a chance and a fish, but no hook. The cast
  // then ends at 150 cm.
  play.state().playFlags.isChance = true;
  play.state().hookedFish = gp::hookedFishFrom(*data::getFish("FS0001"));
  play.state().lineDistance = 150;
  play.endFight(false);
  EXPECT_FALSE(play.state().playFlags.isChance);
  EXPECT_FALSE(TimerArr.count("chancePlay"));
  // A late tap on the hook button must not start a fight with the fish of the finished cast.
  play.startFight();
  EXPECT_FALSE(play.state().playFlags.isHit);
}

TEST_F(PlayTest, ThePanelSideIsSavedAndKeptOnTheNextEntry) {
  Play& play = enter();
  const engine::Point panel = play.tensionPanelPoint();
  press(panel);
  move({100, panel.y});
  release({100, panel.y});
  wait(300);
  EXPECT_EQ(db::getUdb()->tention_align, "right");
  Play& again = enter();
  // The saved word and the panel's own place differ: with "right" stored, the panel stands left of
  // the centre and the lever right of it.
  EXPECT_LT(again.tensionPanelPoint().x, Screen.CENTER_X);
  EXPECT_GT(again.riseLeverPoint().x, Screen.CENTER_X);
}

TEST_F(PlayTest, TheTackleBoxRefusesChangesWhileTheLineIsOutAndEquipsOnTheSecondTap) {
  db::addMyItem("IT1002", 1, 0);
  Play& play = enter();
  play.openTackleBox();
  castFor(play, 400);
  // The second tap would normally equip the rod. With the line out it has to leave the old rod in
  // place and show the message instead.
  play.tapItem("IT1002");
  play.tapItem("IT1002");
  EXPECT_EQ(play.tackleMessage(), utils::getLang("play", 10));
  EXPECT_EQ(play.state().equipment.rodId, "IT1001");

  // Brings the line in the quick way: at 150 cm the next reel step ends the cast, and two seconds
  // let it be wound in.
  play.state().lineDistance = 150;
  play.reelStep();
  wait(2000);
  ASSERT_FALSE(play.state().playFlags.isFishing);
  // The list is built anew and the choice starts over, so the first tap below selects again and
  // the second one equips.
  play.buildTackleList("IC0001");
  play.tapItem("IT1002");
  EXPECT_EQ(play.state().equipment.rodId, "IT1001");
  play.tapItem("IT1002");
  EXPECT_EQ(play.state().equipment.rodId, "IT1002");
  // Adds up the equipped flags of the category. A sum of 1 shows that the old rod was taken off as
  // the new one went on.
  int rods = 0;
  for (const db::MyItem& item : db::getMyItemCategory("IC0001")) rods += item.is_equip;
  EXPECT_EQ(rods, 1);
}

TEST_F(PlayTest, TheTripsLimitForcesTheGoHomeWindowAtTheReset) {
  Play& play = enter();
  // The limit is looked at when a cast is reset, so setting the count alone would not open the
  // window.
  play.state().catchCount = init::defaultFishPerDay;
  play.resetCast();
  wait(200);
  EXPECT_TRUE(play.homeConfirmShowing());
}

TEST_F(PlayTest, GoingHomeEmptiesTodaysCatchesAndOpensTheLoadingScreenOnce) {
  db::addTodayFish("FS0001", 1, 200, 150, "xs", "m", 30, "c");
  Play& play = enter();
  play.showHomeConfirm(false);
  play.goHomeYes();
  // Stands for a double tap on yes, which must leave the hand-over checked below as it is.
  play.goHomeYes();
  EXPECT_TRUE(db::getTodayFishList().empty());
  runtime->advance(10);
  ASSERT_TRUE(LoadingStandIn::given.is_object());
  EXPECT_EQ(LoadingStandIn::given["page"], "source.home");
  EXPECT_EQ(LoadingStandIn::given["text"], nlohmann::json::array({utils::getLang("play", 390)}));
  EXPECT_EQ(LoadingStandIn::given["showtime"], 3000);
  EXPECT_EQ(LoadingStandIn::given["stopMusicName"], "battle");
}

TEST_F(PlayTest, AHookedFishIsLandedAtOneAndAHalfMetres) {
  Play& play = enter();
  castFor(play, 400);
  hookFish(play);
  ASSERT_TRUE(play.state().playFlags.isHit);
  // Ample slack for the reeling that follows. The loop lets no time pass, so no timer runs between
  // its steps and the reel alone brings the fish in.
  play.state().line_margin = 1000;
  while (!play.state().playFlags.isGameBreak) play.reelStep();
  EXPECT_EQ(play.state().lineDistance, gp::kLandedAt);
  EXPECT_EQ(play.state().catchCount, 1);
}

TEST_F(PlayTest, AFlickSetsTheHookOnlyDuringAChanceAndATiltRaisesTheRod) {
  fake->gyroscope = true;
  db::setSettingGyro(1);
  config::loadConfig();
  Play& play = enter();
  castFor(play, 400);
  // The first flick comes with no fish biting and must do nothing. The same flick is sent again
  // after the chance has been set by hand.
  runtime->sensors().flick(runtime->now());
  wait(200);
  EXPECT_FALSE(play.state().playFlags.isHit);
  play.state().playFlags.isChance = true;
  play.state().hookedFish = gp::hookedFishFrom(*data::getFish("FS0001"));
  runtime->sensors().flick(runtime->now());
  wait(200);
  EXPECT_TRUE(play.state().playFlags.isHit);
  // Holds the rotation exactly at the tilt threshold, which must already count as a raise. Back at
  // 0 the rod goes down again.
  runtime->sensors().setSteadyRate(engine::Sensors::kTiltRate);
  wait(50);
  EXPECT_TRUE(play.state().playFlags.isRise);
  runtime->sensors().setSteadyRate(0);
  wait(50);
  EXPECT_FALSE(play.state().playFlags.isRise);
}

// Runs autoplay a frame at a time, as the script does; false if it never ends.
bool autoplay(engine::Runtime& runtime, int casts) {
  auto turn = startAutoplay(casts);
  // The bound of 108000 frames, half an hour at 60 a second, turns a stuck autoplay into a failed
  // test instead of an endless one.
  for (int frame = 0; frame < 60 * 60 * 30; ++frame) {
    runtime.advance(engine::Runtime::kFrameMs);
    if (turn().done) return true;
  }
  return false;
}

// Runs a script on the runtime until it ends; false when a line failed.
bool runScript(engine::Runtime& runtime, const std::string& text) {
  std::istringstream lines(text);
  auto renderer = engine::Renderer::software(720, 1280);
  engine::ScriptRunner script(runtime, *renderer, engine::parseScript(lines));
  for (int frame = 0; frame < 60 * 60 * 30 && !script.finished(); ++frame) {
    // Lines that are due run before the frame is advanced. A failed line ends the run at once, and
    // running out of frames also gives false.
    if (!script.runDue()) return false;
    runtime.advance(engine::Runtime::kFrameMs);
  }
  return script.finished();
}

// The script's finger casts, and autoplay takes the cast over where it stands.
TEST_F(PlayTest, AutoplayPlaysOnACastMadeByHand) {
  dev::forceFishID = {{"AR0001", {"FS0001"}}};
  struct Case {
    const char* name;
    std::function<void(Play&)> before;
  };
  const Case cases[] = {
      {"the line in the water", [this](Play& play) { castFor(play, 400); }},
      {"a fish hooked", [this](Play& play) { hookAtTheFirstNibble(play); }},
      {"the line winding in", [this](Play& play) {
         castFor(play, 30);
         play.state().lineDistance = 155;
         play.reelStep();
       }},
  };
  for (const Case& c : cases) {
    Play& play = enter();
    const int landed = play.state().catchCount;
    c.before(play);
    // One cast is asked for and one is already under way, so autoplay has to finish that one and
    // count it as its own.
    ASSERT_TRUE(autoplay(*runtime, 1)) << c.name;
    EXPECT_TRUE(play.throwButtonUp()) << c.name;
    EXPECT_FALSE(play.state().playFlags.isThrow) << c.name;
    // An empty line that is already winding in can bring no fish, so that case is checked for its
    // clean end alone.
    if (std::string(c.name) != "the line winding in") EXPECT_EQ(play.state().catchCount, landed + 1) << c.name;
  }
}

TEST_F(PlayTest, AutoplayBeforeTheTutorialIsDoneStopsTheScriptOnItsLine) {
  db::setTutorial(0);
  user::loadUdb();
  enter();
  // Gives the runtime the function behind the script's autoplay command, which the second line of
  // the script below calls.
  runtime->setAutoplay(startAutoplay);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(runScript(*runtime, "wait 10\nautoplay 3\n"));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(runtime->exitCode(), 2);
  EXPECT_NE(log.find("script line 2: autoplay needs the tutorial done or skipped (--dev skipTutorial=true)"),
            std::string::npos)
      << log.substr(0, 3000);
  EXPECT_EQ(log.find("cast ending="), std::string::npos) << log;
}

TEST_F(PlayTest, AutoplayPlaysItsCastsAndStopsAtTheTripsLimit) {
  dev::forceFishID = {{"AR0001", {"FS0001"}}};
  Play& play = enter();
  ASSERT_TRUE(autoplay(*runtime, 2));
  EXPECT_EQ(play.state().catchCount, 2);
  EXPECT_TRUE(play.throwButtonUp());

  // One fish short of the limit, so the five casts asked for must stop after the first catch, with
  // the go-home window open.
  play.state().catchCount = init::defaultFishPerDay - 1;
  ASSERT_TRUE(autoplay(*runtime, 5));
  EXPECT_EQ(play.state().catchCount, init::defaultFishPerDay);
  EXPECT_TRUE(play.homeConfirmShowing());
}

TEST_F(PlayTest, AutoplayInGyroscopeModeSetsTheHookAReactionTimeAfterTheRodTipDips) {
  fake->gyroscope = true;
  db::setSettingGyro(1);
  config::loadConfig();
  dev::forceFishID = {{"AR0001", {"FS0001"}}};
  Play& play = enter();
  auto turn = startAutoplay(1);
  // -1 means not seen yet. Only the first frame of each event is kept, so the gap is measured from
  // the earliest dip the player could have noticed.
  double firstDipAt = -1, hookedAt = -1;
  for (int frame = 0; frame < 60 * 60 * 5 && !turn().done; ++frame) {
    const auto& flags = play.state().playFlags;
    if (flags.isRequestRod && firstDipAt < 0) firstDipAt = runtime->now();
    if (flags.isHit && hookedAt < 0) hookedAt = runtime->now();
    runtime->advance(engine::Runtime::kFrameMs);
  }
  ASSERT_GE(hookedAt, 0);
  ASSERT_GE(firstDipAt, 0) << "hooked with no dip to see";
  // A shorter gap would mean that autoplay answered the bite sooner than its own reaction time
  // allows.
  EXPECT_GE(hookedAt - firstDipAt, kReactionMs);
}

TEST_F(PlayTest, TheTripKeepsTheDateItBeganOnWhileTheFishBiteByTheNewMonth) {
  for (int step = 0; step < 7; ++step) db::forwardWeek();  // the last step of April's fourth week
  user::loadUdb();
  ASSERT_EQ(user::profile.month, 4);
  Play& play = enter();
  EXPECT_EQ(play.state().tripMonth, 4);
  EXPECT_EQ(play.state().tripWeek, 4);
  // Entering the scene moves the calendar on from April to May. The trip keeps month 4 and week 4
  // in its own state, while the profile already has the new month.
  EXPECT_EQ(user::profile.month, 5);
}

TEST_F(PlayTest, TutorialGatesHoldBackAPressButNeverARelease) {
  db::setTutorial(0);
  // With step 122 done, the visit opens at step 123, whose window holds back the throw button.
  db::addTutorial(122, "done");
  user::loadUdb();
  Play& play = enter();
  ASSERT_EQ(NowTutorialID, 123);  // its window is open
  press(play.throwButtonPoint());
  // Longer than the second a cast needs, so a press that slipped through would have fired.
  wait(1200);
  EXPECT_FALSE(play.state().playFlags.isTouchBtnThrow);
  EXPECT_FALSE(play.state().playFlags.isThrow);
  release(play.throwButtonPoint());

  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_yes"));
  wait(300);
  press(play.throwButtonPoint());
  wait(300);
  EXPECT_TRUE(play.state().playFlags.isTouchBtnThrow);
  // Changes the step between press and release. If the release were gated like the press, the
  // button would stay held with no finger on it.
  setTutorialID(133);  // the step moved on while the finger is down
  release(play.throwButtonPoint());
  EXPECT_FALSE(play.state().playFlags.isTouchBtnThrow);
}

// The tackle box with the rod tab and two rods, drawn to <build>/screenshots/ for a look by eye.
TEST_F(PlayTest, TheItemOverlaysMarkTheEquippedTheSelectedAndTheUnequippable) {
  db::addMyItem("IT6001", 1, 0);  // can be equipped
  db::addMyItem("IT6004", 1, 0);  // cannot
  Play& play = enter();
  play.openTackleBox();
  play.buildTackleList("IC0006");
  auto overlay = [this](const char* item, const char* name) {
    auto cell = kelpra_test::findById(runtime->stage(), item);
    // The overlays have the same names in every cell, so the search is confined to the cell of the
    // one item.
    return kelpra_test::findById(static_cast<const engine::Group&>(*cell), name);
  };
  auto shows = [&](const char* item, const char* name) {
    auto node = overlay(item, name);
    return node->isVisible && node->alpha > 0;
  };
  // Nothing of the category is equipped: the first item wears the equipped mark.
  EXPECT_TRUE(shows("IT6001", "item_active"));
  EXPECT_FALSE(shows("IT6004", "item_active"));

  play.tapItem("IT6004");
  EXPECT_TRUE(shows("IT6004", "item_noequip"));
  EXPECT_FALSE(shows("IT6004", "item_select"));
  // A second tap equips an ordinary item; on this one it must change nothing.
  play.tapItem("IT6004");
  EXPECT_TRUE(shows("IT6004", "item_noequip"));
  EXPECT_FALSE(shows("IT6004", "item_active"));

  // Selecting another item also clears the mark of the refused one, and the 150 ms let both
  // changes settle.
  play.tapItem("IT6001");
  wait(150);
  EXPECT_TRUE(shows("IT6001", "item_select"));
  EXPECT_FALSE(shows("IT6004", "item_noequip"));

  play.tapItem("IT6001");
  EXPECT_TRUE(shows("IT6001", "item_active"));
  EXPECT_FALSE(shows("IT6001", "item_select"));
  EXPECT_FALSE(shows("IT6004", "item_active"));
}

TEST_F(PlayTest, APressedTabTurnsOrangeWithABigIconAndItsReleaseFillsTheList) {
  Play& play = enter();
  play.openTackleBox();
  wait(400);
  auto tab = kelpra_test::findById(runtime->stage(), "btn_equip_category");  // the rods, the current category
  const auto& siblings = tab->parent()->children();
  // The icon has no id of its own here and is found as the node right after the tab. Adding a node
  // between the two in the scene would break this lookup.
  auto icon = *(std::find(siblings.begin(), siblings.end(), tab) + 1);
  // Moves the list to another category first, so that the final check can tell whether the release
  // really switched it back.
  play.buildTackleList("IC0002");
  const engine::Bounds box = tab->contentBounds();
  const engine::Point centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};

  press(centre);
  EXPECT_EQ(tab->fill, (engine::Color{1, 0.75f, 0, 1}));
  EXPECT_FLOAT_EQ(icon->xScale, 1.5f);
  release(centre);
  // On release the tab goes to the green and the 1.2 icon of the chosen category, not back to a
  // plain look.
  EXPECT_EQ(tab->fill, (engine::Color{0.5f, 1, 0.5f, 1}));
  EXPECT_FLOAT_EQ(icon->xScale, 1.2f);
  EXPECT_EQ(play.state().tackleCategory, "IC0001");
}

TEST_F(PlayTest, ScreenshotOfTheTackleBox) {
  // The resource folder is a global. It points at the built pictures for the drawing and is set
  // back to "res" at the end.
  engine::setResourceFolder(std::filesystem::path(KELPRA_BINARY_DIR) / "resources");
  db::addMyItem("IT1002", 1, 0);
  Play& play = enter();
  play.openTackleBox();
  wait(400);
  play.tapItem("IT1002");
  wait(200);
  EXPECT_EQ(play.tackleMessage(), "");
  auto renderer = engine::Renderer::software(720, 1280);
  const std::filesystem::path folder = std::filesystem::path(KELPRA_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  renderer->drawFrame(runtime->stage(), engine::Color{1, 1, 1, 1});
  ASSERT_TRUE(renderer->saveScreenshot(folder / "play-tackle-box.png"));
  engine::setResourceFolder("res");
}

TEST_F(PlayTest, OvercastGreysEverySeaLayerAndTheFarthestWavesStandStill) {
  // Fixes the next random draw, so it has to come before enter(), which picks the weather.
  runtime->random().script({3});  // the visit's weather
  Play& play = enter();
  EXPECT_EQ(play.weather().name, "Overcast");
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
  const auto& [farStrip, farMirror] = play.waves()[4];
  // The scales are noted before the wait, so that the nine seconds show which layers move: the
  // farthest must keep its value and the two nearest must not.
  const float farScale = farStrip->yScale;
  const std::vector<float> scales = {play.waves()[0].first->yScale, play.waves()[1].first->yScale};
  wait(9000);
  for (const auto& [strip, mirror] : play.waves()) {
    EXPECT_EQ(strip->fill, grey);
    EXPECT_EQ(mirror->fill, grey);
    // Each strip has a mirrored twin with a negative xScale. Both need the same height at all
    // times, or the wave would step where they meet.
    EXPECT_EQ(strip->yScale, mirror->yScale);
    EXPECT_LT(mirror->xScale, 0);
  }
  EXPECT_FLOAT_EQ(farStrip->yScale, farScale);
  EXPECT_FLOAT_EQ(farMirror->yScale, farScale);
  EXPECT_FLOAT_EQ(farStrip->alpha, 1);
  EXPECT_NE(play.waves()[0].first->yScale, scales[0]);
  EXPECT_NE(play.waves()[1].first->yScale, scales[1]);
  EXPECT_LE(play.backdrop()->y, 0);
  EXPECT_GE(play.backdrop()->y, -10);
}

TEST_F(PlayTest, SunnyWeatherLeavesTheSeaUntinted) {
  runtime->random().script({1});
  Play& play = enter();
  EXPECT_EQ(play.weather().key, "weather_sunny");
  EXPECT_EQ(play.waves()[0].first->fill, engine::Color{});
}

TEST_F(PlayTest, TheLineFollowsTheFloatAndThenTheFishInPlace) {
  Play& play = enter();
  castFor(play, 400);
  const engine::Line* line = play.fishingLine();
  ASSERT_TRUE(line && line->isVisible);
  // The float stands 12.5 pixels higher for each metre of line. The 400 ms hold gives 700 cm, so
  // it lies 400 - 87.5 = 312.5 below the centre. The tolerance of 13 is about one metre of line.
  const float floatY = Screen.CENTER_Y + 400 - static_cast<float>(gp::metres(play.state().lineDistance)) * 12.5f;
  EXPECT_NEAR(line->points().back().y, floatY, 13);
  hookFish(play);
  wait(300);
  // The pointer taken before the fight must still be the scene's line, which shows that its points
  // are updated in place.
  EXPECT_EQ(play.fishingLine(), line);  // moved, never rebuilt
  ASSERT_EQ(line->points().size(), 2u);
}

TEST_F(PlayTest, WithTheDebugSwitchesOffNothingOfTheOverlayShows) {
  Play& play = enter();
  castFor(play, 400);
  hookFish(play);
  const gp::Centimetres distance = play.state().lineDistance;
  for (const char* id : {"debug", "btn_warp", "no_show_kelpra"}) {
    auto node = kelpra_test::findById(runtime->stage(), id);
    ASSERT_TRUE(node) << id;
    bool shown = true;
    // Visibility is gathered over the node and all its groups, because hiding a parent is enough
    // to hide the overlay.
    for (const engine::Node* n = node.get(); n; n = n->parent()) shown = shown && n->isVisible;
    EXPECT_FALSE(shown) << id;
    kelpra_test::tapId(*runtime, id);
  }
  EXPECT_FALSE(dev::isOpenDebugWindow);
  EXPECT_FALSE(play.debugOverlay()->hideBigBanner());
  EXPECT_EQ(play.state().lineDistance, distance);
}

class DebugOverlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    dev::isShowDebugInfo = dev::isShowDebugButton = true;
  }
  void TearDown() override {
    // The open flag is reset along with the two switches, since the tests here open the panel and
    // the flag outlasts the scene.
    dev::isShowDebugInfo = dev::isShowDebugButton = dev::isOpenDebugWindow = false;
    PlayTest::TearDown();
  }
};

TEST_F(DebugOverlayTest, TheIconSlidesThePanelAndButtonsAndTheChoiceLastsToTheNextVisit) {
  Play& play = enter();
  // Belongs to this visit. After the next enter() the overlay has to be taken from the new scene,
  // as is done below.
  DebugOverlay& debug = *play.debugOverlay();
  EXPECT_FLOAT_EQ(debug.panel()->y, 200);
  EXPECT_FLOAT_EQ(debug.buttons()->x, -200);
  EXPECT_EQ(debug.readout("fish_power")->text(), "0 %");
  EXPECT_EQ(debug.readout("line_margin")->text(), "0.00 m");
  EXPECT_EQ(debug.readout("line_vitality")->text(), "100 %");
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "debug"));
  wait(150);
  EXPECT_TRUE(dev::isOpenDebugWindow);
  EXPECT_FLOAT_EQ(debug.panel()->y, 0);
  EXPECT_FLOAT_EQ(debug.buttons()->x, 0);

  Play& again = enter();
  EXPECT_FLOAT_EQ(again.debugOverlay()->panel()->y, 0);
}

TEST_F(DebugOverlayTest, TheBannerToggleFlipsOnRelease) {
  dev::isOpenDebugWindow = true;
  Play& play = enter();
  DebugOverlay& debug = *play.debugOverlay();
  EXPECT_EQ(debug.bannerToggle()->text(), "Show Kelpra Text");
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "no_show_kelpra"));
  // Long enough for the press animation to end, so the text's scale is back at 1.
  wait(600);
  EXPECT_TRUE(debug.hideBigBanner());
  EXPECT_EQ(debug.bannerToggle()->text(), "Hidden Kelpra Text");
  EXPECT_FLOAT_EQ(debug.bannerToggle()->xScale, 1);
  EXPECT_FALSE(enter().debugOverlay()->hideBigBanner());  // every visit starts showing it
}

TEST_F(DebugOverlayTest, WarpBringsAHookedFishToTheBoatAndOtherwiseOnlyAnimates) {
  dev::isOpenDebugWindow = true;
  Play& play = enter();
  castFor(play, 400);
  const gp::Centimetres cast = play.state().lineDistance;
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_warp"));
  EXPECT_EQ(play.state().lineDistance, cast);
  hookFish(play);
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_warp"));
  // One centimetre under the landing length, so the next reel step lands the fish.
  EXPECT_EQ(play.state().lineDistance, 149);
}

TEST_F(PlayTest, TheLandedFishWigglesOnTheSuccessScreenUntilTheNextButton) {
  dev::forceFishID = {{"AR0001", {"FS0001"}}};
  Play& play = enter();
  castFor(play, 400);
  hookFish(play);
  play.state().lineDistance = 149;
  play.reelStep();
  // Half a second before kScreenMs the figure is there at full size but still. Three seconds later
  // it moves, and the next button stops it at once.
  wait(SuccessScreen::kScreenMs - 500);
  ASSERT_TRUE(play.fishFigure());
  EXPECT_FLOAT_EQ(play.fishFigure()->layout().scale, 1);
  EXPECT_FALSE(play.fishFigure()->swimming());
  wait(3000);
  EXPECT_TRUE(play.fishFigure()->swimming());
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_success_next"));
  EXPECT_FALSE(play.fishFigure()->swimming());
  // SetUp() does not reset the forced fish, so the test clears it itself.
  dev::forceFishID.clear();
}

// The landing: the sea zooms to 1.2 as the catch rises and the shimmer plays;
// from 4000 ms the sea comes back to 1 and the shimmer fades out, re-centred,
// before it stops with the success screen.
TEST_F(PlayTest, TheSeaZoomsAndShimmersWhileTheCatchComesUpThenSettles) {
  Play& play = enter();
  castFor(play, 400);
  hookFish(play);
  play.state().lineDistance = 149;
  play.reelStep();
  wait(2100);
  EXPECT_NEAR(play.sea()->xScale, 1.2f, 1e-3);
  EXPECT_NEAR(play.sea()->yScale, 1.2f, 1e-3);
  EXPECT_TRUE(play.shimmer()[0]->isVisible);
  // Takes off the 2100 ms already spent, which puts the check 1950 ms after kMoveUpMs. The shimmer
  // is then almost faded out but has not been taken away yet.
  wait(SuccessScreen::kMoveUpMs - 2100 + 1950);
  EXPECT_NEAR(play.sea()->xScale, 1, 1e-2);
  EXPECT_LT(play.shimmer()[0]->alpha + play.shimmer()[1]->alpha, 0.06f);
  EXPECT_NEAR(play.shimmer()[0]->anchorX, 0.5f, 0.01f);
  EXPECT_NEAR(play.shimmer()[1]->anchorX, 0.5f, 0.01f);
}

TEST_F(PlayTest, ARecordSizeHookSetSendsUpRedSparksForAnOrdinaryRank) {
  // Must be set before the hook, because the fish's size is settled as it is hooked; the assert
  // below makes sure that it came out as "xl".
  dev::forceKelpra = true;
  Play& play = enter();
  castFor(play, 400);
  hookFish(play);  // FS0001, rank "c"
  ASSERT_EQ(play.state().hookedFish->size_now, "xl");
  // The sparks start with a delay: there are none at 350 ms and some at 500 ms. The other set has
  // to stay empty, as the fish's rank is an ordinary one.
  wait(350);
  EXPECT_EQ(play.sparks(false)->particleCount(), 0u);
  wait(150);
  EXPECT_TRUE(play.sparks(false)->isEmitting());
  EXPECT_GT(play.sparks(false)->particleCount(), 0u);
  EXPECT_EQ(play.sparks(true)->particleCount(), 0u);
  dev::forceKelpra = false;
}

}  // namespace
}  // namespace game::source::play
