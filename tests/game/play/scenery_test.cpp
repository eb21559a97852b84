/*
 * Checks the weather, temperature, wave and shimmer calculations against hand-worked values, with
 * no scene running. Draws are passed in as arguments or scripted into the random source, so each
 * result is exact. The wave checks share one Fades value that each call may update, so their order
 * matters.
 */
#include "game/source/play/scenery.h"

#include <gtest/gtest.h>

#include "game/libs/config.h"
#include "tests/game/play/rows.h"

namespace game::play {
namespace {

using testing::row;

TEST(Weather, ThreeEvenDrawsAndTheGreyOnes) {
  EXPECT_EQ(weatherOf(1).name, "Sunny");
  EXPECT_EQ(weatherOf(2).key, "weather_cloudy");
  EXPECT_EQ(weatherOf(3).name, "Overcast");
  EXPECT_FALSE(weatherOf(1).grey());
  EXPECT_TRUE(weatherOf(2).grey());
  EXPECT_TRUE(weatherOf(3).grey());
}

TEST(Temperature, BoundsByTheTripMonthRoundedHalfUp) {
  const data::Row area = row({{"area_id", "AR0001"}, {"m01", "5.4"}, {"m02", "6.1"}, {"m12", "-3.05"}});
  // Month, low and high, in tenths of a degree: 5.4 becomes 54, and 40 either side gives 14 and
  // 94. For -3.05, -30.5 rounds up to -30, giving -70 and 10; rounding away from zero would give
  // -71 and 9.
  const std::tuple<int, int, int> cases[] = {{1, 14, 94}, {2, 21, 101}, {12, -70, 10}};
  for (const auto& [month, low, high] : cases) {
    const auto bounds = temperatureBounds(&area, month);
    ASSERT_TRUE(bounds) << month;
    EXPECT_EQ((*bounds)[0], low) << month;
    EXPECT_EQ((*bounds)[1], high) << month;
  }
}

TEST(Temperature, MissingAreaOrCellShowsDashes) {
  const data::Row area = row({{"area_id", "AR0001"}, {"m01", "5.4"}, {"m02", ""}});
  engine::Random random;
  EXPECT_EQ(drawTemperature(nullptr, 1, random), "--");
  EXPECT_EQ(drawTemperature(&area, 2, random), "--");
  EXPECT_EQ(drawTemperature(&area, 0, random), "--");
  config::setting.unitname = "cm_kg";
  // 14 is the lowest draw for m01 and is shown as 1.4, since draws are in tenths.
  random.script({14});
  EXPECT_EQ(drawTemperature(&area, 1, random), "1.4");
}

TEST(Waves, GrowOrShrinkAndRenewTheFadesSevenTimesInTen) {
  Fades last{1, 0};
  WaveCycle cycle = waveCycle(2.05f, 8, last);  // grows, fades kept
  EXPECT_FLOAT_EQ(cycle.yScale, 2.2f);
  EXPECT_FLOAT_EQ(cycle.fades.strip, 1);
  // A draw of 7 renews the fades and 8 keeps them; renewing swaps strip and mirror, and the result
  // is stored in last for the next call.
  cycle = waveCycle(2.0f, 7, last);  // grows, renewed: strip out, mirror in
  EXPECT_FLOAT_EQ(cycle.fades.strip, 0);
  EXPECT_FLOAT_EQ(cycle.fades.mirror, 1);
  cycle = waveCycle(2.2f, 10, last);  // shrinks, another strip's choice reused
  EXPECT_FLOAT_EQ(cycle.yScale, 2.0f);
  EXPECT_FLOAT_EQ(cycle.fades.strip, 0);
  cycle = waveCycle(2.06f, 1, last);
  EXPECT_FLOAT_EQ(cycle.fades.strip, 1);
  EXPECT_FLOAT_EQ(last.mirror, 0);
}

TEST(Shimmer, SwingsTheAnchorsBothWays) {
  const ShimmerCycle out = shimmerCycle(0.5f);
  EXPECT_FLOAT_EQ(out.anchorFirst, 0.55f);
  EXPECT_FLOAT_EQ(out.alphaSecond, 1);
  EXPECT_FLOAT_EQ(out.yScale, 2.2f);
  // Feeding the first anchor back in reverses the swing: 0.5 goes to 0.55, then 0.55 goes to 0.45,
  // and the fully opaque strip changes from the second to the first.
  const ShimmerCycle back = shimmerCycle(out.anchorFirst);
  EXPECT_FLOAT_EQ(back.anchorFirst, 0.45f);
  EXPECT_FLOAT_EQ(back.alphaFirst, 1);
  EXPECT_FLOAT_EQ(back.yScale, 1.8f);
}

}  // namespace
}  // namespace game::play
