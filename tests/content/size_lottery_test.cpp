/*
 * Checks on the shipped item, area and fish tables that the weighted draw of a fish's size always
 * has something to draw. sizeFlags reads an item's size columns, lottery adds them up under the
 * category weights and turns the sums into percentages, and the tests look for results that are
 * all zero. The weights and the rounding are spelled out here, so the checks hold only for the
 * values in kCategoryWeight. The fixture loads the tables before the first test, since the tests
 * walk data::Items and data::Areas directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/libs/init.h"
#include "shipped_data.h"

namespace {

using content::numberOr;
using game::data::Row;
namespace data = game::data;

// How strongly each equipped main item steers the size of the next fish.
const std::map<std::string, int> kCategoryWeight = {
    {"IC0001", 1}, {"IC0002", 5}, {"IC0003", 2}, {"IC0004", 1}, {"IC0005", 5}};

using Tallies = std::array<int, 5>;  // xs, s, m, l, xl

// Flags come in the order of kSizeClasses, which needs an entry for each slot of Tallies. Only a
// cell of exactly 1 counts; an absent one reads as 0.
Tallies sizeFlags(const Row& item) {
  Tallies flags{};
  for (std::size_t i = 0; i < flags.size(); ++i)
    flags[i] = numberOr(item, content::kSizeClasses[i].c_str(), 0) == 1;
  return flags;
}

// The size lottery's share of each class, in percent, for one item per category.
Tallies lottery(const std::vector<const Row*>& equipped) {
  Tallies tallies{};
  // A category without a weight, such as IC0006, makes at() throw once the inner loop reaches it.
  for (const Row* item : equipped) {
    const Tallies flags = sizeFlags(*item);
    for (std::size_t i = 0; i < tallies.size(); ++i)
      tallies[i] += flags[i] * kCategoryWeight.at(item->text("category_id"));
  }
  int sum = 0;
  for (int tally : tallies) sum += tally;
  // With no flag set there is nothing to divide by; the zeros go back as they are and empty()
  // recognises them.
  if (sum == 0) return tallies;
  // Rounds to the nearest percent: tallies 5 and 1 have the sum 6 and become 83 and 17. With one
  // item per category the sum is at most 14 * 5 = 70, so even a tally of 1 stays above zero.
  for (int& tally : tallies) tally = static_cast<int>(std::floor(tally * 100.0 / sum + 0.5));
  return tallies;
}

bool empty(const Tallies& tallies) {
  for (int tally : tallies) {
    if (tally > 0) return false;
  }
  return true;
}

// The outer list follows kMainCategories, with an empty list for a category that has no item. The
// pointers refer to rows of data::Items, which must stay in place while they are used.
std::vector<std::vector<const Row*>> equippableByCategory() {
  std::vector<std::vector<const Row*>> categories;
  for (const std::string& category : content::kMainCategories) {
    categories.emplace_back();
    for (const Row& item : data::Items) {
      if (item.text("category_id") == category && numberOr(item, "is_equip", 0) == 1)
        categories.back().push_back(&item);
    }
  }
  return categories;
}

class SizeLottery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { content::loadShippedData(); }
};

TEST_F(SizeLottery, NoCombinationOfEquippedItemsLeavesItEmpty) {
  const auto categories = equippableByCategory();
  // One empty category would keep the walk from reaching a full set, and the test would find no
  // fault because it tried nothing.
  for (const auto& items : categories) ASSERT_FALSE(items.empty());
  std::vector<const Row*> equipped;
  std::vector<std::string> emptyCombinations;
  std::size_t combinations = 0;
  // The lambda gets itself as an argument because it cannot name itself in its own initialiser. At
  // each depth `equipped` holds one item for every category before `category`.
  auto visit = [&](auto& self, std::size_t category) -> void {
    if (category == categories.size()) {
      ++combinations;
      if (empty(lottery(equipped))) {
        std::string names;
        for (const Row* item : equipped) names += item->text("id") + " ";
        emptyCombinations.push_back(names);
      }
      return;
    }
    for (const Row* item : categories[category]) {
      equipped.push_back(item);
      self(self, category + 1);
      // Undoes the choice, so the next item of this category meets the same earlier ones.
      equipped.pop_back();
    }
  };
  visit(visit, 0);
  EXPECT_GT(combinations, 1u);
  // The streamed part is evaluated only when the check fails, so element 0 is read only when there
  // is one.
  EXPECT_TRUE(emptyCombinations.empty())
      << emptyCombinations.size() << " empty, the first: " << emptyCombinations[0];
}

TEST_F(SizeLottery, EveryMainItemSteersItAndNoAccessoryDoes) {
  std::vector<std::string> faults;
  for (const Row& item : data::Items) {
    const std::string category = item.text("category_id");
    const bool main = kCategoryWeight.count(category) > 0;
    const bool flagged = !empty(sizeFlags(item));
    if (main && !flagged) faults.push_back(item.text("id") + " carries no size flag");
    if (category == "IC0006" && flagged) faults.push_back(item.text("id") + " is an accessory with a size flag");
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults[0];
}

TEST_F(SizeLottery, StartingTackleFindsAFishInEveryAreaAndMonth) {
  std::vector<const Row*> starters;
  for (const game::init::StartingItem& starter : game::init::defaultItem) {
    const Row* item = data::getItem(starter.item_id);
    ASSERT_NE(item, nullptr) << starter.item_id;
    starters.push_back(item);
  }
  const Tallies shares = lottery(starters);
  // Size classes that the starting items can draw at all; how large the share is does not matter.
  std::set<std::string> drawable;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    if (shares[i] > 0) drawable.insert(content::kSizeClasses[i]);
  }
  for (const Row& area : data::Areas) {
    for (int month = 1; month <= 12; ++month) {
      // One fish is enough, but the same fish must have a drawable size and a hit value above zero
      // in this month. A row whose fish is not found counts as no bite.
      bool bites = false;
      for (const Row* row : data::getFishArea(area.text("area_id"))) {
        const Row* fish = data::getFish(row->text("fish_id"));
        bites = bites || (fish && drawable.count(fish->text("size")) &&
                          numberOr(*row, content::monthColumn("hit", month).c_str(), 0) > 0);
      }
      EXPECT_TRUE(bites) << area.text("area_id") << " in month " << month;
    }
  }
}

}  // namespace
