#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/libs/init.h"
#include "tools/balance/economy.h"
#include "tools/balance/fight_sim.h"
#include "shipped_data.h"

// A small sample of the balance tool's runs over the shipped data, so that a
// change to a fish, an item or a fare that tips the balance fails here.
namespace {

namespace gb = game::balance;
namespace data = game::data;

constexpr int kFights = 100;
constexpr std::uint64_t kSeed = 7;

// The species of the class ("" for all) whose land rate with their tackle
// falls outside [low, high], with their rates.
std::string outsideBand(const std::string& sizeClass, const std::function<gb::Tackle(const data::Row&)>& tackleFor,
                        double low, double high) {
  std::string faults;
  for (const data::Row& fish : data::Fishes) {
    if (!sizeClass.empty() && fish.text("size") != sizeClass) continue;
    const gb::SpeciesFigures figures = gb::measureSpecies(fish, tackleFor(fish), kFights, kSeed);
    if (figures.land_rate < low || figures.land_rate > high)
      faults += figures.fish_id + " " + std::to_string(figures.land_rate) + "; ";
  }
  return faults;
}

TEST(Balance, EverySpeciesIsLandedMostButNotAllOfTheTimeWithSuitedTackle) {
  content::loadShippedData();
  const std::string faults =
      outsideBand("", [](const data::Row& fish) { return gb::suitedTackle(fish.text("size")); }, 0.6, 0.95);
  EXPECT_EQ(faults, "") << "landed outside 60-95 % of the time";
}

TEST(Balance, TheLargestFishAreMostlyLostOnTheWeakestLine) {
  content::loadShippedData();
  const gb::Tackle mismatched = gb::mismatchedTackle();
  const std::string faults = outsideBand("xl", [&](const data::Row&) { return mismatched; }, 0, 0.299);
  EXPECT_EQ(faults, "") << "landed 30 % of the time or more";
}

TEST(Balance, TheTutorialFishIsLandedInEveryTutorialRun) {
  content::loadShippedData();
  const data::Row* fish = data::getFish(game::init::tutorialFishID);
  ASSERT_NE(fish, nullptr);
  const gb::SpeciesFigures figures =
      gb::measureSpecies(*fish, gb::namedTackle(gb::startingTackleIds()), kFights, kSeed, {.tutorialDone = false});
  EXPECT_EQ(figures.land_rate, 1.0) << "snapped " << figures.snap_rate << ", got away " << figures.escape_rate;
}

TEST(Balance, ANewPlayerAffordsTheSecondAreaWithinFiveTrips) {
  content::loadShippedData();
  const gb::EconomyRun run = gb::runEconomy(5, {}, kSeed);
  EXPECT_GE(run.tripsToSecondArea, 1);
  EXPECT_LE(run.tripsToSecondArea, 5);
}

// On the starting tackle alone the player came no further than Florida Keys.
TEST(Balance, TheAdvisedTackleTakesANewPlayerPastTheFifthArea) {
  content::loadShippedData();
  const gb::EconomyRun run = gb::runEconomy(30, {}, kSeed);
  ASSERT_FALSE(run.trips.empty());
  EXPECT_GT(run.trips.back().areasReached, 5) << "stalled at " << run.stalledAt;
  EXPECT_NE(run.trips.back().tackle, gb::startingKit().tackle().name);
}

}  // namespace
