/*
 * Checks the numbers behind a drawn fish: the layout worked out from a data row, the two wiggle
 * poses, the mouth's turn for a draw, and the picture paths of its parts. The functions are called
 * directly, without a runtime.
 */
#include "game/source/fish_parts.h"

#include <gtest/gtest.h>

#include "tests/game/play/rows.h"

namespace game::play {
namespace {

using testing::row;

TEST(FishLayout, ScaleFloorAndSegmentPlaces) {
  const std::pair<const char*, float> scales[] = {{"0.8", 1}, {"1", 1}, {"1.5", 1.5f}};
  for (const auto& [scale, drawn] : scales)
    EXPECT_FLOAT_EQ(fishLayout(row({{"scale", scale}})).scale, drawn) << scale;

  // The step is other_width - 1 = 18, so segment i sits at 37.5 + 18 * (i + 1) - 9. With both
  // widths 0 the same rule gives -1 + 0.5 = -0.5.
  const FishLayout goby =
      fishLayout(row({{"head_width", "75"}, {"other_width", "19"}, {"mouth_x", "-26"}, {"mouth_y", "4"}}));
  EXPECT_FLOAT_EQ(goby.segmentX[0], 37.5f + 18 - 9);
  EXPECT_FLOAT_EQ(goby.segmentX[9], 37.5f + 180 - 9);
  EXPECT_FLOAT_EQ(goby.mouthX, -26);

  const FishLayout bare = fishLayout(row({{"id", "FS9999"}}));  // absent numbers count as 0
  EXPECT_FLOAT_EQ(bare.scale, 1);
  EXPECT_FLOAT_EQ(bare.segmentX[0], -0.5f);
}

TEST(Wiggle, PosesAndMouthDraws) {
  const Pose first = wigglePose(true, 1.5f);
  EXPECT_FLOAT_EQ(first.yScale, 1.53f);
  EXPECT_FLOAT_EQ(first.alpha, 0.9f);
  EXPECT_FLOAT_EQ(first.rotation, -0.3f);
  EXPECT_FLOAT_EQ(first.silhouetteYScale, 1.5f);
  const Pose second = wigglePose(false, 1.5f);
  EXPECT_FLOAT_EQ(second.yScale, 1.47f);
  EXPECT_FLOAT_EQ(second.silhouetteYScale, 1.53f);

  // The borders 0, 20 and 40 give no turn at all, which differs from a turn to 0.
  const std::pair<int, std::optional<float>> draws[] = {{0, {}},    {1, 10.0f}, {19, 10.0f}, {20, {}},
                                                        {21, 0.0f}, {39, 0.0f}, {40, {}},    {100, {}}};
  for (const auto& [draw, turn] : draws) EXPECT_EQ(mouthTurn(draw), turn) << draw;
}

TEST(FishPictures, PartFiles) {
  EXPECT_EQ(fishPart("FS0001", 0), "materials/fish/FS0001/00_head.png");
  EXPECT_EQ(fishPart("FS0001", 10), "materials/fish/FS0001/10.png");
  EXPECT_EQ(fishMouth("FS0001"), "materials/fish/FS0001/00_mouth.png");
}

}  // namespace
}  // namespace game::play
