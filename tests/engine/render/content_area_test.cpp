/*
 * Checks how the 720 x 1280 content is scaled and centred in windows of its own shape, wider ones
 * and taller ones.
 */
#include "engine/render/content_area.h"

#include <gtest/gtest.h>

TEST(ContentArea, LetterboxKeepsTheWholeContentVisible) {
  struct Case {
    int width, height;
    float scale, originX, originY;
  } cases[] = {
      {720, 1280, 1, 0, 0},   {405, 720, 0.5625f, 0, 0}, {1080, 1920, 1.5f, 0, 0},
      {800, 1280, 1, -40, 0}, {720, 1440, 1, 0, -80},    {1280, 720, 0.5625f, -777.7778f, 0},
  };
  // For 1280 x 720 the scale is 720 / 1280 = 0.5625, the content is 405 px wide, and half of the
  // spare 875 px is 777.78 units.
  for (const auto& c : cases) {
    auto area = engine::letterbox(c.width, c.height);
    EXPECT_NEAR(area.scale, c.scale, 1e-4) << c.width << "x" << c.height;
    EXPECT_NEAR(area.originX, c.originX, 1e-3) << c.width << "x" << c.height;
    EXPECT_NEAR(area.originY, c.originY, 1e-3) << c.width << "x" << c.height;
  }
}
