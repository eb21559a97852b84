/*
 * Runs emitters by hand through start and update, with times in milliseconds, and reads the
 * particles back as child nodes. The spark recipe has no variation in speed or direction, so
 * counts, paths and fades can be worked out exactly. The tests follow a whole run, a single
 * particle, and an early stop with clear.
 */
#include "engine/widget/emitter.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

ParticleKind spark() {
  return {.image = "missing/spark.png",
          .imageWidth = 10,
          .imageHeight = 10,
          .speed = 100,
          .speedVariation = 0,
          .directionVariation = 0,
          .alphaStart = 1,
          .fadeOut = -1,
          .fadeOutAfter = 500,
          .scaleStart = 1,
          .scaleGrowth = 1,
          .life = 1000,
          .colorShift = {-1, 0, 0, 0},
          .rate = 30,
          .duration = 400};
}

}  // namespace

TEST(Emitter, EmitsAtItsRateForItsDuration) {
  Random random(1);
  auto emitter = newEmitter(nullptr, random, {spark(), spark()});
  emitter->start(0);
  for (double t = 0; t <= 1000; t += 1000.0 / 60) {
    emitter->update(t);
    // No spark is 1000 ms old yet, so the count equals the births.
    if (t >= 400 && t < 420) {
      EXPECT_EQ(emitter->particleCount(), 24u);  // 12 per kind in 400 ms
    }
  }
  EXPECT_FALSE(emitter->isEmitting());
  emitter->update(1500);
  EXPECT_EQ(emitter->particleCount(), 0u);  // every life is over
  EXPECT_EQ(emitter->numChildren(), 0u);
}

TEST(Emitter, ParticlesMoveFadeGrowAndShiftColour) {
  Random random(1);
  auto emitter = newEmitter(nullptr, random, {spark()});
  emitter->start(0);
  // At 30 per second a birth falls due every 33.3 ms.
  emitter->update(34);  // the first particle, born now
  ASSERT_EQ(emitter->particleCount(), 1u);
  auto& p = static_cast<Image&>(*emitter->child(0));
  for (double t = 34; t <= 834; t += 10) emitter->update(t);
  EXPECT_NEAR(p.y, -80, 1);  // straight up at 100 per second for 0.8 s
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.xScale, 1.8, 0.02);
  EXPECT_NEAR(p.alpha, 0.7, 0.02);  // fading from 500 ms at 1 per second
  // Red loses 1 per second: 1 - 0.8 = 0.2.
  EXPECT_NEAR(p.fill.r, 0.2, 0.02);
}

TEST(Emitter, StopAndClear) {
  Random random(1);
  auto emitter = newEmitter(nullptr, random, {spark()});
  emitter->start(0);
  emitter->update(200);
  size_t count = emitter->particleCount();
  EXPECT_GT(count, 0u);
  emitter->stop();
  // Still within the 400 ms duration, so it is the stop that ends the births.
  emitter->update(300);
  EXPECT_EQ(emitter->particleCount(), count);
  emitter->clear();
  EXPECT_EQ(emitter->numChildren(), 0u);
}
