/*
 * Checks the shipped data tables for contradictions that would break play: dangling ids, missing
 * prices or fares, unsold items, figures out of range. The fixture loads the data once, and the
 * tests then only read it, so they need no particular order. Many tests collect their faults as
 * strings and compare once at the end, while others expect row by row and name the row in the
 * message. Some read the loaded tables and some the rows of a raw file, store.dat among them.
 * Lookups by id are tested for null before use, as a row may name something that does not exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/libs/init.h"
#include "shipped_data.h"

namespace {

using content::numberOr;
using game::data::Row;
using game::data::Table;
namespace data = game::data;

// Every failed row is named, so one run lists all that must be mended.
std::string listed(const std::vector<std::string>& faults) {
  // The start value is a std::string, so the sum is carried as one. Faults "a" and "b" give two
  // indented lines, and an empty list gives an empty text.
  return std::accumulate(faults.begin(), faults.end(), std::string(),
                         [](std::string all, const std::string& fault) { return all + "\n  " + fault; });
}

// Collapses repeated values, so the result answers only whether an id exists, not how often.
// Uniqueness has its own test.
std::set<std::string> idsOf(const Table& table, const char* column) {
  std::set<std::string> ids;
  for (const Row& row : table) ids.insert(row.text(column));
  return ids;
}

// SetUpTestSuite runs once before the first test of the suite, not before each one, so a test that
// altered the tables would alter them for those after it.
class MasterData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { content::loadShippedData(); }
};

// Tests that loop over a table's rows would pass without checking anything if the table were
// empty, so emptiness has to fail here.
TEST_F(MasterData, EveryTableHasRows) {
  const std::vector<std::pair<const char*, const Table*>> tables = {
      {"fish", &data::Fishes},        {"area_fish", &data::FishAreas},
      {"item", &data::Items},         {"item_category", &data::ItemCategory},
      {"country", &data::Countries},  {"area", &data::Areas},
      {"trip_cost", &data::TripCost}, {"miracle", &data::Miracles},
      {"bonus", &data::Bonus}};
  for (const auto& [name, table] : tables) EXPECT_FALSE(table->empty()) << name;
  EXPECT_FALSE(data::Langs.empty());
  EXPECT_FALSE(content::rawFile("store.dat").empty());
}

TEST_F(MasterData, IdentifiersAreWellFormedAndUnique) {
  struct Case {
    const char* file;
    const char* column;
    const char* pattern;
  };
  const Case cases[] = {{"fish.dat", "id", "FS[0-9]{4}"},  {"area.dat", "area_id", "AR[0-9]{4}"},
                        {"item.dat", "id", "IT[0-9]{4}"},  {"item_category.dat", "id", "IC[0-9]{4}"},
                        {"country.dat", "id", "[a-z]{3}"}, {"miracle.dat", "id", "[a-z0-9_]+"}};
  for (const Case& c : cases) {
    // Starts afresh for each file, so ids must be unique within a file but are not compared across
    // files.
    std::set<std::string> seen;
    for (const Row& row : content::rawFile(c.file)) {
      const std::string id = row.text(c.column);
      // regex_match needs the whole id to fit: "FS0001" passes, while "FS00011" and "fs0001" do
      // not.
      EXPECT_TRUE(std::regex_match(id, std::regex(c.pattern))) << c.file << ": \"" << id << "\"";
      EXPECT_TRUE(seen.insert(id).second) << c.file << ": " << id << " appears twice";
    }
  }
}

TEST_F(MasterData, EveryReferenceNamesAnExistingRow) {
  const auto areas = idsOf(data::Areas, "area_id");
  const auto fishes = idsOf(data::Fishes, "id");
  const auto items = idsOf(data::Items, "id");
  const auto categories = idsOf(data::ItemCategory, "id");
  const auto countries = idsOf(data::Countries, "id");
  std::vector<std::string> faults;
  // Records a fault instead of stopping, so one run covers all the tables. An empty id is shown as
  // a pair of quotes, as it would otherwise vanish from the message.
  auto expectIn = [&](const std::set<std::string>& ids, const std::string& id, const std::string& where) {
    if (!ids.count(id)) faults.push_back(where + " names unknown " + (id.empty() ? "\"\"" : id));
  };
  for (const Row& row : data::FishAreas) {
    expectIn(areas, row.text("area_id"), "area_fish.dat");
    expectIn(fishes, row.text("fish_id"), "area_fish.dat row " + row.text("area_id"));
  }
  for (const Row& row : data::Areas) expectIn(countries, row.text("country_id"), row.text("area_id"));
  for (const Row& row : data::Items) {
    expectIn(categories, row.text("category_id"), row.text("id"));
    // A parent is optional, so an empty one is no fault. One that is given must both exist and be
    // in category IC0004; the null test comes first so that the category is read only from a row
    // that was found.
    const std::string parent = row.text("parent_id");
    const Row* parentRow = data::getItem(parent);
    if (!parent.empty() && (!parentRow || parentRow->text("category_id") != "IC0004"))
      faults.push_back(row.text("id") + " takes its reel pictures from " + parent + ", which is no reel");
  }
  for (const Row& row : content::rawFile("store.dat")) {
    expectIn(areas, row.text("area_id"), "store.dat");
    expectIn(items, row.text("item_id"), "store.dat row " + row.text("area_id"));
  }
  for (const Row& row : data::TripCost) {
    expectIn(areas, row.text("from_area_id"), "trip_cost.dat");
    expectIn(areas, row.text("to_area_id"), "trip_cost.dat");
  }
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

// The starting tackle and the tutorial's gift are given, never sold; every other
// item has to be on sale somewhere or no player could ever own it.
TEST_F(MasterData, EveryAreaHasAStoreAndEveryItemIsOnSaleSomewhere) {
  std::set<std::string> storeAreas, onSale;
  for (const Row& row : content::rawFile("store.dat")) {
    storeAreas.insert(row.text("area_id"));
    onSale.insert(row.text("item_id"));
  }
  for (const Row& area : data::Areas)
    EXPECT_TRUE(storeAreas.count(area.text("area_id"))) << area.text("area_id");
  // Any item flagged is_nodel is excused from being sold, not just the starting tackle. The gift
  // IT6032 is excused by its id.
  for (const Row& item : data::Items) {
    const bool given = numberOr(item, "is_nodel", 0) == 1 || item.text("id") == "IT6032";
    EXPECT_TRUE(given || onSale.count(item.text("id"))) << item.text("id") << " is sold nowhere";
  }
}

// A player who reaches an area can fish for all of it there: its store sells a
// bait and a hook for every size of fish that lives in it.
TEST_F(MasterData, EveryStoreSellsBaitAndHooksForEverySizeLivingThere) {
  // The key is the two ids joined, such as "AR0001IC0002". The identifier test holds both to a
  // fixed length, so two different pairs cannot give the same key.
  std::map<std::string, std::set<std::string>> sold;  // area and category, a class it sells for
  for (const Row& row : content::rawFile("store.dat")) {
    const Row* item = data::getItem(row.text("item_id"));
    // An unknown item or fish is passed over here because the reference test already reports it.
    if (!item) continue;
    for (const std::string& size : content::kSizeClasses)
      if (numberOr(*item, size.c_str(), 0) == 1) sold[row.text("area_id") + item->text("category_id")].insert(size);
  }
  std::vector<std::string> faults;
  for (const Row& link : data::FishAreas) {
    const Row* fish = data::getFish(link.text("fish_id"));
    if (!fish) continue;
    const std::string area = link.text("area_id"), size = fish->text("size");
    // Both categories are needed for each size. Looking up a pair that no store row filled creates
    // an empty set, so an area without a store is reported as lacking the size instead of failing
    // on the lookup.
    for (const char* category : {"IC0002", "IC0005"})
      if (!sold[area + category].count(size)) faults.push_back(area + " " + category + " for " + size);
  }
  // Several species of one size in an area give the same fault. Sorting brings equal texts
  // together, which unique needs, since it only drops neighbours that are equal.
  std::sort(faults.begin(), faults.end());
  faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

// Within a category, from the cheapest up, no item costs more than four times
// the one below it, so every step can be saved for.
TEST_F(MasterData, NoPriceStepInACategoryIsOverFourTimesTheOneBelow) {
  std::map<std::string, std::vector<double>> ladders;
  for (const Row& item : data::Items) {
    const double gold = numberOr(item, "gold", 0);
    // Items without a gold price stay off the ladder. A price of 0 at its foot would make any
    // price above it count as more than four times the one below.
    if (gold > 0) ladders[item.text("category_id")].push_back(gold);
  }
  std::vector<std::string> faults;
  for (auto& [category, prices] : ladders) {
    std::sort(prices.begin(), prices.end());
    // Starts at the second price, so a category with a single price has no step to check. With
    // 100, 400 and 1700, the step to 400 passes because it is exactly four times, and the step to
    // 1700 fails because it is over 1600.
    for (size_t i = 1; i < prices.size(); ++i)
      if (prices[i] > 4 * prices[i - 1])
        faults.push_back(category + ": " + std::to_string(static_cast<int>(prices[i - 1])) + " to " +
                         std::to_string(static_cast<int>(prices[i])));
  }
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST_F(MasterData, EveryFlightHasExactlyOneFare) {
  std::map<std::pair<std::string, std::string>, int> fares;
  // The key keeps the direction, so a flight out and the flight back are two fares. Three areas
  // need six rows.
  for (const Row& row : data::TripCost) ++fares[{row.text("from_area_id"), row.text("to_area_id")}];
  for (const Row& from : data::Areas) {
    for (const Row& to : data::Areas) {
      // Compares addresses, which works because both loops walk the same table by reference. An
      // area needs no fare to itself.
      if (&from == &to) continue;
      // A pair without a row is created with a count of 0, so a missing fare fails as 0 and a
      // doubled one as 2. The extra brackets keep the macro from splitting its arguments at the
      // comma inside the braces.
      EXPECT_EQ((fares[{from.text("area_id"), to.text("area_id")}]), 1)
          << from.text("area_id") << " to " << to.text("area_id");
    }
  }
}

// A pay button shows whenever the player holds at least the price, so a price of
// 0 in one currency would make the thing free in that currency.
TEST_F(MasterData, PricesAreChargedInBothCurrencies) {
  std::vector<std::string> faults;
  auto bothPositive = [](const Row& row, const char* gold, const char* diamond) {
    return numberOr(row, gold, 0) > 0 && numberOr(row, diamond, 0) > 0;
  };
  // Goes through what the stores sell and not the whole item table, so an item that is only given
  // may lack a price. An item sold in several areas is listed once for each store row.
  for (const Row& row : content::rawFile("store.dat")) {
    const Row* item = data::getItem(row.text("item_id"));
    if (item && !bothPositive(*item, "gold", "diamond")) faults.push_back("item " + item->text("id"));
  }
  for (const Row& row : data::TripCost) {
    if (!bothPositive(row, "gold", "diamond"))
      faults.push_back("fare " + row.text("from_area_id") + " to " + row.text("to_area_id"));
  }
  for (const Row& area : data::Areas) {
    // A fee may be 0 only in both currencies at once. The fallback of -1 keeps a missing fee from
    // passing as free. With 0 gold and 50 diamonds the area is not free, and bothPositive then
    // reports it.
    const bool free = numberOr(area, "play_gold", -1) == 0 && numberOr(area, "play_diamond", -1) == 0;
    if (!free && !bothPositive(area, "play_gold", "play_diamond"))
      faults.push_back("fishing fee of " + area.text("area_id"));
  }
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST_F(MasterData, StartingTackleIsNeverUsedUp) {
  // The fishing scene falls back to these when a bait or hook runs out, so they
  // must never run out themselves.
  for (const game::init::StartingItem& starter : game::init::defaultItem) {
    // Each starter must agree with its row in the item table: same category, can be equipped,
    // never used up. The assertion on the row ends the test before a null pointer would be read.
    const std::string_view id = starter.item_id;
    const Row* item = data::getItem(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->text("category_id"), starter.category_id) << id;
    EXPECT_EQ(numberOr(*item, "is_equip", 0), 1) << id;
    EXPECT_EQ(numberOr(*item, "is_nodel", 0), 1) << id;
  }
  const Row* gift = data::getItem("IT6032");
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->text("category_id"), "IC0006");
}

TEST_F(MasterData, StartingAreaCanAlwaysBeFishedAndHoldsTheTutorialFish) {
  // The forced return flies a player who cannot pay to AR0001, so fishing there
  // must cost nothing or the player would be sent back and forth for ever.
  const Row* start = data::getArea("AR0001");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text("country_id"), "jpn");
  // With -1 as the fallback, a missing fee fails here instead of counting as free.
  EXPECT_EQ(numberOr(*start, "play_gold", -1), 0);
  EXPECT_EQ(numberOr(*start, "play_diamond", -1), 0);
  const auto rows = data::getFishArea("AR0001");
  EXPECT_TRUE(
      std::any_of(rows.begin(), rows.end(), [](const Row* row) { return row->text("fish_id") == "FS0001"; }));
}

TEST_F(MasterData, SpeciesRowsHoldEveryFigureThePlayNeeds) {
  const std::set<std::string> classes(content::kSizeClasses.begin(), content::kSizeClasses.end());
  const std::set<std::string> ranks = {"s", "a", "b", "c"};
  const char* percentages[] = {"max_power", "swim_speed", "responce_speed", "vitality", "hit_per"};
  const char* drawing[] = {"scale", "head_width", "other_width", "mouth_x", "mouth_y"};
  std::vector<std::string> faults;
  for (const Row& fish : data::Fishes) {
    const std::string id = fish.text("id");
    if (!classes.count(fish.text("size"))) faults.push_back(id + " size " + fish.text("size"));
    if (!ranks.count(fish.text("rank"))) faults.push_back(id + " rank " + fish.text("rank"));
    if (numberOr(fish, "length", 0) <= 0 || numberOr(fish, "weight", 0) <= 0)
      faults.push_back(id + " length or weight");
    // A missing size_s falls back to 0, below the lowest value allowed, and so is reported with
    // those out of range.
    const double sizeS = numberOr(fish, "size_s", 0);
    if (sizeS < 1 || sizeS > 100) faults.push_back(id + " size_s");
    // Both ends, 0 and 100, are allowed. The fallback of -1 lies outside the range, so a missing
    // figure is a fault and not a silent 0.
    for (const char* column : percentages) {
      const double value = numberOr(fish, column, -1);
      if (value < 0 || value > 100) faults.push_back(id + " " + column);
    }
    // These only have to be numbers; zero and negative values are accepted.
    for (const char* column : drawing) {
      if (!fish.number(column)) faults.push_back(id + " " + column);
    }
    // Single directions may be 0 as long as the sum is positive: 0, 0, 30, 0 passes, while four
    // zeros leave nothing to choose from.
    double turns = 0;
    for (const char* column : {"degree_n", "degree_e", "degree_s", "degree_w"})
      turns += numberOr(fish, column, -1);
    if (turns <= 0) faults.push_back(id + " has no direction to swim in");
  }
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST_F(MasterData, EverySpeciesBitesSomewhereInSomeMonth) {
  std::set<std::string> biting;
  std::vector<std::string> faults;
  for (const Row& row : data::FishAreas) {
    for (int month = 1; month <= 12; ++month) {
      // A weight of 0 is valid and means no bite that month, but a missing one becomes -1 and is a
      // fault. One month above 0 in one area is enough for the species.
      const double weight = numberOr(row, content::monthColumn("hit", month).c_str(), -1);
      if (weight < 0)
        faults.push_back(row.text("area_id") + " " + row.text("fish_id") + " month " + std::to_string(month));
      if (weight > 0) biting.insert(row.text("fish_id"));
    }
  }
  // Goes through the species and not the area links, so a fish that no area lists is caught too.
  for (const Row& fish : data::Fishes) {
    if (!biting.count(fish.text("id"))) faults.push_back(fish.text("id") + " never bites anywhere");
  }
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST_F(MasterData, AreasArePlacedAndHaveAYearOfTemperatures) {
  const char* placement[] = {"point_x", "point_y", "photo_x", "photo_y", "default_x"};
  for (const Row& area : data::Areas) {
    for (const char* column : placement)
      EXPECT_TRUE(area.number(column)) << area.text("area_id") << " " << column;
    for (int month = 1; month <= 12; ++month) {
      const auto celsius = area.number(content::monthColumn("m", month));
      // Must be an assertion, as the value is read through the optional on the next lines. The
      // limits themselves, -40 and 45, already fail.
      ASSERT_TRUE(celsius) << area.text("area_id") << " month " << month;
      EXPECT_GT(*celsius, -40);
      EXPECT_LT(*celsius, 45);
    }
  }
}

// A line's size flags are the classes its strength is rated for, so the tackle
// advice and the size lottery agree about it.
TEST_F(MasterData, LineFlagsMatchTheClassesOfTheirStrength) {
  struct Band {
    double upTo;
    std::set<std::string> classes;
  };
  using namespace std::string_literals;  // {"s", "m"} alone would be read as a range of two pointers
  // Must stay in ascending order, since the first band whose upper limit is not below the strength
  // is taken. 2000 falls in the band for "s" alone, 2001 in that for "s" and "m", and 8000 in that
  // for "m" alone. The huge last limit makes sure a band is found, so the search result can be
  // dereferenced.
  const Band bands[] = {{400, {"xs"s}},  {2000, {"s"s}},         {6000, {"s"s, "m"s}},
                        {10000, {"m"s}}, {100000, {"m"s, "l"s}}, {1e300, {"xl"s}}};
  for (const Row& item : data::Items) {
    if (item.text("category_id") != "IC0003") continue;
    const double strength = numberOr(item, "strength", 0);
    ASSERT_GT(strength, 0) << item.text("id");
    const Band& band =
        *std::find_if(std::begin(bands), std::end(bands), [&](const Band& b) { return strength <= b.upTo; });
    // Compares in both directions: a flag missing for a class in the band fails, and so does a
    // flag set for a class outside it.
    for (const std::string& size : content::kSizeClasses)
      EXPECT_EQ(numberOr(item, size.c_str(), 0) == 1, band.classes.count(size) == 1)
          << item.text("id") << " " << size;
  }
}

TEST_F(MasterData, ReelsWindAtAPositiveSpeed) {
  for (const Row& item : data::Items) {
    if (item.text("category_id") == "IC0004") {
      EXPECT_GT(numberOr(item, "speed", 0), 0) << item.text("id");
    }
  }
}

TEST_F(MasterData, MiraclesCoverEveryKindWithinTheLottery) {
  // A multiset keeps repeats, so a kind listed twice counts 2 and fails just as a missing one
  // does.
  std::multiset<std::string> kinds;
  double slots = 0;
  for (const Row& miracle : data::Miracles) {
    kinds.insert(miracle.text("type"));
    EXPECT_GE(numberOr(miracle, "per", -1), 0) << miracle.text("id");
    // Adds up the shares of all rows, whatever their kind, because together they have to fit into
    // the 1000 slots. The fallback is 0 here so that a missing share, already reported above, does
    // not lower the sum.
    slots += numberOr(miracle, "per", 0);
  }
  for (const char* kind : {"plane_side", "plane_takeoff", "airship", "miniplane_side", "bird"})
    EXPECT_EQ(kinds.count(kind), 1u) << kind;
  EXPECT_LE(slots, 1000);
}

TEST_F(MasterData, BonusPaysSomethingOnEachOfThirtyDays) {
  // Days count from 1, and either currency alone is enough. The assertion stops at the first day
  // without a row, before the row is read.
  for (int day = 1; day <= 30; ++day) {
    const Row* bonus = data::getTodayBonus(day);
    ASSERT_NE(bonus, nullptr) << "day " << day;
    EXPECT_TRUE(numberOr(*bonus, "gold", 0) > 0 || numberOr(*bonus, "diamond", 0) > 0) << "day " << day;
  }
}

}  // namespace
