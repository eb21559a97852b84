#include "game/source/play/footer.h"

#include <gtest/gtest.h>

#include "tests/game/play/catch_fixture.h"

namespace game::play {
namespace {

using TodayListTest = CatchTest;

TEST_F(TodayListTest, ARowShowsTheSpeciesBadgeAndItsBestCatch) {
  useLanguage("eng", "cm_kg");
  TodayRowTexts texts = todayRowTexts({"FS0044", 3, 2800, 88000, "xl", "l", 1200, "s"});
  EXPECT_EQ(texts.badge, "cls_ss");
  EXPECT_EQ(texts.count, "x 3");
  EXPECT_EQ(texts.name, "Sailfish");
  EXPECT_EQ(texts.sizeLabel, "Large");
  EXPECT_EQ(texts.length, "2.8 m");
  EXPECT_EQ(texts.weight, "88 kg");
  EXPECT_EQ(texts.time.number, "999");
  EXPECT_EQ(texts.time.unit, "sec+");
}

TEST_F(TodayListTest, ASpeciesMissingFromTheTablesShowsNoName) {
  TodayRowTexts texts = todayRowTexts({"FS9999", 1, 100, 100, "??", "m", 20, "c"});
  EXPECT_EQ(texts.name, "");
  EXPECT_EQ(texts.badge, "");
  EXPECT_EQ(texts.sizeLabel, "Medium");
}

TEST(ThumbScale, FitsWithoutEnlargingOrDividingByZero) {
  EXPECT_FLOAT_EQ(*thumbScale(250, 100), 1.0f);
  EXPECT_FLOAT_EQ(*thumbScale(1000, 100), 0.5f);
  EXPECT_FLOAT_EQ(*thumbScale(300, 300), 0.5f);
  EXPECT_FALSE(thumbScale(0, 100));
  EXPECT_FALSE(thumbScale(100, 0));
}

using HintSwitchTest = CatchTest;

TEST_F(HintSwitchTest, NoHintSwitchesOffOnceAndNeverBackOn) {
  EXPECT_FALSE(mayShowHint(false, false));  // every start switches hints off
  db::setSettingHint(1);
  config::loadConfig();
  EXPECT_TRUE(mayShowHint(false, false));
  EXPECT_FALSE(mayShowHint(true, false));
  EXPECT_FALSE(mayShowHint(false, true));
  EXPECT_TRUE(switchHintsOff());
  EXPECT_EQ(db::getSetting()->ishint, 0);
  EXPECT_FALSE(switchHintsOff());
  EXPECT_EQ(db::getSetting()->ishint, 0);
}

}  // namespace
}  // namespace game::play
