/*
 * Checks how a bite comes about: the threshold a draw must stay under, the nibbles before it, the
 * choice of fish and the rolled size and fight timing. The fish come from small tables put into
 * data::Fishes and data::FishAreas, and the random source is seeded or scripted so that results
 * repeat. A picked fish is a copy of its species row, which the size roll then changes.
 */
#include "game/source/play/bite.h"

#include <gtest/gtest.h>

#include "tests/game/play/rows.h"

namespace game::play {
namespace {

using testing::row;

// The threshold is 80, or 400 with the flag set, plus the bonus: 80 + 40 = 120. A draw bites only
// strictly below it, so 79 bites at 80 and 80 does not. At kBiteMin, or while isChance is set,
// even a draw of 0 fails.
TEST(BiteCheck, ThresholdAndTheShortLine) {
  EXPECT_EQ(biteThreshold(false, 0), 80);
  EXPECT_EQ(biteThreshold(true, 0), 400);
  EXPECT_EQ(biteThreshold(false, 40), 120);

  PlayState state;
  state.lineDistance = 505;
  const std::tuple<int, int, bool> cases[] = {{79, 80, true}, {80, 80, false}, {399, 400, true}, {119, 120, true}};
  for (const auto& [draw, threshold, bite] : cases) EXPECT_EQ(bites(draw, threshold, state), bite) << draw;
  state.lineDistance = kBiteMin;
  for (int draw : {0, 1, 79}) EXPECT_FALSE(bites(draw, 80, state));
  state.lineDistance = 1000;
  state.playFlags.isChance = true;
  EXPECT_FALSE(bites(0, 80, state));
}

// Draws up to 299 dip the float, 300 to 950 do nothing, and 951 is the first that makes the fish
// leave.
TEST(Nibble, OddsByDraw) {
  EXPECT_EQ(nibbleOf(0), Nibble::Dip);
  EXPECT_EQ(nibbleOf(299), Nibble::Dip);
  EXPECT_EQ(nibbleOf(300), Nibble::None);
  EXPECT_EQ(nibbleOf(950), Nibble::None);
  EXPECT_EQ(nibbleOf(951), Nibble::Leaves);
}

// Each row tests one filter: FS0001 has weight only in month 4 and FS0002 only in month 5, FS0003
// is of a class outside the lottery, and FS0404 has no species row.
class PickFishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data::Fishes = {row({{"id", "FS0001"}, {"size", "s"}}), row({{"id", "FS0002"}, {"size", "s"}}),
                    row({{"id", "FS0003"}, {"size", "m"}})};
    data::FishAreas = {
        row({{"area_id", "AR0001"}, {"fish_id", "FS0001"}, {"hit04", "5"}, {"hit05", "0"}}),
        row({{"area_id", "AR0001"}, {"fish_id", "FS0002"}, {"hit04", "0"}, {"hit05", "5"}}),
        row({{"area_id", "AR0001"}, {"fish_id", "FS0003"}, {"hit04", "9"}, {"hit05", "9"}}),
        row({{"area_id", "AR0001"}, {"fish_id", "FS0404"}, {"hit04", "9"}, {"hit05", "9"}}),
    };
    state.areaFish = data::getFishArea("AR0001");
    state.equipment.sizeLottery = {"s"};
  }
  PlayState state;
  engine::Random random{7};
};

TEST_F(PickFishTest, OnlyFishOfTheDrawnClassWithAWeightThisMonthCome) {
  for (int month : {4, 5}) {
    for (int i = 0; i < 50; ++i) {
      std::optional<HookedFish> fish = pickFish(state, {.month = month}, random);
      ASSERT_TRUE(fish);
      EXPECT_EQ(fish->id, month == 4 ? "FS0001" : "FS0002");
    }
  }
  // The area has no weights for month 6, so no fish can come then.
  EXPECT_TRUE(anyFishBites(state.areaFish, 4));
  EXPECT_FALSE(anyFishBites(state.areaFish, 6));
  EXPECT_FALSE(pickFish(state, {.month = 6}, random));
}

// The forced list ignores both month and size class, and its turn carries over between calls: the
// fourth pick starts again at FS0003. A running tutorial brings FS0001 even in a month without
// weights.
TEST_F(PickFishTest, AForcedListComesInTurnAndAnUnknownIdIsNoFish) {
  const std::vector<std::string> forced = {"FS0003", "FS0001", "FS0002"};
  std::vector<std::string> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(pickFish(state, {.month = 6, .forcedList = &forced}, random)->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"FS0003", "FS0001", "FS0002", "FS0003"}));

  const std::vector<std::string> unknown = {"FS0404"};
  EXPECT_FALSE(pickFish(state, {.month = 4, .forcedList = &unknown}, random));
  EXPECT_EQ(pickFish(state, {.month = 6, .tutorialRunning = true}, random)->id, "FS0001");
}

TEST_F(PickFishTest, TheHookedFishIsACopyThatScalingLeavesTheSpeciesRowAlone) {
  data::Fishes[2].set("length", 150.0);
  HookedFish fish = hookedFishFrom(*data::getFish("FS0003"));
  // Fixes the draw at 57 percent: 150 * 0.57 = 85.5. The species row must keep its 150, or each
  // later catch would start from a shrunken fish.
  random.script({57});
  rollCatchSize(fish, false, 0, random);
  EXPECT_EQ(fish.length, 86);  // 85.5 rounds up
  EXPECT_EQ(data::getFish("FS0003")->number("length"), 150);
}

// A bonus of 60 or a miracle gives "xl" on each of the 200 rolls, while a plain roll stays at 40
// percent or more and does not come out as "xs".
TEST(CatchSize, BonusMiracleAndTheSmallestClass) {
  engine::Random random{3};
  HookedFish species = hookedFishFrom(row({{"id", "FS1"}, {"size_s", "40"}, {"weight", "1000"}}));
  for (int i = 0; i < 200; ++i) {
    HookedFish bonus = species, miracle = species, plain = species;
    rollCatchSize(bonus, false, 60, random);
    rollCatchSize(miracle, true, 0, random);
    rollCatchSize(plain, false, 0, random);
    EXPECT_EQ(bonus.size_now, "xl");
    EXPECT_EQ(miracle.size_now, "xl");
    EXPECT_NE(plain.size_now, "xs");
    EXPECT_GE(plain.fishPer, 40);
  }
}

// The degree period is 1600 - 15 * response and the power period a fifth of it: 50 gives 850 and
// 170. The response is first held between 0 and 100, so 130 counts as 100 and -5 as 0.
TEST(CatchSize, ResponseSpeedGivesTheFightPeriodsClampedToItsRange) {
  engine::Random random{1};
  const std::tuple<int, int, int> cases[] = {{100, 100, 20}, {0, 1600, 320}, {50, 850, 170}, {130, 100, 20}, {-5, 1600, 320}};
  for (const auto& [response, degreeMs, powerMs] : cases) {
    HookedFish fish = hookedFishFrom(row({{"id", "FS1"}, {"responce_speed", std::to_string(response)}}));
    rollCatchSize(fish, false, 0, random);
    EXPECT_EQ(fish.change_time_degree, degreeMs) << response;
    EXPECT_EQ(fish.change_time_power, powerMs) << response;
  }
}

// Each direction, numbered 1 to 4, is repeated as often as its weight, so an even pick from the
// list follows the weights. With no weights at all the list would be empty, so each direction goes
// in once.
TEST(Directions, BuiltNorthEastSouthWestAndAllZeroTurnsEveryWay) {
  HookedFish fish;
  fish.degree_n = 2, fish.degree_e = 1, fish.degree_s = 3, fish.degree_w = 1;
  EXPECT_EQ(directionList(fish), (std::vector<int>{1, 1, 2, 3, 3, 3, 4}));
  EXPECT_EQ(directionList(HookedFish{}), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace game::play
