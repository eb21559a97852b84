#include "game/libs/utils.h"

#include <gtest/gtest.h>

#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/globals.h"

namespace game::utils {
namespace {

class UnitsTest : public ::testing::Test {
 protected:
  void TearDown() override { config::setting = {}; }
};

TEST_F(UnitsTest, LengthsAndWeightsInBothUnits) {
  struct Case {
    std::string (*convert)(double);
    const char* unitname;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {calcLength, "cm_kg", 1000, "100 cm"},        {calcLength, "cm_kg", 1001, "1 m"},
      {calcLength, "cm_kg", 1234, "1.23 m"},        {calcLength, "cm_kg", 523, "52.3 cm"},
      {calcLength, "cm_kg", 520, "52 cm"},          {calcLength, "in_lb", 300, "11.81 in"},
      {calcLength, "in_lb", 305, "1 ft"},           {calcLength, "in_lb", 1234, "4.05 ft"},
      {calcLength, "in_lb", 400000, "1,312.34 ft"}, {calcWeight, "cm_kg", 1000, "1000 g"},
      {calcWeight, "cm_kg", 1500, "1.5 kg"},        {calcWeight, "cm_kg", 1234567, "1234.57 kg"},
      {calcWeight, "in_lb", 400, "14.11 oz"},       {calcWeight, "in_lb", 454, "1 lb"},
      {calcWeight, "in_lb", 1234567, "2,721.6 lb"},
  };
  for (const Case& c : cases) {
    config::setting.unitname = c.unitname;
    EXPECT_EQ(c.convert(c.value), c.expected) << c.unitname << " " << c.value;
  }
}

TEST_F(UnitsTest, DistancesAndTemperaturesKeepFixedDecimals) {
  config::setting.unitname = "cm_kg";
  EXPECT_EQ(calcDistance(10), "10.00");
  EXPECT_EQ(calcTempereture(20), "20.0");
  config::setting.unitname = "in_lb";
  EXPECT_EQ(calcDistance(10), "10.94");
  EXPECT_EQ(calcTempereture(20), "68.0");
}

TEST(NumberFormatTest, GroupsTheLeadingWholePartOnly) {
  EXPECT_EQ(number_format(1234567), "1,234,567");
  EXPECT_EQ(number_format(-1234.5), "-1,234.5");
  EXPECT_EQ(number_format(999), "999");
  EXPECT_EQ(number_format(1000), "1,000");
  EXPECT_EQ(number_format("12345.67891"), "12,345.67891");
  EXPECT_EQ(number_format("gold 12345"), "gold 12345");
}

TEST(NumberTextTest, DropsTrailingZerosAndRoundsHalfUp) {
  EXPECT_EQ(numberText(52.0), "52");
  EXPECT_EQ(numberText(52.3), "52.3");
  EXPECT_EQ(round(2.5), 3);
  EXPECT_EQ(round(-2.5), -2);
}

TEST(ChompTest, RemovesOneLineEnding) {
  EXPECT_EQ(chomp("a\n"), "a");
  EXPECT_EQ(chomp("a\r\n"), "a");
  EXPECT_EQ(chomp("a\n\r"), "a");
  EXPECT_EQ(chomp("a\n\n"), "a");
  EXPECT_EQ(chomp("a\n\n\n"), "a\n");
  EXPECT_EQ(chomp("a"), "a");
}

TEST(SplitTest, KeepsInnerEmptyFieldsAndDropsTheEnds) {
  using Fields = std::vector<std::string>;
  EXPECT_EQ(split("a\t\tb", '\t'), (Fields{"a", "", "b"}));
  EXPECT_EQ(split("\ta", '\t'), (Fields{"a"}));
  EXPECT_EQ(split("a\t", '\t'), (Fields{"a"}));
  EXPECT_EQ(split("\t", '\t'), (Fields{}));
  EXPECT_EQ(split("a\tb\t\t\r\n", '\t'), (Fields{"a", "b", ""}));
  EXPECT_EQ(split("\t\ta", '\t'), (Fields{"", "a"}));
}

TEST(GetFishSizeTest, ClassesBySizeFraction) {
  const std::pair<double, FishSize> cases[] = {
      {0.91, {"xl", "X-Large"}}, {0.9, {"l", "Large"}}, {0.71, {"l", "Large"}}, {0.7, {"m", "Medium"}},
      {0.41, {"m", "Medium"}},   {0.4, {"s", "Small"}}, {0.1, {"s", "Small"}},  {0, {"s", "Small"}},
  };
  for (const auto& [fraction, expected] : cases) {
    FishSize size = getFishSize(fraction);
    EXPECT_EQ(size.size, expected.size) << fraction;
    EXPECT_EQ(size.size_text, expected.size_text) << fraction;
  }
}

TEST(GetLangTest, JapaneseOnlyForJpnAndNothingWhenMissing) {
  data::Langs = {{"home", {{1, {"ようこそ", "Welcome"}}}}};
  config::setting.lang = "jpn";
  EXPECT_EQ(getLang("home", 1), "ようこそ");
  config::setting.lang = "eng";
  EXPECT_EQ(getLang("home", 1), "Welcome");
  config::setting.lang = "";
  EXPECT_EQ(getLang("home", 1), "Welcome");
  EXPECT_EQ(getLang("home", 2), "");
  EXPECT_EQ(getLang("play", 1), "");
  data::Langs.clear();
  config::setting = {};
}

TEST(CheckTutorialProcessTest, OnlyTheCurrentStepWithItsWindowClosed) {
  setTutorialID(3);
  setTutorialOpen(true);
  EXPECT_FALSE(checkTutorialProcess(3));
  setTutorialOpen(false);
  EXPECT_TRUE(checkTutorialProcess(3));
  EXPECT_FALSE(checkTutorialProcess(4));
  setTutorialID(0);
}

}  // namespace
}  // namespace game::utils
