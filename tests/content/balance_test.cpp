#include <gtest/gtest.h>

#include <functional>
#include <map>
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
// A class's mean fight in an area sits a second or less from the next class's
// in places, closer than 100 fights can tell apart.
constexpr int kFightsForMeans = 300;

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

// Each size class fights for its own span on suited tackle, and in every area a
// bigger class never fights shorter on average than a smaller one.
TEST(Balance, FightsLengthenWithTheFishsSizeInEveryArea) {
  content::loadShippedData();
  struct Span {
    double low, high;
  };
  const std::map<std::string, Span> spans = {{"xs", {8, 12}}, {"s", {8, 12}}, {"m", {12, 20}}, {"l", {18, 30}},
                                             {"xl", {25, 40}}};
  std::map<std::string, double> meanOf;  // a species' mean fight in whole seconds, as the scene counts them
  for (const data::Row& fish : data::Fishes)
    meanOf[fish.text("id")] = gb::measureSpecies(fish, gb::suitedTackle(fish.text("size")), kFightsForMeans, kSeed)
                                  .mean_fight_seconds;
  std::string faults;
  for (const data::Row& area : data::Areas) {
    const std::string area_id = area.text("area_id");
    double smallerMean = 0;
    std::string smaller;
    for (const std::string& size : content::kSizeClasses) {
      double sum = 0;
      int species = 0;
      for (const data::Row* link : data::getFishArea(area_id)) {
        const data::Row* fish = data::getFish(link->text("fish_id"));
        if (fish && fish->text("size") == size) {
          sum += meanOf[fish->text("id")];
          ++species;
        }
      }
      if (species == 0) continue;
      const double mean = sum / species;
      const Span span = spans.at(size);
      if (mean < span.low || mean > span.high)
        faults += area_id + " " + size + " " + std::to_string(mean) + " s outside its span; ";
      if (!smaller.empty() && mean < smallerMean)
        faults += area_id + " " + size + " fights shorter than " + smaller + "; ";
      smaller = size;
      smallerMean = mean;
    }
  }
  EXPECT_EQ(faults, "");
}

TEST(Balance, TheLargestFishAreMostlyLostOnTheWeakestLine) {
  content::loadShippedData();
  const gb::Tackle mismatched = gb::mismatchedTackle();
  const std::string faults = outsideBand("xl", [&](const data::Row&) { return mismatched; }, 0, 0.299);
  EXPECT_EQ(faults, "") << "landed 30 % of the time or more";
}

gb::PlayStyle tutorialRules() {
  gb::PlayStyle style;
  style.tutorialDone = false;
  return style;
}

TEST(Balance, TheTutorialFishIsLandedInEveryTutorialRun) {
  content::loadShippedData();
  const data::Row* fish = data::getFish(game::init::tutorialFishID);
  ASSERT_NE(fish, nullptr);
  const gb::SpeciesFigures figures =
      gb::measureSpecies(*fish, gb::namedTackle(gb::startingTackleIds()), kFights, kSeed, tutorialRules());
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
