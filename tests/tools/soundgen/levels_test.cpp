#include "levels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace soundgen {
namespace {

// One second: 0.3 s of a 1 kHz tone at half scale, 0.4 s of silence, then 0.3 s at full scale.
Samples toneGapTone() {
  return synthesize(1.0, [](double t) {
    if (t >= 0.3 && t < 0.7) return 0.0f;
    return (t < 0.3 ? 0.5f : 1.0f) * sine(1000.0 * t);
  });
}

TEST(Levels, MeasureLengthPeakSilenceAndWhereItIsLoudest) {
  Levels levels = measure(toneGapTone());
  EXPECT_DOUBLE_EQ(levels.seconds, 1.0);
  EXPECT_NEAR(levels.peak, 1.0f, 1e-4);
  EXPECT_NEAR(levels.longestSilence, 0.4, 0.011);
  EXPECT_GT(levels.loudestAt, 0.7);
  EXPECT_NEAR(levels.crossingsPerSecond, 1200.0, 20.0);  // 2 per cycle, for 0.6 s of 1 kHz
  EXPECT_NEAR(levels.rms, std::sqrt((0.3 * 0.125 + 0.3 * 0.5) / 1.0), 0.01);
}

TEST(Levels, CountFullScaleSamplesAsClipped) {
  EXPECT_EQ(measure(Samples{0.5f, 1.0f, -1.2f, 0.99f}).clipped, 2u);
  EXPECT_EQ(measure(Samples{}).seconds, 0.0);
}

TEST(Levels, DescribeInDecibels) {
  Levels levels;
  levels.seconds = 0.05;
  levels.peak = 1.0f;
  levels.rms = 0.1f;
  EXPECT_EQ(describe("reel", levels), "reel 0.05 s, peak 0.0 dB, rms -20.0 dB");
  EXPECT_TRUE(std::isinf(decibels(0.0)));
}

}  // namespace
}  // namespace soundgen
