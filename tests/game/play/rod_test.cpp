/*
 * Checks that the fishing line ends at the float after a cast, and that hooking a fish keeps the
 * same two-point Line node.
 */
#include "game/source/play/rod.h"

#include <gtest/gtest.h>

#include "tests/game/play/play_fixture.h"
#include "tests/support/scene_kit.h"

namespace game::source::play {
namespace {

TEST_F(PlayTest, TheLineFollowsTheFloatAndThenTheFishInPlace) {
  Play& play = enter();
  castFor(play, 400);
  auto line = std::dynamic_pointer_cast<engine::Line>(kelpra_test::findById(runtime->stage(), "line"));
  ASSERT_TRUE(line && line->isVisible);
  // The expected y drops by 12.5 per metre from CENTER_Y + 400, so 8 m gives CENTER_Y + 300.
  const float floatY =
      Screen.CENTER_Y + 400 - static_cast<float>(gp::metres(play.state().lineDistance)) * 12.5f;
  EXPECT_NEAR(line->points().back().y, floatY, 13);
  ASSERT_NO_FATAL_FAILURE(hookAtTheNextNibble(play));
  wait(300);
  EXPECT_EQ(kelpra_test::findById(runtime->stage(), "line"), line);  // moved, never rebuilt
  ASSERT_EQ(line->points().size(), 2u);
}

}  // namespace
}  // namespace game::source::play
