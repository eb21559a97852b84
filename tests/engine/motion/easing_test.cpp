/*
 * Samples ease() at chosen points and compares the results with values worked out by hand. Names
 * are turned into curves by easingByName; the tests then look at curves just inside both ends, at
 * a quarter or half way, and where the back and elastic curves leave the range from 0 to 1.
 */
#include "engine/motion/easing.h"

#include <gtest/gtest.h>

using engine::Easing;

// The ends themselves are held to 0 and 1 before any curve is asked; just
// inside them each curve must already be there.
TEST(Easing, EveryCurveIsNamedAndMeetsItsEndsFromInside) {
  for (const char* name :
       {"linear", "inQuad", "outQuad", "inOutQuad", "inQuart", "outQuart", "inOutQuart", "inExpo", "outExpo",
        "inOutExpo", "inBack", "outBack", "inOutBack", "outElastic"}) {
    auto easing = engine::easingByName(name);
    // An unknown name gives an empty result, so this has to hold before the dereference below.
    ASSERT_TRUE(easing) << name;
    EXPECT_NEAR(engine::ease(*easing, 0.001f), 0, 0.02) << name;
    EXPECT_NEAR(engine::ease(*easing, 0.999f), 1, 0.02) << name;
  }
  EXPECT_FALSE(engine::easingByName("bounce"));
}

TEST(Easing, MidpointsHaveTheirShape) {
  // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125; OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75.
  struct Case {
    Easing easing;
    float t, expected;
  } cases[] = {
      {Easing::Linear, 0.25f, 0.25f},      {Easing::InQuad, 0.5f, 0.25f},
      {Easing::OutQuad, 0.5f, 0.75f},      {Easing::InOutQuad, 0.25f, 0.125f},
      {Easing::InQuart, 0.5f, 0.0625f},    {Easing::OutQuart, 0.5f, 0.9375f},
      {Easing::InOutQuad, 0.5f, 0.5f},     {Easing::InExpo, 0.5f, 0.03125f},
      {Easing::OutExpo, 0.5f, 0.96875f},   {Easing::InBack, 0.5f, -0.0876975f},
      {Easing::OutBack, 0.5f, 1.0876975f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(engine::ease(c.easing, c.t), c.expected, 1e-4) << static_cast<int>(c.easing) << " at " << c.t;
  }
}

TEST(Easing, BackOvershootsAndElasticSettles) {
  float peak = 0;
  // Steps of 0.01 land close enough to the top of the curve for the tolerance below.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, engine::ease(Easing::OutBack, i / 100.0f));
  EXPECT_NEAR(peak, 1.1, 0.01);  // the pop-in's 10 % overshoot
  EXPECT_GT(engine::ease(Easing::OutElastic, 0.1f), 1);
  EXPECT_NEAR(engine::ease(Easing::OutElastic, 0.9f), 1, 0.01);
  EXPECT_LT(engine::ease(Easing::InOutBack, 0.1f), 0);
  EXPECT_GT(engine::ease(Easing::InOutBack, 0.9f), 1);
}
