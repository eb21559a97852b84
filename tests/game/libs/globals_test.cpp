/*
 * Checks three helpers that work out their result from the arguments: the visible screen area from
 * its origin, the platform flags from a platform name, and whether a touch lies inside its target.
 * The first two need plain values only, while the touch test needs a real display object to supply
 * the bounds.
 */
#include "game/libs/globals.h"

#include <gtest/gtest.h>

#include "engine/display/shapes.h"

namespace game {
namespace {

TEST(ScreenAreaTest, LetterboxedOriginsWidenTheVisibleArea) {
  ScreenArea tall = screenArea(0, 0);
  EXPECT_EQ((std::vector<double>{tall.LEFT, tall.RIGHT, tall.WIDTH, tall.CENTER_X}),
            (std::vector<double>{0, 720, 720, 360}));
  // An offset counts on both sides of the 720 x 1280 content: -40 moves the left edge to -40 and
  // the right to 760, so the width is 800 and the centre stays at 360.
  ScreenArea wide = screenArea(-40, 0);
  EXPECT_EQ((std::vector<double>{wide.LEFT, wide.RIGHT, wide.WIDTH, wide.CENTER_X}),
            (std::vector<double>{-40, 760, 800, 360}));
  ScreenArea longer = screenArea(0, -100);
  EXPECT_EQ((std::vector<double>{longer.TOP, longer.BOTTOM, longer.HEIGHT, longer.CENTER_Y}),
            (std::vector<double>{-100, 1380, 1480, 640}));
}

TEST(PlatformTest, OneFlagForEachKnownPlatformNameAndNoneOtherwise) {
  EXPECT_TRUE(platformOf("Android").isAndroid);
  EXPECT_TRUE(platformOf("iPhone OS").isiPhone);
  EXPECT_TRUE(platformOf("Win").isWin);
  EXPECT_TRUE(platformOf("Mac OS X").isMac);
  Platform linux = platformOf("Linux");
  EXPECT_FALSE(linux.isAndroid || linux.isiPhone || linux.isWin || linux.isMac);
}

TEST(InBoundsTest, OnlyStrictlyInsideTheTarget) {
  auto root = engine::newGroup(nullptr);
  // The rectangle is placed by its centre, and a point exactly on an edge counts as outside.
  auto button = engine::newRect(
      {.x = 100, .y = 100, .width = 40, .height = 20, .parent = root.get()});  // 80..120 x 90..110
  const std::pair<engine::Point, bool> cases[] = {
      {{100, 100}, true},  {{81, 91}, true},    {{80, 100}, false},
      {{120, 100}, false}, {{100, 110}, false}, {{200, 100}, false},
  };
  for (const auto& [point, inside] : cases) {
    engine::TouchEvent event{.x = point.x, .y = point.y, .target = button.get()};
    EXPECT_EQ(inBounds(event), inside) << point.x << "," << point.y;
  }
  // An event that was given no target must simply count as outside.
  EXPECT_FALSE(inBounds(engine::TouchEvent{}));
}

}  // namespace
}  // namespace game
