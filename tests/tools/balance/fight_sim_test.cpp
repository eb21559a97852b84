/*
 * Runs simulated fights on rows built in memory and checks the figures that come back, along with
 * the casting sums the simulator uses. goby() is the base row that tuna() and deadWeight() change,
 * and TestTackle puts a line and a reel together for measureSpecies(). That call gives rates over
 * many fights, while simulateFight() plays a single one from a FightSetup and a random generator.
 * The checks are exact where the outcome is fixed and leave a margin where chance or frame timing
 * moves it.
 */
#include "tools/balance/fight_sim.h"

#include <gtest/gtest.h>

#include "game/source/play/bite.h"

namespace {

namespace gb = game::balance;

game::data::Row goby() {
  game::data::Row row;
  row.set("id", std::string("FS9001"));
  row.set("size", std::string("xs"));
  row.set("rank", std::string("c"));
  row.set("weight", 180.0);
  row.set("length", 250.0);
  row.set("size_s", 40.0);
  row.set("swim_speed", 20.0);
  row.set("max_power", 25.0);
  row.set("responce_speed", 30.0);
  // All four weights are equal here, so a row that changes one of them, as tuna() does with
  // degree_n, tips the balance by that column alone.
  for (const char* column : {"degree_n", "degree_e", "degree_s", "degree_w"}) row.set(column, 3.0);
  return row;
}

// A heavy fish that runs: it often pulls at full power.
game::data::Row tuna() {
  // Columns not set below keep goby's values, such as length 250 and responce_speed 30, so a
  // change to goby() changes this fish too.
  game::data::Row row = goby();
  row.set("size", std::string("xl"));
  row.set("weight", 130000.0);
  row.set("swim_speed", 90.0);
  row.set("max_power", 85.0);
  row.set("degree_n", 6.0);
  return row;
}

// A line of the given strength on the starting reel.
struct TestTackle {
  // tackle() hands out pointers to these two rows, so the TestTackle must outlive the Tackle. A
  // temporary, as in TestTackle(400).tackle(), lasts until the end of the full call it stands in,
  // which is long enough for measureSpecies().
  game::data::Row line, reel;
  explicit TestTackle(double strength) {
    line.set("category_id", std::string("IC0003"));
    line.set("strength", strength);
    reel.set("category_id", std::string("IC0004"));
    reel.set("speed", 0.05);
  }
  gb::Tackle tackle() const { return {.name = "test", .items = {&line, &reel}}; }
};

TEST(FightSim, TheSameSeedGivesTheSameFiguresAndEveryFightEnds) {
  const TestTackle gear(400);
  const gb::Tackle tackle = gear.tackle();
  const gb::SpeciesFigures first = gb::measureSpecies(goby(), tackle, 50, 3);
  const gb::SpeciesFigures again = gb::measureSpecies(goby(), tackle, 50, 3);
  // Exact comparison of the figures is meant: the same arguments must play the same fights, not
  // merely similar ones.
  EXPECT_EQ(first.land_rate, again.land_rate);
  EXPECT_EQ(first.mean_seconds, again.mean_seconds);
  EXPECT_EQ(first.mean_score, again.mean_score);
  // The three rates add up to one only if no fight is left without an ending. They are rounded
  // fractions, hence the comparison that allows for the last bits.
  EXPECT_DOUBLE_EQ(first.land_rate + first.snap_rate + first.escape_rate, 1.0);
  EXPECT_GT(first.mean_score, 0);
}

TEST(FightSim, ALineFarTooWeakSnapsWhereAStrongOneMostlyLands) {
  const gb::SpeciesFigures weak = gb::measureSpecies(tuna(), TestTackle(400).tackle(), 50, 3);
  const gb::SpeciesFigures strong = gb::measureSpecies(tuna(), TestTackle(1000000).tackle(), 50, 3);
  EXPECT_GT(weak.snap_rate, 0.9);
  EXPECT_EQ(strong.snap_rate, 0);
  // A line that never snaps still doesn't land every fish, as some escape, so only more than half
  // is asked for.
  EXPECT_GT(strong.land_rate, 0.5);
}

}  // namespace

namespace {

TEST(FightSim, AutoplaysHoldTimesCastAsTheScenesTimersRunTheLineOut) {
  // The cast goes at one second; then a 25 cm step every 66 ms while held.
  const struct {
    // The 60000 ms case shows the cap: however long the hold, the line stops at 2000 cm.
    double holdMs;
    game::play::Centimetres line;
  } cases[] = {{1200, 625}, {2000, 900}, {3000, 1300}, {60000, 2000}};
  for (const auto& c : cases) EXPECT_EQ(gb::castDistanceForHold(c.holdMs), c.line) << c.holdMs << " ms";
  for (game::play::Centimetres line : {600, 1000, 1500, 2000}) {
    // The hold must be the shortest in whole milliseconds that reaches the distance: with one
    // less, the cast falls short.
    const int hold = gb::holdForDistance(line);
    EXPECT_EQ(gb::castDistanceForHold(hold), line);
    EXPECT_LT(gb::castDistanceForHold(hold - 1), line);
  }
}

TEST(FightSim, DistancesAreReadInMetresOnTheCastsSteps) {
  gb::CastDistances distances;
  ASSERT_TRUE(gb::parseDistances("6-10", distances));
  EXPECT_EQ(distances.low, 600);
  EXPECT_EQ(distances.high, 1000);
  ASSERT_TRUE(gb::parseDistances("12.5", distances));
  EXPECT_EQ(distances.low, 1250);
  EXPECT_EQ(distances.high, 1250);
  // 4 m is too short and 25 m is past the 2000 cm cap; 6.1 m is 610 cm, which is no multiple of
  // 25, whereas 12.5 m is 1250 cm, or 50 steps.
  for (const char* bad : {"", "4-10", "6-25", "10-6", "6.1", "6-10m", "far"})
    EXPECT_FALSE(gb::parseDistances(bad, distances)) << bad;
  engine::Random random(5);
  ASSERT_TRUE(gb::parseDistances("6-7", distances));
  for (int i = 0; i < 50; ++i) {
    // Both ends can be drawn, so "6-7" allows 600, 625, 650, 675 and 700.
    const game::play::Centimetres cast = distances.draw(random);
    EXPECT_TRUE(cast >= 600 && cast <= 700 && cast % 25 == 0) << cast;
  }
}

// A fish that never pulls and never gives slack: only the reel's rate sets the fight.
game::data::Row deadWeight() {
  game::data::Row row = goby();
  row.set("swim_speed", 0.0);
  row.set("max_power", 0.0);
  // degree_w is left out and keeps goby's 3.0, the only one of the four above zero.
  for (const char* column : {"degree_n", "degree_e", "degree_s"}) row.set(column, 0.0);
  return row;
}

TEST(FightSim, AnElectricReelStepsEvery50MsWhereAHandReelStepsEveryFrame) {
  const game::play::HookedFish fish = game::play::hookedFishFrom(deadWeight());
  gb::FightSetup hand{.rules = {.lineStrength = 1000, .reelSpeed = 5, .tutorialDone = true}};
  gb::FightSetup electric = hand;
  electric.electricReel = true;
  engine::Random random(1);
  const gb::FightOutcome byHand = gb::simulateFight(fish, hand, {.hitDistance = 1000}, random);
  const gb::FightOutcome byMotor = gb::simulateFight(fish, electric, {.hitDistance = 1000}, random);
  // 170 steps of 5 cm take in 850 of the 1000 cm, so the fish counts as landed with about 150 cm
  // still out.
  ASSERT_EQ(byHand.ending, game::play::Ending::Landed);
  ASSERT_EQ(byMotor.ending, game::play::Ending::Landed);
  // 170 steps of 5 cm: about 2.8 s a frame at a time, 8.5 s at 50 ms.
  EXPECT_NEAR(byHand.seconds, 170 / 60.0, 0.5);
  EXPECT_NEAR(byMotor.seconds, 170 * 0.05, 0.5);
}

TEST(FightSim, APlayerWhoHoldsTheReelLosesMoreOfAStrongFishThanAutoplay) {
  const TestTackle gear(600000);
  const gb::SpeciesFigures watching = gb::measureSpecies(tuna(), gear.tackle(), 100, 3);
  const gb::SpeciesFigures holding = gb::measureSpecies(tuna(), gear.tackle(), 100, 3, {.holdReel = true});
  // The margin asks for more than ten extra fish lost in a hundred, so a chance difference of one
  // or two doesn't pass.
  EXPECT_LT(holding.land_rate, watching.land_rate - 0.1);
}

}  // namespace
