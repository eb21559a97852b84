#include "tools/balance/fight_sim.h"

#include <gtest/gtest.h>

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
  for (const char* column : {"degree_n", "degree_e", "degree_s", "degree_w"}) row.set(column, 3.0);
  return row;
}

// A heavy fish that runs: it often pulls at full power.
game::data::Row tuna() {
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
  EXPECT_EQ(first.land_rate, again.land_rate);
  EXPECT_EQ(first.mean_seconds, again.mean_seconds);
  EXPECT_EQ(first.mean_score, again.mean_score);
  EXPECT_DOUBLE_EQ(first.land_rate + first.snap_rate + first.escape_rate, 1.0);
  EXPECT_GT(first.mean_score, 0);
}

TEST(FightSim, ALineFarTooWeakSnapsWhereAStrongOneMostlyLands) {
  const gb::SpeciesFigures weak = gb::measureSpecies(tuna(), TestTackle(400).tackle(), 50, 3);
  const gb::SpeciesFigures strong = gb::measureSpecies(tuna(), TestTackle(1000000).tackle(), 50, 3);
  EXPECT_GT(weak.snap_rate, 0.9);
  EXPECT_EQ(strong.snap_rate, 0);
  EXPECT_GT(strong.land_rate, 0.5);
}

}  // namespace
