/*
 * Checks the calculations behind the play scenery: weather, temperature, wave and shimmer cycles,
 * and how a fish is laid out and moved. Random draws are passed in as numbers or scripted, so each
 * outcome is fixed. Wave and shimmer steps work from the previous value, and the waves also share
 * their last fades, so the order of calls within those tests matters.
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

// The bounds are tenths of a degree, 4 degrees either side of the month's cell: 5.4 gives 14 and
// 94. Half rounds towards the higher number, so -3.05 gives -70.5, which becomes -70, and 9.5,
// which becomes 10.
TEST(Temperature, BoundsByTheTripMonthRoundedHalfUp) {
  const data::Row area = row({{"area_id", "AR0001"}, {"m01", "5.4"}, {"m02", "6.1"}, {"m12", "-3.05"}});
  const std::tuple<int, int, int> cases[] = {{1, 14, 94}, {2, 21, 101}, {12, -70, 10}};
  for (const auto& [month, low, high] : cases) {
    const auto bounds = temperatureBounds(&area, month);
    ASSERT_TRUE(bounds) << month;
    EXPECT_EQ((*bounds)[0], low) << month;
    EXPECT_EQ((*bounds)[1], high) << month;
  }
}

// A missing area, an empty cell and a month without a column all end in dashes instead of a
// temperature of 0.
TEST(Temperature, MissingAreaOrCellShowsDashes) {
  const data::Row area = row({{"area_id", "AR0001"}, {"m01", "5.4"}, {"m02", ""}});
  engine::Random random;
  EXPECT_EQ(drawTemperature(nullptr, 1, random), "--");
  EXPECT_EQ(drawTemperature(&area, 2, random), "--");
  EXPECT_EQ(drawTemperature(&area, 0, random), "--");
  // The setting is global, so it is set here instead of relying on what ran before. The scripted
  // 14 is then shown as 1.4.
  config::setting.unitname = "cm_kg";
  random.script({14});
  EXPECT_EQ(drawTemperature(&area, 1, random), "1.4");
}

TEST(Waves, GrowOrShrinkAndRenewTheFadesSevenTimesInTen) {
  // Passed to each call and updated by it, so a later strip can reuse the choice of an earlier
  // one. Draws 1 to 7 renew it and 8 to 10 keep it.
  Fades last{1, 0};
  WaveCycle cycle = waveCycle(2.05f, 8, last);  // grows, fades kept
  EXPECT_FLOAT_EQ(cycle.yScale, 2.2f);
  EXPECT_FLOAT_EQ(cycle.fades.strip, 1);
  cycle = waveCycle(2.0f, 7, last);  // grows, renewed: strip out, mirror in
  EXPECT_FLOAT_EQ(cycle.fades.strip, 0);
  EXPECT_FLOAT_EQ(cycle.fades.mirror, 1);
  cycle = waveCycle(2.2f, 10, last);  // shrinks, another strip's choice reused
  EXPECT_FLOAT_EQ(cycle.yScale, 2.0f);
  EXPECT_FLOAT_EQ(cycle.fades.strip, 0);
  // Strip comes back in, which is the shrinking choice, so the turn lies between 2.05, which still
  // grows, and 2.06.
  cycle = waveCycle(2.06f, 1, last);
  EXPECT_FLOAT_EQ(cycle.fades.strip, 1);
  EXPECT_FLOAT_EQ(last.mirror, 0);
}

TEST(Shimmer, SwingsTheAnchorsBothWays) {
  const ShimmerCycle out = shimmerCycle(0.5f);
  EXPECT_FLOAT_EQ(out.anchorFirst, 0.55f);
  EXPECT_FLOAT_EQ(out.alphaSecond, 1);
  EXPECT_FLOAT_EQ(out.yScale, 2.2f);
  // Feeding the first result back in reverses the swing, so the caller needs to keep only the
  // anchor.
  const ShimmerCycle back = shimmerCycle(out.anchorFirst);
  EXPECT_FLOAT_EQ(back.anchorFirst, 0.45f);
  EXPECT_FLOAT_EQ(back.alphaFirst, 1);
  EXPECT_FLOAT_EQ(back.yScale, 1.8f);
}

TEST(FishLayout, ScaleFloorAndSegmentPlaces) {
  const std::pair<const char*, float> scales[] = {{"0.8", 1}, {"1", 1}, {"1.5", 1.5f}};
  for (const auto& [scale, drawn] : scales)
    EXPECT_FLOAT_EQ(fishLayout(row({{"scale", scale}})).scale, drawn) << scale;

  // Segments overlap by one pixel: the step is 19 - 1 = 18, and half a step is taken off. The
  // first lies at 37.5 + 18 - 9 = 46.5.
  const FishLayout goby = fishLayout(row({{"head_width", "75"}, {"other_width", "19"}, {"mouth_x", "-26"}, {"mouth_y", "4"}}));
  EXPECT_FLOAT_EQ(goby.segmentX[0], 37.5f + 18 - 9);
  EXPECT_FLOAT_EQ(goby.segmentX[9], 37.5f + 180 - 9);
  EXPECT_FLOAT_EQ(goby.mouthX, -26);

  const FishLayout bare = fishLayout(row({{"id", "FS9999"}}));  // absent numbers count as 0
  EXPECT_FLOAT_EQ(bare.scale, 1);
  // With a width of 0 the step becomes -1, giving 0 - 1 + 0.5 = -0.5.
  EXPECT_FLOAT_EQ(bare.segmentX[0], -0.5f);
}

// The fish stretches and shrinks by 2 percent, 1.53 and 1.47 at scale 1.5, while its silhouette
// stretches only in the second pose.
TEST(Wiggle, PosesAndMouthDraws) {
  const Pose first = wigglePose(true, 1.5f);
  EXPECT_FLOAT_EQ(first.yScale, 1.53f);
  EXPECT_FLOAT_EQ(first.alpha, 0.9f);
  EXPECT_FLOAT_EQ(first.rotation, -0.3f);
  EXPECT_FLOAT_EQ(first.silhouetteYScale, 1.5f);
  const Pose second = wigglePose(false, 1.5f);
  EXPECT_FLOAT_EQ(second.yScale, 1.47f);
  EXPECT_FLOAT_EQ(second.silhouetteYScale, 1.53f);

  // An empty result means no turn is given, which differs from a turn to 0. Draws 1 to 19 give 10
  // and 21 to 39 give 0, with 0, 20 and 40 left out.
  const std::pair<int, std::optional<float>> draws[] = {{0, {}}, {1, 10.0f}, {19, 10.0f}, {20, {}},
                                                        {21, 0.0f}, {39, 0.0f}, {40, {}}, {100, {}}};
  for (const auto& [draw, turn] : draws) EXPECT_EQ(mouthTurn(draw), turn) << draw;
}

// Part 0 has the head's own file name, while part 10 is named by its number alone.
TEST(FishPictures, PartFiles) {
  EXPECT_EQ(fishPart("FS0001", 0), "materials/fish/FS0001/00_head.png");
  EXPECT_EQ(fishPart("FS0001", 10), "materials/fish/FS0001/10.png");
  EXPECT_EQ(fishMouth("FS0001"), "materials/fish/FS0001/00_mouth.png");
}

}  // namespace
}  // namespace game::play
