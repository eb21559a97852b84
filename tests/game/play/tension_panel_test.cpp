/*
 * Drags the tension panel across the screen and enters again to see that the side is kept, then
 * checks during a fight that the panel shows the remaining line. Positions and texts are read from
 * the stage nodes.
 */
#include "game/source/play/tension_panel.h"

#include <gtest/gtest.h>

#include "tests/game/play/play_fixture.h"
#include "tests/support/scene_kit.h"

namespace game::source::play {
namespace {

engine::Point centreOf(const engine::Node& node) {
  const engine::Bounds box = node.contentBounds();
  return {(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
}

TEST_F(PlayTest, ThePanelSideIsSavedAndKeptOnTheNextEntry) {
  enter();
  const engine::Point panel = centreOf(*kelpra_test::findById(runtime->stage(), "tention"));
  EXPECT_GT(panel.x, Screen.CENTER_X);
  press(panel);
  move({100, panel.y});
  release({100, panel.y});
  wait(300);
  // The saved value is "right" although the panel was dragged to the left; after the next entry
  // btn_rise takes the right half.
  EXPECT_EQ(db::getUdb()->tention_align, "right");
  enter();
  EXPECT_LT(centreOf(*kelpra_test::findById(runtime->stage(), "tention")).x, Screen.CENTER_X);
  EXPECT_GT(centreOf(*kelpra_test::findById(runtime->stage(), "btn_rise")).x, Screen.CENTER_X);
}

// While a fight is on the panel's gauges follow the figures: the number by
// the marker reads the line out.
TEST_F(PlayTest, TheRaisedPanelReadsTheLineOut) {
  Play& play = enter();
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  wait(1200);
  const std::vector<std::string> texts = kelpra_test::textsShown(runtime->stage());
  // The match is exact, including the two spaces before the unit.
  const std::string number = utils::calcDistance(gp::metres(play.state().lineDistance)) + "  m";
  EXPECT_NE(std::find(texts.begin(), texts.end(), number), texts.end()) << number;
}

}  // namespace
}  // namespace game::source::play
