/*
 * Checks that new points, even more of them than before, change a line's shape and bounds while
 * the node keeps its place between its neighbours.
 */
#include "engine/display/shapes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(Line, PointsAreReplacedInPlace) {
  auto root = newGroup(nullptr);
  newRect({.parent = root.get()});
  auto line = newLine({.parent = root.get()}, {{0, 0}, {10, 10}});
  newRect({.parent = root.get()});
  const std::vector<Point> redrawn{{0, 0}, {5, 20}, {30, 40}};
  line->setPoints(redrawn);
  ASSERT_EQ(line->points().size(), 3u);
  EXPECT_FLOAT_EQ(line->points()[2].y, 40);
  EXPECT_EQ(root->child(1), line);               // the same node, in the same place
  EXPECT_NEAR(line->localBounds().yMax, 40, 1);  // and half the stroke
}
