/*
 * Checks how tackle turns into numbers for a cast: the lottery that draws a fish size, the size
 * classes a line suits, the advice about mismatched tackle, and the equipment read from the save.
 * The first tests pass hand-made item rows straight to the functions. The equipment tests replace
 * the item table with ten rows, change what the player holds or has equipped through db, and call
 * loadEquipment again after each change, since it returns a fresh result.
 */
#include "game/source/play/gear.h"

#include <gtest/gtest.h>

#include <map>

#include "game/libs/config.h"
#include "game/libs/utils.h"
#include "tests/game/libs/save_fixture.h"
#include "tests/game/play/rows.h"

namespace game::play {
namespace {

using testing::item;

// Tallies the lottery by class; a class that was never drawn has no entry, so comparing whole maps
// also catches unexpected classes.
std::map<std::string, int> counts(const std::vector<std::string>& lottery) {
  std::map<std::string, int> n;
  for (const std::string& c : lottery) ++n[c];
  return n;
}

// xs and xl are named by the reel alone and get 5 entries each, while s, named by rod, bait, reel
// and hook, gets 57. The counts add up to 100, and the entries run from the smallest class to the
// largest.
TEST(SizeLottery, WeighsEachCategoryAndScalesToAHundred) {
  data::Row rod = item("IT1", "IC0001", "s m"), bait = item("IT2", "IC0002", "s"),
            line = item("IT3", "IC0003", "m l"), reel = item("IT4", "IC0004", "xs s m l xl"),
            hook = item("IT5", "IC0005", "s");
  std::vector<std::string> lottery = buildSizeLottery({&rod, &bait, &line, &reel, &hook});
  EXPECT_EQ(counts(lottery), (std::map<std::string, int>{{"xs", 5}, {"s", 57}, {"m", 19}, {"l", 14}, {"xl", 5}}));
  EXPECT_EQ(lottery.front(), "xs");
  EXPECT_EQ(lottery.back(), "xl");
}

// The charm carries "xl" but is an accessory, and the rod has no class, so nothing is left to draw
// from. The result is an empty list, not a default class.
TEST(SizeLottery, IsEmptyWhenNoItemCarriesASizeFlagAndAccessoriesTakeNoPart) {
  data::Row rod = item("IT1", "IC0001", ""), charm = item("IT6", "IC0006", "xl");
  EXPECT_TRUE(buildSizeLottery({&rod, &charm}).empty());
}

// Upper limits are inclusive: 400 is still xs and 401 is s, 3000 still has both s and m while 3001
// has m alone. A strength of 0 suits no class.
TEST(LineSizeSet, ByStrength) {
  const std::pair<double, std::vector<std::string>> cases[] = {
      {0, {}},          {400, {"xs"}},      {401, {"s"}},       {1000, {"s"}},        {3000, {"s", "m"}},
      {3001, {"m"}},    {10000, {"m"}},     {10001, {"m", "l"}}, {100000, {"m", "l"}}, {100001, {"xl"}},
  };
  for (const auto& [strength, set] : cases) EXPECT_EQ(lineSizeSet(strength), set) << strength;
}

// Classes count 1 to 5 from xs to xl. A class shared with the line settles it first: "m" suits
// although 3 is below 5. With nothing shared the sums are compared, so "l xl" (9) is Large, and
// "l" (4) is Small even though l is bigger than either of the line's classes.
TEST(TackleAdvice, TheSumsOfTheClassesDecideLargeOrSmall) {
  const std::vector<std::string> line = lineSizeSet(3000);  // s and m, sum 5
  const std::pair<std::string, Fit> cases[] = {
      {"l xl", Fit::Large}, {"xs", Fit::Small}, {"l", Fit::Small}, {"m", Fit::Suits}, {"xs s", Fit::Suits}};
  for (const auto& [classes, fit] : cases) EXPECT_EQ(fitOf(item("IT5", "IC0005", classes), line), fit) << classes;
}

TEST(TackleAdvice, NamesOnlyTheFirstMismatchAndUsesTheShortFormWhenAllSuit) {
  // The language is set directly because this plain TEST opens no save to load it from.
  config::setting.lang = "eng";
  data::Row tooBigRod = item("IT1", "IC0001", "l xl"), smallBait = item("IT2", "IC0002", "xs"),
            hook = item("IT5", "IC0005", "s");
  const std::vector<std::string> line = lineSizeSet(3000);

  // The bait is too small as well, but the rod is looked at first and its mismatch is the one
  // named.
  TackleAdvice mixed = adviseTackle(&tooBigRod, &smallBait, &hook, line);
  EXPECT_EQ(mixed.line1, utils::getLang("play", 270));
  EXPECT_EQ(mixed.line2, utils::getLang("play", 340));
  EXPECT_FALSE(mixed.allSuit());

  data::Row rod = item("IT1", "IC0001", "s"), bait = item("IT2", "IC0002", "m");
  TackleAdvice matched = adviseTackle(&rod, &bait, &hook, line);
  EXPECT_TRUE(matched.allSuit());
  EXPECT_EQ(matched.line2, "");
}

class EquipmentTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    data::Items = {
        item("IT1001", "IC0001", "xs s"), item("IT1002", "IC0001", "s"),  item("IT1003", "IC0001", "m xl"),
        item("IT2001", "IC0002", "s"),    item("IT3001", "IC0003", "s"),  item("IT4001", "IC0004", "s"),
        item("IT4002", "IC0004", "m"),    item("IT5001", "IC0005", "s"),  item("IT6001", "IC0006", ""),
        item("IT6002", "IC0006", ""),
    };
    // Rows are addressed by position: 4 is the line, 5 and 6 the reels, 8 and 9 the accessories. A
    // row inserted further up would shift these settings onto other items.
    data::Items[4].set("strength", 1000.0);
    data::Items[5].set("speed", 0.05);
    data::Items[6].set("speed", 0.1);
    data::Items[6].set("reel_auto", 1.0);
    data::Items[6].set("parent_id", "IT4001");
    data::Items[8].set("hitper", 40.0);
    data::Items[8].set("bigper", 10.0);
    data::Items[9].set("bigper", 25.0);
    data::Items[9].set("miraclenum", 30.0);
    db::load(device);
  }
};

// The deleted bait comes back as one piece and already equipped, so the gear again holds five
// items.
TEST_F(EquipmentTest, ADefaultNoLongerHeldIsGivenBackAndEquipped) {
  db::deleteMyItem("IT2001");
  ensureDefaultGear();
  Equipment gear = loadEquipment();
  EXPECT_EQ(gear.baitId, "IT2001");
  EXPECT_EQ(gear.baitCount, 1);
  EXPECT_EQ(gear.equipped.size(), 5u);
}

// Speeds are stored in metres and read as centimetres: 0.05 becomes 5 and 0.1 becomes 10. IT4002
// has IT4001 as its parent_id and therefore keeps that reel's picture.
TEST_F(EquipmentTest, RodRestHeightReelAndLineComeFromTheEquippedItems) {
  Equipment starter = loadEquipment();
  EXPECT_EQ(starter.rodRestHeight, 670);
  EXPECT_EQ(starter.reelSpeed, 5);
  EXPECT_FALSE(starter.reelAuto);
  EXPECT_EQ(starter.reelPictureId, "IT4001");
  EXPECT_EQ(starter.lineStrength, 1000);

  for (const char* id : {"IT1002", "IT4002"}) {
    db::addMyItem(id, 1, 0);
    db::updateMyItemEquip(id, 1);
  }
  Equipment changed = loadEquipment();
  EXPECT_EQ(changed.rodRestHeight, 650);  // suited to s only
  EXPECT_EQ(changed.reelSpeed, 10);
  EXPECT_TRUE(changed.reelAuto);
  EXPECT_EQ(changed.reelPictureId, "IT4001");
}

// The larger bigper wins instead of the two being added: max(10, 25) = 25. It and the 30 come from
// IT6002, which is held but not equipped, while the bite bonus of 40 comes from the equipped
// IT6001.
TEST_F(EquipmentTest, OwnedAccessoriesGiveTheLargestBonusesAndOnlyTheEquippedOneItsBite) {
  EXPECT_EQ(loadEquipment().bigBonus, 0);
  db::addMyItem("IT6001", 1, 1);
  db::addMyItem("IT6002", 1, 0);
  Equipment gear = loadEquipment();
  EXPECT_EQ(gear.hitBonus, 40);
  EXPECT_EQ(gear.bigBonus, 25);
  EXPECT_EQ(gear.miracleBonus, 30);

  db::deleteMyItem("IT6001");
  db::deleteMyItem("IT6002");
  Equipment none = loadEquipment();
  EXPECT_EQ(none.hitBonus, 0);
  EXPECT_EQ(none.bigBonus, 0);
  EXPECT_EQ(none.miracleBonus, 0);
}

}  // namespace
}  // namespace game::play
