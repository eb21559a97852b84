/*
 * Plays the title scene on the fixture's runtime and fake device, apart from one plain test of the
 * background pan. The scene tests set up the save and device, enter the title, let its clock run
 * until it takes touches, then tap nodes by id. Results are read from the current scene, the node
 * tree, the save or the exit dialog. Device and save changes meant for the building of the title
 * come before enterTitle(), while chooseTouchOffline() cuts the network after it.
 */
#include "game/source/opening.h"

#include <gtest/gtest.h>

#include "engine/display/image.h"
#include "game/libs/share.h"
#include "game/libs/utils.h"
#include "tests/game/indicate/material_fixture.h"
#include "tests/game/scene_fixture.h"

namespace game {
namespace {

// The title is up, and takes touches, this long after the scene is built.
constexpr double kTitleUpMs = 3000;

class OpeningTest : public SceneTest {
 protected:
  // The title built anew over the present save and device.
  void enterTitle() {
    // Goes by way of the library so that the title is entered from another scene, even when a test
    // already stands on it and calls this a second time.
    enter("source.library", 400);
    enter("source.opening", kTitleUpMs);
  }
  // Reads the alpha of the group that holds the touch button. A missing button also gives 0, so 0
  // means "not offered" and does not tell a faded group from an absent one.
  float choiceAlpha() {
    std::shared_ptr<engine::Node> touch = byId("control_btn_touch");
    return touch ? touch->parent()->alpha : 0;
  }
  // Sends the press without a release. The 100 ms let the dialog fade in fully, since exitShown()
  // asks for an alpha of 1.
  void pressBack() {
    runtime->handleKey({.name = "back", .phase = engine::KeyPhase::Down});
    wait(100);
  }
  // Start, then the touch control, with the network off.
  void chooseTouchOffline() {
    enterTitle();
    // The network goes only once the title is up, so the choice of control is the first thing to
    // meet it missing.
    fake->network = false;
    tap("start");
    wait(200);
    tap("control_btn_touch");
    wait(400);
  }
  // The handle is weak: a dialog that is gone counts as not shown, and so does one still partway
  // through a fade.
  bool exitShown() {
    auto dialog = exitGroup.lock();
    return dialog && dialog->isVisible && dialog->alpha >= 1;
  }
};

TEST(OpeningPanTest, TheBackgroundPansBetweenItsTwoCornersAndNeverTheWrongWay) {
  struct Case {
    double top, bottom;  // the visible area's height
    float x;
    opening::PanTarget target;
  };
  // At a height of 1280 the 1400 high picture has 120 to spare, hence the y of -120. In the third
  // row the area is 1680 high, so the excess must be held at 0 instead of -280, and y stays at the
  // area's top, -200.
  const Case cases[] = {
      {0, 1280, -180, {-360, -120}},     // from the centre to the far corner
      {0, 1280, -360, {0, 0}},           // and back
      {-200, 1480, -180, {-360, -200}},  // a screen taller than the picture
  };
  for (const Case& c : cases) {
    Screen = {};
    Screen.TOP = c.top;
    Screen.BOTTOM = c.bottom;
    Screen.HEIGHT = c.bottom - c.top;
    opening::Excess excess = opening::backgroundExcess(1080, 1400);
    EXPECT_GE(excess.height, 0);
    opening::PanTarget target = opening::nextPan(c.x, excess);
    EXPECT_FLOAT_EQ(target.x, c.target.x);
    EXPECT_FLOAT_EQ(target.y, c.target.y);
  }
  // Screen is shared by the whole program, so the last case's measures must not reach the next
  // test.
  Screen = {};
}

TEST_F(OpeningTest, StartTakesTouchesOnceTheTitleIsUpAndOpensTheControlChoice) {
  enter("source.library", 400);
  // 500 ms is well short of kTitleUpMs, so the first tap on start has to go unanswered. The same
  // tap works after the further wait.
  enter("source.opening", 500);
  tap("start");
  wait(200);
  EXPECT_EQ(choiceAlpha(), 0);

  wait(kTitleUpMs);
  tap("start");
  wait(200);
  EXPECT_FLOAT_EQ(choiceAlpha(), 1);
  EXPECT_FALSE(byId("start"));
}

TEST_F(OpeningTest, TheGyroscopeIsOfferedOnlyOnADeviceThatHasOne) {
  for (bool gyroscope : {true, false}) {
    fake->gyroscope = gyroscope;
    enterTitle();
    EXPECT_EQ(byId("control_btn_gyro") != nullptr, gyroscope);
    EXPECT_TRUE(byId("control_btn_touch"));
  }
}

TEST_F(OpeningTest, ChoosingAControlRestartsAnUnfinishedTutorialAndLoadsTheArea) {
  fake->gyroscope = true;
  // The save starts as the opposite of what the choice must leave: gyro 0 turns to 1, right to
  // left, and the tutorial record goes. The gift record has to survive, so that a restart does not
  // forget it.
  db::setSettingGyro(0);
  db::setTentionAlign("right");
  db::addMyItem("IT6032", 1, 1);
  db::addTutorial(10, "done");
  db::addTutorialItem(10, "gift");
  enterTitle();

  tap("start");
  wait(200);
  tap("control_btn_gyro");
  wait(400);

  EXPECT_EQ(current(), "source.indicate");
  EXPECT_TRUE(shows("釣りの準備をしています…"));
  EXPECT_EQ(db::getSetting()->usegyro, 1);
  EXPECT_EQ(db::getUdb()->tention_align, "left");
  EXPECT_FALSE(db::getTutorial());
  EXPECT_TRUE(db::getTutorialItem("gift"));
  for (const db::MyItem& item : db::getMyItemAll())
    EXPECT_EQ(item.is_equip, item.category_id == "IC0006" ? 0 : 1) << item.item_id;
}

TEST_F(OpeningTest, OfflineTheChoiceIsStoredTheNoticeShowsAndThePlayerStays) {
  db::setSettingGyro(1);
  chooseTouchOffline();

  // The setting has gone from 1 to 0 although the scene did not change, so a refused trip does not
  // undo the choice.
  EXPECT_EQ(db::getSetting()->usegyro, 0);
  EXPECT_EQ(current(), "source.opening");
  EXPECT_TRUE(byId("btn_nonetwork_yes"));
  tap("btn_nonetwork_yes");
  // Closing the notice leaves the choice open, and the same button works once the network is back.
  EXPECT_FLOAT_EQ(choiceAlpha(), 1);

  fake->network = true;
  tap("control_btn_touch");
  wait(400);
  EXPECT_EQ(current(), "source.indicate");
}

// The loading screen comes back here when the area could not be loaded, and
// says why.
TEST_F(OpeningTest, BackFromAFailedLoadTheTitleSaysWhatCouldNotBeReached) {
  struct Case {
    nlohmann::json params;
    const char* line;  // none: no notice
  };
  // The row without a reason comes last, after two titles that did show a notice, so it also
  // proves that the notice does not carry over.
  const Case cases[] = {
      {{{"unreachable", "server"}}, "ゲームのサーバーに接続できませんでした。"},
      {{{"unreachable", "network"}}, "ネットワークに接続されていません。"},
      {nlohmann::json::object(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.dump());
    enter("source.library", 400);
    runtime->gotoScene("source.opening", {.params = c.params});
    wait(kTitleUpMs);
    EXPECT_EQ(share::noNetworkGroup.lock()->isVisible, c.line != nullptr);
    if (!c.line) continue;
    EXPECT_TRUE(shows(c.line));
    EXPECT_TRUE(shows("通信エラー"));
    tap("btn_nonetwork_yes");
    EXPECT_FALSE(share::noNetworkGroup.lock()->isVisible);
    tap("start");  // the title goes on as before
    wait(200);
    EXPECT_FLOAT_EQ(choiceAlpha(), 1);
  }
}

TEST_F(OpeningTest, OfflineAPlayerWhoseAreaIsAllOnTheDeviceGoesOnHome) {
  // Both helpers are given 3, so the stored list and the files on the device agree. With the
  // network off, that is what lets the player through.
  testing::writeFile(fake->caches / "material_lists" / "AR0001.json", testing::areaListReply(3));
  testing::writeAreaFiles(utils::dataFilepath() / "materials", 3);
  chooseTouchOffline();

  EXPECT_EQ(current(), "source.indicate");
  EXPECT_FALSE(share::noNetworkGroup.lock()->isVisible);
  wait(4000);
  EXPECT_EQ(current(), "source.home");
}

TEST_F(OpeningTest, TheTutorialPromptRestartsTheTutorialOnlyInTheStartingArea) {
  struct Case {
    const char* area;
    const char* button;
    bool restarts;
  };
  const Case cases[] = {{"AR0001", "images/btn/btn_yes.png", true},
                        {"AR0002", "images/btn/btn_no.png", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    prepare(0, 0, c.area, 1);
    enterTitle();
    tap("tutorial");
    wait(200);
    auto answer = std::dynamic_pointer_cast<engine::Image>(byId("tutorial_btn_yes"));
    ASSERT_TRUE(answer);
    // One node id serves both areas and the picture tells them apart. Comparing file names alone
    // keeps the folder out of it.
    EXPECT_EQ(answer->path().filename(), std::filesystem::path(c.button).filename());

    tap("tutorial_btn_yes");
    wait(200);
    EXPECT_FALSE(byId("tutorial_btn_close"));
    EXPECT_EQ(choiceAlpha() == 1, c.restarts);
    if (c.restarts) {
      tap("control_btn_touch");
      wait(400);
      EXPECT_EQ(db::getUdb()->is_tutorial_done, 0);
    } else {
      EXPECT_TRUE(byId("start"));
    }
  }
}

TEST_F(OpeningTest, TheBackKeyOpensTheExitDialogAndYesEndsTheGame) {
  enterTitle();
  pressBack();
  EXPECT_TRUE(exitShown());

  // Back again while the dialog fades out: it opens again and stays usable.
  tap("btn_exit_no");
  // 20 ms catches the dialog in the middle of its fade. If the fade went on after the second
  // press, exitShown() would find it hidden or half transparent.
  wait(20);
  pressBack();
  EXPECT_TRUE(exitShown());
  tap("btn_exit_close");
  wait(100);
  EXPECT_FALSE(exitShown());
  pressBack();
  EXPECT_TRUE(exitShown());

  tap("btn_exit_yes");
  EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(OpeningTest, EachTitleReplacesTheExitDialogOfTheLastOne) {
  enterTitle();
  enterTitle();
  // The overlay outlives a change of scene, so a second title that did not remove the old dialog
  // would leave two children here.
  EXPECT_EQ(runtime->overlay().numChildren(), 1u);
  EXPECT_EQ(exitGroup.lock(), runtime->overlay().child(0));
}

}  // namespace
}  // namespace game
