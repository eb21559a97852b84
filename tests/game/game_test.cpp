/*
 * Checks how the game starts, from the choice of the first scene up to complete runs from a
 * command line. Some tests hand a runtime with fake devices to startUp and look at the scene, the
 * globals and the save it leaves. Others go through engine::runMain with a script that quits, then
 * open the profile's save themselves. The tests around the lock file show that a start gives up
 * with exit code 3, before creating a save, while another holder has the lock. The global App must
 * point to the runtime in use, and is cleared when that runtime has ended.
 */
#include "game/game.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "game/libs/config.h"
#include "game/libs/dev.h"
#include "game/libs/globals.h"
#include "game/libs/notice.h"
#include "game/libs/user.h"
#include "tests/game/libs/runtime_fixture.h"

namespace game {
namespace {

TEST(FirstSceneTest, DeveloperSwitchesChooseTheFirstScene) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> switches;
    const char* scene;
  };
  // The cases fix an order of precedence: isCreateFish wins over isShowFishList, which wins over
  // goSceneName. Without switches the opening screen comes first.
  const Case cases[] = {
      {{}, "source.opening"},
      {{{"goSceneName", "home"}}, "source.home"},
      {{{"isShowFishList", "true"}, {"goSceneName", "home"}}, "source.createfishall"},
      {{{"isCreateFish", "true"}, {"isShowFishList", "true"}}, "source.createfish"},
  };
  for (const Case& c : cases) {
    // The switches are global, so each case starts from their defaults, and the reset after the
    // loop keeps the last case from reaching other tests.
    dev::reset();
    dev::applyOverrides(c.switches);
    EXPECT_EQ(firstScene(), c.scene);
  }
  dev::reset();
}

class StartUpTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The master data of the fixtures stands in for the shipped files.
    fake->resources = kLibFixtures;
  }

  // A runtime whose command line carried these --dev overrides.
  void runWithDevOptions(std::vector<std::pair<std::string, std::string>> overrides) {
    // Replaces the runtime made by SetUp. The new device is made from fake at this point, so a
    // test must set up what it needs there before calling this.
    runtime = std::make_unique<engine::Runtime>(
        engine::Options{.headless = true, .dev = std::move(overrides)},
        engine::Devices{std::make_unique<engine::audio::FakeMixer>(),
                        std::make_unique<engine::net::FakeHttpClient>(),
                        std::make_unique<engine::device::FakeDevice>(*fake)},
        720, 1280);
    // App still points to the runtime that was just replaced and has to follow the new one before
    // startUp runs.
    App = runtime.get();
  }
};

TEST_F(StartUpTest, LoadsTheSaveAndEntersTheOpeningScreen) {
  // Set before startUp, which works out DeviceType from the platform.
  fake->platform = "Android";
  startUp(*runtime);
  wait(100);

  EXPECT_EQ(runtime->scenes().current(), "source.opening");
  EXPECT_EQ(Page, "opening");
  EXPECT_EQ(config::setting.lang, "jpn");
  EXPECT_EQ(config::setting.music_vol_c, 0.25);
  EXPECT_EQ(user::profile.area_id, "AR0001");
  EXPECT_TRUE(DeviceType.isAndroid);
  EXPECT_EQ(FontNum, "ERASDEMI");
  EXPECT_EQ(Sound.size(), 22u);
  EXPECT_EQ(mixer->calls.front(), "load " + (kLibFixtures / "sounds/ogg/click.ogg").string());
  EXPECT_FALSE(Sound["click"].is_play);
  EXPECT_EQ(MusicChannel.size(), 8u);
  EXPECT_EQ(NowTutorialID, 0);
  for (const char* scene :
       {"source.opening", "source.home", "source.play", "source.area", "source.store", "source.library",
        "source.config", "source.indicate", "source.createfish", "source.createfishall"}) {
    EXPECT_TRUE(runtime->scenes().isDefined(scene)) << scene;
  }
}

TEST_F(StartUpTest, ASecondCopyInAWindowSaysSoAndItsButtonEndsItWith3) {
  fake->resources = KELPRA_SOURCE_DIR;
  engine::Options inAWindow;
  // With a window there is somewhere to show the notice, so the run stays open until its button is
  // tapped. The headless run of SecondCopyTest ends with 3 by itself.
  inAWindow.headless = false;
  runtime = std::make_unique<engine::Runtime>(
      inAWindow,
      engine::Devices{std::make_unique<engine::audio::FakeMixer>(), std::make_unique<engine::net::FakeHttpClient>(),
                      std::make_unique<engine::device::FakeDevice>(*fake)},
      720, 1280);
  App = runtime.get();
  const int other = ::open((device.documents / "kelpra.lock").c_str(), O_RDWR | O_CREAT, 0644);
  // The lock has to be taken before startUp and stays held until the descriptor is closed at the
  // end of the test.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::testing::internal::CaptureStderr();
  startUp(*runtime);
  wait(20);
  ::testing::internal::GetCapturedStderr();

  // This notice is looked for on the overlay, whereas the one about a save in memory appears on
  // the stage.
  const std::vector<std::string> texts = kelpra_test::textsShown(runtime->overlay());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "別のKelpraがこのセーブデータを使っています。"), texts.end());
  // The lock is tried before the save is opened, so the copy that loses leaves no save file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(savePath()));
  EXPECT_FALSE(runtime->quitRequested());
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_notice_yes"));
  EXPECT_TRUE(runtime->quitRequested());
  EXPECT_EQ(runtime->exitCode(), 3);
  ::close(other);
}

// A documents folder that cannot be made: the game plays on a save in memory
// and says at the start that nothing will be kept.
TEST_F(StartUpTest, ARunOnASaveInMemorySaysSoAtTheStart) {
  fake->resources = KELPRA_SOURCE_DIR;
  const std::filesystem::path notAFolder = device.documents / "file";
  std::ofstream(notAFolder) << "not a folder";
  // The parent of this path is a regular file, so creating the folder must fail whatever rights
  // the test runs with.
  fake->documents = notAFolder / "documents";
  ::testing::internal::CaptureStderr();
  startUp(*runtime);
  wait(100);
  const std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_TRUE(db::playingInMemory());
  EXPECT_EQ(runtime->scenes().current(), "source.opening");
  EXPECT_TRUE(notice::showing());
  const std::vector<std::string> texts = kelpra_test::textsShown(runtime->stage());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "今回のプレイ内容は保存されません。"), texts.end());
  EXPECT_NE(log.find("playing without a save file"), std::string::npos) << log;
}

TEST_F(StartUpTest, DevOverridesReachTheSwitchesAndTheProfile) {
  runWithDevOptions({{"goSceneName", "home"}, {"forceAreaID", "AR0002"}});
  startUp(*runtime);
  wait(50);
  EXPECT_EQ(runtime->scenes().current(), "source.home");
  EXPECT_EQ(user::profile.area_id, "AR0002");
  // The forced area changes just the profile in memory; the save keeps the player's own area.
  EXPECT_EQ(db::getUdb()->area_id, "AR0001");
}

TEST_F(StartUpTest, AResizedWindowGivesTheNextScenesItsEdges) {
  startUp(*runtime);
  EXPECT_EQ(Screen.LEFT, 0);
  runtime->resize(800, 1280);
  // The content is 720 wide, so a window of 800 shows (800 - 720) / 2 = 40 more on each side: from
  // -40 to 760, with the centre still at 360.
  EXPECT_EQ(Screen.LEFT, -40);
  EXPECT_EQ(Screen.RIGHT, 760);
  EXPECT_EQ(Screen.CENTER_X, 360);
}

TEST_F(StartUpTest, UnknownSceneNameFallsBackToTheOpeningScreen) {
  runWithDevOptions({{"goSceneName", "nowhere"}});
  // The switch is not checked against a list beforehand: a name that leads to no defined scene
  // must still bring up a usable screen.
  startUp(*runtime);
  wait(50);
  EXPECT_EQ(runtime->scenes().current(), "source.opening");
}

TEST_F(StartUpTest, BackKeyOpensTheExitDialogAndVolumeKeysPassThrough) {
  startUp(*runtime);
  wait(20);  // the opening screen builds the dialog
  auto dialog = exitGroup.lock();
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->isVisible);

  EXPECT_FALSE(runtime->handleKey({.name = "volumeUp"}));
  // Letting go of the back key is not handled. Only the press below opens the dialog, so one
  // stroke of the key acts once.
  EXPECT_FALSE(runtime->handleKey({.name = "back", .phase = engine::KeyPhase::Up}));
  EXPECT_TRUE(runtime->handleKey({.name = "back"}));
  wait(100);
  EXPECT_TRUE(dialog->isVisible);
  EXPECT_EQ(dialog->alpha, 1.0f);
  // The handle is global, so it is cleared here to keep this test's dialog out of the tests that
  // follow.
  exitGroup.reset();
}

// The whole road from the command line, as a tester runs it: a headless script
// that waits and quits leaves a first-run save behind, whether the run returns
// or, as the program does, ends the process on the spot.
class CommandLineRunTest : public SaveTest, public ::testing::WithParamInterface<engine::RunEnd> {};

TEST_P(CommandLineRunTest, HeadlessRunLeavesAFirstRunSave) {
  std::filesystem::path profile = device.documents / "profile";
  std::filesystem::path script = device.documents / "script.txt";
  std::ofstream(script) << "wait 100\nquit\n";
  std::vector<std::string> args{"kelpra",      "--headless",          "--profile", profile.string(),
                                "--resources", kLibFixtures.string(), "--lang",    "ja",
                                "--script",    script.string()};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must neither change nor go away while argv
  // is in use.
  for (std::string& arg : args) argv.push_back(arg.data());
  const int argc = static_cast<int>(argv.size());
  // Ending the process would take the test program with it, so that variant runs in a child of a
  // death test, which checks the exit code. The save it wrote is on disk and can be read here
  // either way.
  if (GetParam() == engine::RunEnd::Return) {
    EXPECT_EQ(engine::runMain(argc, argv.data(), startUp, GetParam()), 0);
  } else {
    // Forked, so that the child writes to this test's profile.
    EXPECT_EXIT(engine::runMain(argc, argv.data(), startUp, GetParam()), ::testing::ExitedWithCode(0), "");
  }
  // The runtime belonged to runMain and is gone once it returns. The database is closed as well,
  // so that the load below opens the file anew.
  App = nullptr;
  db::close();

  // Points the fixture at the profile's own documents folder, so that savePath and db::load find
  // the save the run has written.
  device.documents = profile / "documents";
  ASSERT_TRUE(std::filesystem::exists(savePath()));
  device.gyroscope = true;  // keeps usegyro as the first run wrote it
  db::load(device);
  db::Setting setting = *db::getSetting();
  EXPECT_EQ(setting.lang, "jpn");
  EXPECT_EQ(setting.unitname, "cm_kg");
  EXPECT_EQ(setting.music_vol, 5);
  db::Udb udb = *db::getUdb();
  EXPECT_EQ(udb.nickname, "Player");
  EXPECT_EQ(udb.area_id, "AR0001");
  // A first run records its own day as already paid, so no daily bonus is due right after it.
  EXPECT_EQ(db::getLastBonus()->md, db::todayText());
  EXPECT_EQ(db::getMyItemActive().size(), 5u);
}

// One copy per save: a second copy started on a profile whose lock another
// holds ends with 3 before it opens the save, and says why.
using SecondCopyTest = SaveTest;

TEST_F(SecondCopyTest, EndsWith3WithoutTouchingTheSave) {
  const std::filesystem::path profile = device.documents / "profile";
  // The folder has to exist before the run, since the lock file is created in it by hand below.
  std::filesystem::create_directories(profile / "documents");
  const std::filesystem::path script = device.documents / "script.txt";
  std::ofstream(script) << "wait 100\nquit\n";
  std::vector<std::string> args{"kelpra", "--headless", "--profile", profile.string(), "--resources",
                                kLibFixtures.string(), "--script", script.string()};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  // Both runs share the same arguments, so the held lock is the one thing that differs between the
  // exit codes 3 and 0.
  auto run = [&argv] { return engine::runMain(static_cast<int>(argv.size()), argv.data(), startUp); };

  // The other copy: its own open file, which flock tells apart from this one's.
  const int other = ::open((profile / "documents" / "kelpra.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(), 3);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("another copy of the game is using the save"), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(profile / "documents" / "kelpra.db"));

  ::close(other);
  // Closing the descriptor gave up the lock, so the same command line now runs to its end and
  // creates the save.
  EXPECT_EQ(run(), 0);
  App = nullptr;
  db::close();
  EXPECT_TRUE(std::filesystem::exists(profile / "documents" / "kelpra.db"));
}

INSTANTIATE_TEST_SUITE_P(Ends, CommandLineRunTest,
                         ::testing::Values(engine::RunEnd::Return, engine::RunEnd::EndProcess),
                         [](const auto& info) {
                           // GoogleTest adds this to the test's name, where only letters, digits
                           // and underscores may stand.
                           return info.param == engine::RunEnd::Return ? "Returning" : "EndingTheProcess";
                         });

}  // namespace
}  // namespace game
