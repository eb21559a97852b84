/*
 * Checks the debug overlay of the fishing scene through the nodes on the stage and the words they
 * draw. The dev switches are globals, so they are set before enter() builds the scene and put back
 * in TearDown(). One test leaves them off and expects nothing visible or tappable; the others turn
 * them on and try the sliding panel, the banner toggle and the warp button.
 */
#include "game/source/play/debug.h"

#include <gtest/gtest.h>

#include "tests/game/play/play_fixture.h"
#include "tests/support/scene_kit.h"

namespace game::source::play {
namespace {

TEST_F(PlayTest, WithTheDebugSwitchesOffNothingOfTheOverlayShows) {
  Play& play = enter();
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  const gp::Centimetres distance = play.state().lineDistance;
  for (const char* id : {"debug", "btn_warp", "no_show_kelpra"}) {
    auto node = kelpra_test::findById(runtime->stage(), id);
    ASSERT_TRUE(node) << id;
    bool shown = true;
    // A node is drawn only if all the groups above it are visible too, so the walk goes up to the
    // stage.
    for (const engine::Node* n = node.get(); n; n = n->parent()) shown = shown && n->isVisible;
    EXPECT_FALSE(shown) << id;
    // The result is ignored on purpose: what counts is that the checks after the loop find nothing
    // changed.
    kelpra_test::tapId(*runtime, id);
  }
  EXPECT_FALSE(dev::isOpenDebugWindow);
  auto toggle =
      std::dynamic_pointer_cast<engine::Text>(kelpra_test::findById(runtime->stage(), "no_show_kelpra"));
  EXPECT_EQ(toggle->text(), "Show Kelpra Text") << "a tap on the hidden toggle flips nothing";
  EXPECT_EQ(play.state().lineDistance, distance);
}

class DebugOverlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    dev::isShowDebugInfo = dev::isShowDebugButton = true;
  }
  void TearDown() override {
    dev::isShowDebugInfo = dev::isShowDebugButton = dev::isOpenDebugWindow = false;
    PlayTest::TearDown();
  }
  // The reference lives as long as the stage holds the node, so look it up again after enter().
  const engine::Node& node(const char* id) { return *kelpra_test::findById(runtime->stage(), id); }
};

TEST_F(DebugOverlayTest, TheIconSlidesThePanelAndButtonsAndTheChoiceLastsToTheNextVisit) {
  enter();
  EXPECT_FLOAT_EQ(node("debug_panel").y, 200);
  EXPECT_FLOAT_EQ(node("debug_buttons").x, -200);
  for (const char* readout : {"0 %", "0.00 m", "100 %"}) EXPECT_TRUE(textShown(readout)) << readout;
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "debug"));
  wait(150);
  EXPECT_TRUE(dev::isOpenDebugWindow);
  EXPECT_FLOAT_EQ(node("debug_panel").y, 0);
  EXPECT_FLOAT_EQ(node("debug_buttons").x, 0);

  // A new scene starts with the panel in place because the open flag is a global, not part of the
  // scene.
  enter();
  EXPECT_FLOAT_EQ(node("debug_panel").y, 0);
}

TEST_F(DebugOverlayTest, TheBannerToggleFlipsOnRelease) {
  dev::isOpenDebugWindow = true;
  enter();
  EXPECT_TRUE(textShown("Show Kelpra Text"));
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "no_show_kelpra"));
  wait(600);
  EXPECT_TRUE(textShown("Hidden Kelpra Text"));
  EXPECT_FLOAT_EQ(node("no_show_kelpra").xScale, 1);
  enter();
  EXPECT_TRUE(textShown("Show Kelpra Text")) << "every visit starts showing it";
}

TEST_F(DebugOverlayTest, WarpBringsAHookedFishToTheBoatAndOtherwiseOnlyAnimates) {
  dev::isOpenDebugWindow = true;
  Play& play = enter();
  castFor(play, 400);
  const gp::Centimetres cast = play.state().lineDistance;
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_warp"));
  // No fish is hooked yet, so the length stays. Once one is, warp sets 149, just inside the 150 cm
  // at which a fish is landed.
  EXPECT_EQ(play.state().lineDistance, cast);
  ASSERT_NO_FATAL_FAILURE(hookAtTheNextNibble(play));
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_warp"));
  EXPECT_EQ(play.state().lineDistance, 149);
}

}  // namespace
}  // namespace game::source::play
