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
#include "tests/game/play/play_fixture.h"
#include "tests/support/scene_kit.h"
#include "tests/game/loading_stand_in.h"

namespace game::source::play {
namespace {

namespace gp = game::play;

TEST_F(PlayTest, CastLengthGrowsWithTheHoldUpTo20Metres) {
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
  db::setSettingHint(1);
  Play& play = enter();
  const int bait = baitCount();
  press(play.throwButtonPoint());
  wait(500);
  release(play.throwButtonPoint());
  wait(1500);
  EXPECT_FALSE(play.state().playFlags.isThrow);
  EXPECT_EQ(play.state().lineDistance, 0);
  EXPECT_EQ(play.state().throwPhase, gp::ThrowPhase::Sleep);
  EXPECT_TRUE(play.throwButtonUp());
  EXPECT_TRUE(textShown(utils::getLang("play", 90)));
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
  EXPECT_EQ(play.state().castDistance, 550);
  EXPECT_TRUE(TimerArr.count("playFishing"));
}

TEST_F(PlayTest, GyroscopeModeCastsOnlyOnAShakeWhileTheButtonIsHeld) {
  fake->gyroscope = true;
  db::setSettingGyro(1);
  config::loadConfig();
  Play& play = enter();
  ASSERT_TRUE(play.usesGyro());
  press(play.throwButtonPoint());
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
  for (int i = 0; i < 4; ++i) move({reel.x + (i % 2 ? 5.0f : -5.0f), reel.y});
  EXPECT_EQ(play.state().lineDistance, out - 4 * 5);
  release(reel);

  db::addMyItem("IT4002", 1, 0);
  db::updateMyItemEquip("IT4002", 1);
  Play& automatic = enter();
  ASSERT_TRUE(automatic.state().equipment.reelAuto);
  castFor(automatic, 1000);
  const gp::Centimetres before = automatic.state().lineDistance;
  const gp::Centimetres step = automatic.state().equipment.reelSpeed;
  press(reel);
  press(reel, 2);  // a second finger on the same button changes nothing
  wait(500);
  release(reel, 2);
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
  play.state().line_vitality = 0;
  const engine::Point reel = play.throwButtonPoint();
  press(reel);
  move({reel.x + 5, reel.y});
  release(reel);
  for (int tick = 0; tick < 100 && play.state().playFlags.isThrow; ++tick) wait(100);
  ASSERT_FALSE(play.state().playFlags.isThrow) << "the snapped line was wound in";
  wait(1000);
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  const engine::Bounds box = kelpra_test::findById(runtime->stage(), "btn_hook")->contentBounds();
  EXPECT_FLOAT_EQ((box.xMin + box.xMax) / 2, play.throwButtonPoint().x);
}

// The figures of a fight a player watches.
struct FightFigures {
  bool hooked;
  gp::Centimetres lineOut, margin;
  int tension, lineHealth, fishHealth, fishPower, direction, position, seconds;
  bool operator==(const FightFigures&) const = default;
};

void PrintTo(const FightFigures& f, std::ostream* out) {
  *out << "hooked " << f.hooked << ", line out " << f.lineOut << " cm, margin " << f.margin << " cm, tension "
       << f.tension << " %, line " << f.lineHealth << " %, fish " << f.fishHealth << " %, pull " << f.fishPower
       << " %, direction " << f.direction << ", position " << f.position << ", " << f.seconds << " s";
}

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
  do {
    ASSERT_TRUE(script.runDue());
    if (runtime->focused()) break;  // the last line is carried out
    runtime->advance(engine::Runtime::kFrameMs);
  } while (!script.finished());
  EXPECT_TRUE(runtime->focused());
  EXPECT_EQ(runtime->now(), clockBefore);
  EXPECT_GE(runtime->clock(), clockBefore + 10000);
  EXPECT_EQ(fightFigures(play.state()), before);

  release(reel);
  wait(2000);
  EXPECT_GE(play.state().fightSeconds, before.seconds + 1) << "the fight goes on once the window is back";
}

TEST_F(PlayTest, AnEmptyLineIsWoundInAndTheThrowButtonComesBackWithNothingUsed) {
  db::setSettingHint(1);
  Play& play = enter();
  const int bait = baitCount();
  castFor(play, 400);
  play.state().lineDistance = 155;
  reelOnce(play);
  ASSERT_TRUE(play.state().playFlags.isGameBreak);
  EXPECT_EQ(play.state().lineDistance, 150);
  wait(66 * 3 + 5);
  EXPECT_EQ(play.state().lineDistance, 150 - 3 * 20);
  wait(66 * 5 + 600);
  EXPECT_TRUE(play.throwButtonUp());
  EXPECT_FALSE(play.state().playFlags.isThrow);
  EXPECT_TRUE(textShown(utils::getLang("play", 90)));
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
  for (int i = 0; i < 200; ++i) {
    move({reel.x + (i % 2 ? 5.0f : -5.0f), reel.y});
    wait(20);
  }
  wait(1000);
  const std::string log = ::testing::internal::GetCapturedStderr();
  release(reel);
  int ends = 0;
  for (std::size_t at = log.find("cast ending="); at != std::string::npos; at = log.find("cast ending=", at + 1)) ++ends;
  EXPECT_EQ(ends, 1) << log;
  EXPECT_TRUE(play.throwButtonUp());
  EXPECT_EQ(play.state().lineDistance, 0);
}

TEST_F(PlayTest, TheEndOfACastRunsOnceAndNothingActsOnTheCastAfterIt) {
  Play& play = enter();
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  play.state().line_vitality = 0;
  ::testing::internal::CaptureStderr();
  reelOnce(play);  // the line snaps
  const gp::Centimetres after = play.state().lineDistance;
  reelOnce(play);
  reelOnce(play);
  EXPECT_EQ(play.state().lineDistance, after);
  EXPECT_TRUE(TimerArr.count("minusDistance"));
  EXPECT_FALSE(TimerArr.count("changePowerFish"));
  wait(5000);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("cast ending="), log.rfind("cast ending=")) << log;
  EXPECT_NE(log.find("cast ending=snapped"), std::string::npos) << log;
  EXPECT_TRUE(play.throwButtonUp());
  EXPECT_EQ(play.state().riseStock, 0);
  EXPECT_FALSE(play.state().playFlags.isChance);
}

// In gyroscope mode no hook button covers the reel while a fish nibbles.
TEST_F(PlayTest, ChanceEndsWithTheCast) {
  fake->gyroscope = true;
  db::setSettingGyro(1);
  config::loadConfig();
  dev::forceFishID = {{"AR0001", {"FS0001"}}};
  Play& play = enter();
  press(play.throwButtonPoint());
  wait(600);
  runtime->sensors().shake();
  wait(500);
  release(play.throwButtonPoint());
  wait(700);
  for (int tick = 0; tick < 600 && !play.state().playFlags.isChance; ++tick) wait(100);
  ASSERT_TRUE(play.state().playFlags.isChance);
  play.state().lineDistance = 155;
  reelOnce(play);  // in to the boat with the fish still nibbling
  EXPECT_TRUE(play.state().playFlags.isGameBreak);
  EXPECT_FALSE(play.state().playFlags.isChance);
  EXPECT_FALSE(TimerArr.count("chancePlay"));
  runtime->sensors().flick(runtime->now());
  wait(200);
  EXPECT_FALSE(play.state().playFlags.isHit);
}

TEST_F(PlayTest, TheTripsLimitForcesTheGoHomeWindowAtTheReset) {
  Play& play = enter();
  play.state().catchCount = init::defaultFishPerDay;
  castFor(play, 30);
  ASSERT_NO_FATAL_FAILURE(reelIn(play));
  EXPECT_TRUE(onScreen("btn_home_yes"));
  EXPECT_FALSE(onScreen("btn_home_close"));
}

TEST_F(PlayTest, GoingHomeEmptiesTodaysCatchesAndOpensTheLoadingScreenOnce) {
  db::addTodayFish("FS0001", 1, 200, 150, "xs", "m", 30, "c");
  enter();
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_home"));
  wait(300);
  ASSERT_TRUE(onScreen("btn_home_close"));
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_home_yes"));
  kelpra_test::tapId(*runtime, "btn_home_yes");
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
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  play.state().line_margin = 1000;  // slack enough to reel it all in
  const engine::Point reel = play.throwButtonPoint();
  press(reel);
  for (int i = 0; i < 1000 && !play.state().playFlags.isGameBreak; ++i) move({reel.x + (i % 2 ? 5.0f : -5.0f), reel.y});
  release(reel);
  EXPECT_EQ(play.state().lineDistance, gp::kLandedAt);
  EXPECT_EQ(play.state().catchCount, 1);
}

TEST_F(PlayTest, AFlickSetsTheHookOnlyDuringAChanceAndATiltRaisesTheRod) {
  fake->gyroscope = true;
  db::setSettingGyro(1);
  config::loadConfig();
  Play& play = enter();
  castFor(play, 400);
  runtime->sensors().flick(runtime->now());
  wait(200);
  EXPECT_FALSE(play.state().playFlags.isHit);
  play.state().playFlags.isChance = true;
  play.state().hookedFish = gp::hookedFishFrom(*data::getFish("FS0001"));
  runtime->sensors().flick(runtime->now());
  wait(200);
  EXPECT_TRUE(play.state().playFlags.isHit);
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
         reelOnce(play);
       }},
  };
  for (const Case& c : cases) {
    Play& play = enter();
    const int landed = play.state().catchCount;
    c.before(play);
    ASSERT_TRUE(autoplay(*runtime, 1)) << c.name;
    EXPECT_TRUE(play.throwButtonUp()) << c.name;
    EXPECT_FALSE(play.state().playFlags.isThrow) << c.name;
    if (std::string(c.name) != "the line winding in") EXPECT_EQ(play.state().catchCount, landed + 1) << c.name;
  }
}

TEST_F(PlayTest, AutoplayBeforeTheTutorialIsDoneStopsTheScriptOnItsLine) {
  db::setTutorial(0);
  user::loadUdb();
  enter();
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

  play.state().catchCount = init::defaultFishPerDay - 1;
  ASSERT_TRUE(autoplay(*runtime, 5));
  EXPECT_EQ(play.state().catchCount, init::defaultFishPerDay);
  EXPECT_TRUE(onScreen("btn_home_yes"));
}

TEST_F(PlayTest, AutoplayInGyroscopeModeSetsTheHookAReactionTimeAfterTheRodTipDips) {
  fake->gyroscope = true;
  db::setSettingGyro(1);
  config::loadConfig();
  dev::forceFishID = {{"AR0001", {"FS0001"}}};
  Play& play = enter();
  auto turn = startAutoplay(1);
  double firstDipAt = -1, hookedAt = -1;
  for (int frame = 0; frame < 60 * 60 * 5 && !turn().done; ++frame) {
    const auto& flags = play.state().playFlags;
    if (flags.isRequestRod && firstDipAt < 0) firstDipAt = runtime->now();
    if (flags.isHit && hookedAt < 0) hookedAt = runtime->now();
    runtime->advance(engine::Runtime::kFrameMs);
  }
  ASSERT_GE(hookedAt, 0);
  ASSERT_GE(firstDipAt, 0) << "hooked with no dip to see";
  EXPECT_GE(hookedAt - firstDipAt, kReactionMs);
}

TEST_F(PlayTest, TheTripKeepsTheDateItBeganOnWhileTheFishBiteByTheNewMonth) {
  for (int step = 0; step < 7; ++step) db::forwardWeek();  // the last step of April's fourth week
  user::loadUdb();
  ASSERT_EQ(user::profile.month, 4);
  Play& play = enter();
  EXPECT_EQ(play.state().tripMonth, 4);
  EXPECT_EQ(play.state().tripWeek, 4);
  EXPECT_EQ(user::profile.month, 5);
}

TEST_F(PlayTest, TutorialGatesHoldBackAPressButNeverARelease) {
  db::setTutorial(0);
  db::addTutorial(122, "done");
  user::loadUdb();
  Play& play = enter();
  ASSERT_EQ(NowTutorialID, 123);  // its window is open
  press(play.throwButtonPoint());
  wait(1200);
  EXPECT_FALSE(play.state().playFlags.isTouchBtnThrow);
  EXPECT_FALSE(play.state().playFlags.isThrow);
  release(play.throwButtonPoint());

  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_yes"));
  wait(300);
  press(play.throwButtonPoint());
  wait(300);
  EXPECT_TRUE(play.state().playFlags.isTouchBtnThrow);
  setTutorialID(133);  // the step moved on while the finger is down
  release(play.throwButtonPoint());
  EXPECT_FALSE(play.state().playFlags.isTouchBtnThrow);
}

// Pulled to the end of its travel the lever reaches over the footer's bar,
// and it is drawn there as it is at rest.
TEST_F(PlayTest, TheRiseLeverPulledDownShowsOverTheFooter) {
  engine::setResourceFolder(std::filesystem::path(KELPRA_BINARY_DIR) / "resources");
  Play& play = enter();
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  wait(3500);  // past the sparks of a record-size fish
  const engine::Point lever = play.riseLeverPoint();
  auto renderer = engine::Renderer::software(720, 1280);
  auto colourAt = [&](float y) {
    renderer->drawFrame(runtime->stage(), engine::Color{1, 1, 1, 1});
    const SDL_Color c = renderer->pixel(static_cast<int>(lever.x), static_cast<int>(y));
    return std::tuple(c.r, c.g, c.b);
  };
  const float belowTheCentre = 50;  // inside the lever's disc
  ASSERT_GT(lever.y + 100 + belowTheCentre, Screen.BOTTOM - 160) << "the pulled lever reaches the footer's bar";
  const auto atRest = colourAt(lever.y + belowTheCentre);
  press(lever);
  move({lever.x, lever.y + 100});
  EXPECT_EQ(colourAt(lever.y + 100 + belowTheCentre), atRest);
  release({lever.x, lever.y + 100});
  engine::setResourceFolder("res");
}

// The go-home window's texts are in the font of the other windows' texts.
TEST_F(PlayTest, TheGoHomeWindowWritesInTheWindowsFont) {
  for (const char* lang : {"eng", "jpn"}) {
    db::setSettingLang(lang);
    enter();
    ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_home")) << lang;
    wait(300);
    const std::string windowsFont = std::string(lang) == "jpn" ? Font : FontNum;
    for (const int text : {240, 250}) {
      int found = 0;
      forEachText(runtime->stage(), [&](const engine::Text& shown) {
        if (shown.text() != utils::getLang("play", text)) return;
        ++found;
        EXPECT_EQ(shown.font(), windowsFont) << lang << " text " << text;
      });
      EXPECT_GT(found, 0) << lang << " text " << text;
    }
  }
}

// The pose of every part of a figure, to see whether it moves.
std::vector<float> pose(const engine::Group& figure) {
  std::vector<float> figures;
  forEachNode(figure, [&](const engine::Node& part) {
    figures.insert(figures.end(), {part.rotation, part.yScale, part.alpha});
  });
  return figures;
}

TEST_F(PlayTest, TheLandedFishWigglesOnTheSuccessScreenUntilTheNextButton) {
  Play& play = enter();
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  play.state().lineDistance = 155;
  reelOnce(play);
  wait(SuccessScreen::kScreenMs - 500);
  auto found = kelpra_test::findById(runtime->stage(), "landed_fish");
  ASSERT_TRUE(found);
  const auto& fish = static_cast<const engine::Group&>(*found);
  std::vector<float> before = pose(fish);
  wait(300);
  EXPECT_EQ(pose(fish), before) << "still before the screen is in";
  wait(2700);
  before = pose(fish);
  wait(300);
  EXPECT_NE(pose(fish), before) << "swimming";
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_success_next"));
  wait(1000);  // the last wiggle's tweens settle
  before = pose(fish);
  wait(1000);
  EXPECT_EQ(pose(fish), before) << "still once the next button is pressed";
  dev::forceFishID.clear();
}

TEST_F(PlayTest, ARecordSizeHookSetSendsUpRedSparksForAnOrdinaryRank) {
  dev::forceKelpra = true;
  Play& play = enter();
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));  // FS0001, rank "c"
  ASSERT_EQ(play.state().hookedFish->size_now, "xl");
  auto sparks = [this](const char* id) {
    return std::dynamic_pointer_cast<engine::Emitter>(kelpra_test::findById(runtime->stage(), id));
  };
  ASSERT_TRUE(sparks("sparks_red") && sparks("sparks_blue"));
  wait(350);
  EXPECT_EQ(sparks("sparks_red")->particleCount(), 0u);
  wait(150);
  EXPECT_TRUE(sparks("sparks_red")->isEmitting());
  EXPECT_GT(sparks("sparks_red")->particleCount(), 0u);
  EXPECT_EQ(sparks("sparks_blue")->particleCount(), 0u);
  dev::forceKelpra = false;
}

}  // namespace
}  // namespace game::source::play
