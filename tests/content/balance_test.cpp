#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/libs/init.h"
#include "game/source/balance/economy.h"
#include "game/source/balance/fight_sim.h"
#include "shipped_data.h"

// A small sample of the balance tool's runs over the shipped data, so that a
// change to a fish, an item or a fare that tips the balance fails here.
namespace {

namespace gb = game::balance;
namespace data = game::data;

constexpr int kFights = 40;
constexpr std::uint64_t kSeed = 7;

TEST(Balance, EverySpeciesIsLandedOftenEnoughWithSuitedTackle) {
  content::loadShippedData();
  std::vector<std::string> faults;
  for (const data::Row& fish : data::Fishes) {
    const gb::SpeciesFigures figures = gb::measureSpecies(fish, gb::suitedTackle(fish.text("size")), kFights, kSeed);
    // Only the lower edge of the 60-95 % band: a careful player lands nearly
    // every fish under today's fight rules (see docs/content.md).
    if (figures.land_rate < 0.6) faults.push_back(figures.fish_id + " " + std::to_string(figures.land_rate));
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " species below 60 %, the first " << (faults.empty() ? "" : faults.front());
}

TEST(Balance, TheTutorialFishIsLandedInEveryTutorialRun) {
  content::loadShippedData();
  const data::Row* fish = data::getFish(game::init::tutorialFishID);
  ASSERT_NE(fish, nullptr);
  const gb::SpeciesFigures figures =
      gb::measureSpecies(*fish, gb::namedTackle(gb::startingTackleIds()), kFights, kSeed, false);
  EXPECT_EQ(figures.land_rate, 1.0) << "snapped " << figures.snap_rate << ", got away " << figures.escape_rate;
}

TEST(Balance, ANewPlayerAffordsTheSecondAreaWithinFiveTrips) {
  content::loadShippedData();
  const gb::EconomyRun run = gb::runEconomy(5, 30, kSeed);
  EXPECT_GE(run.tripsToSecondArea, 1);
  EXPECT_LE(run.tripsToSecondArea, 5);
}

}  // namespace
