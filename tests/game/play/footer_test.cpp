#include "game/source/play/footer.h"

#include <gtest/gtest.h>

#include "tests/game/play/catch_fixture.h"

namespace game::source::play {
namespace {

// An item suited to the given classes.
data::Row suitedTo(std::initializer_list<const char*> classes) {
  data::Row item;
  for (const char* code : {"xs", "s", "m", "l", "xl"}) item.set(code, 0.0);
  for (const char* code : classes) item.set(code, 1.0);
  return item;
}

TEST(LineSizeSet, FollowsTheStrengthSteps) {
  const std::pair<double, std::vector<std::string>> cases[] = {
      {0, {}},           {400, {"xs"}},     {401, {"s"}},       {1000, {"s"}},
      {3000, {"s", "m"}}, {3001, {"m"}},    {10000, {"m"}},     {100000, {"m", "l"}},
      {100001, {"xl"}},
  };
  for (const auto& [strength, set] : cases) {
    SCOPED_TRACE(strength);
    EXPECT_EQ(lineSizeSet(strength), set);
  }
}

TEST(FitToLine, TheSumsDecideNotTheLargestClass) {
  const std::vector<std::string> line3000 = lineSizeSet(3000);  // s + m, sum 5
  const std::pair<data::Row, Fit> cases[] = {
      {suitedTo({"m"}), Fit::Suits},
      {suitedTo({"l", "xl"}), Fit::TooLarge},  // 9
      {suitedTo({"xs"}), Fit::TooSmall},       // 1
      {suitedTo({"l"}), Fit::TooSmall},        // 4
      {suitedTo({"xs", "l"}), Fit::TooSmall},  // 5
      {suitedTo({"xs", "xl"}), Fit::TooLarge}, // 6
      {suitedTo({}), Fit::TooSmall},
  };
  for (const auto& [item, fit] : cases) {
    EXPECT_EQ(fitToLine(item, line3000), fit);
  }
}

using AdviceTest = CatchTest;

TEST_F(AdviceTest, AllSuitingGivesTheShortForm) {
  useLanguage("eng", "cm_kg");
  data::Row fits = suitedTo({"s"});
  TackleAdvice advice = tackleAdvice(&fits, &fits, &fits, 3000);
  EXPECT_TRUE(advice.allSuit);
  EXPECT_EQ(advice.sizeList, "Line class: Small,Medium");
  EXPECT_EQ(advice.line1, "Your tackle is a perfect match!");
  EXPECT_EQ(advice.line2, "");
  EXPECT_EQ(advice.line3, "");
}

TEST_F(AdviceTest, NamesTheFirstMismatchInTheOrderRodBaitHook) {
  useLanguage("eng", "cm_kg");
  data::Row fits = suitedTo({"m"});
  data::Row large = suitedTo({"l", "xl"});
  data::Row small = suitedTo({"xs"});
  data::Row onlyL = suitedTo({"l"});
  const std::tuple<const data::Row*, const data::Row*, const data::Row*, const char*> cases[] = {
      {&large, &small, &large, "Your rod is too heavy for your line."},
      {&small, &large, &large, "Your rod is too light for your line."},
      {&fits, &large, &small, "Your bait is too big for your line."},
      {&fits, &small, &large, "Your bait is too small for your line."},
      {&fits, &onlyL, &fits, "Your bait is too small for your line."},
      {&fits, &fits, &large, "Your hook is too big for your line."},
      {&fits, &fits, &small, "Your hook is too small for your line."},
  };
  for (const auto& [rod, bait, hook, line1] : cases) {
    SCOPED_TRACE(line1);
    TackleAdvice advice = tackleAdvice(rod, bait, hook, 3000);
    EXPECT_FALSE(advice.allSuit);
    EXPECT_EQ(advice.line1, line1);
    EXPECT_EQ(advice.sizeList, "Line class: Small,Medium - match your tackle to it");
    EXPECT_EQ(advice.line2, "You can change tackle in the Tackle Box.");
    EXPECT_EQ(advice.line3, "Tackle that suits the line catches bigger fish.");
  }
}

TEST_F(AdviceTest, JapaneseListsTheClassesFirst) {
  useLanguage("jpn", "cm_kg");
  data::Row fits = suitedTo({"s"});
  data::Row large = suitedTo({"xl"});
  EXPECT_EQ(tackleAdvice(&fits, &fits, &fits, 3000).sizeList, "小型,中型クラス向けのライン");
  EXPECT_EQ(tackleAdvice(&large, &large, &large, 200000).sizeList, "超大型クラス向けのライン");
  EXPECT_EQ(tackleAdvice(&large, &fits, &fits, 3000).sizeList, "小型,中型クラス向けのラインに道具を合わせましょう");
}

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
}  // namespace game::source::play
