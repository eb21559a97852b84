/*
 * Pins down the text helpers with literal input and expected output: digit grouping, number text,
 * rounding, line endings, field splitting, size classes and a table dump to stderr. The helpers
 * are called independently and the tests share no state, so their order does not matter. The cases
 * sit mostly at the edges, where a small change in a helper would show first.
 */
#include "game/libs/format.h"

#include <gtest/gtest.h>

namespace game::utils {
namespace {

TEST(NumberFormatTest, GroupsTheLeadingWholePartOnly) {
  EXPECT_EQ(number_format(1234567), "1,234,567");
  EXPECT_EQ(number_format(-1234.5), "-1,234.5");
  EXPECT_EQ(number_format(999), "999");
  EXPECT_EQ(number_format(1000), "1,000");
  // Grouping stops at the decimal point, so five decimals stay ungrouped. Text that does not begin
  // with a number comes back unchanged.
  EXPECT_EQ(number_format("12345.67891"), "12,345.67891");
  EXPECT_EQ(number_format("gold 12345"), "gold 12345");
}

TEST(NumberTextTest, DropsTrailingZerosAndRoundsHalfUp) {
  EXPECT_EQ(numberText(52.0), "52");
  EXPECT_EQ(numberText(52.3), "52.3");
  EXPECT_EQ(round(2.5), 3);
  // Halves go up, not away from zero: -2.5 gives -2, where std::round would give -3.
  EXPECT_EQ(round(-2.5), -2);
}

TEST(ChompTest, RemovesOneLineEnding) {
  EXPECT_EQ(chomp("a\n"), "a");
  EXPECT_EQ(chomp("a\r\n"), "a");
  // A pair in either order counts as one ending, and so do two newlines; three newlines therefore
  // leave one.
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
  // The line ending goes first, leaving the fields a, b and two empty ones; only the last empty
  // one is dropped.
  EXPECT_EQ(split("a\tb\t\t\r\n", '\t'), (Fields{"a", "b", ""}));
  EXPECT_EQ(split("\t\ta", '\t'), (Fields{"", "a"}));
}

TEST(GetFishSizeTest, ClassesBySizeFraction) {
  // A class begins strictly above its bound: 0.91 is xl, but 0.9 is still l, 0.7 is m and 0.4 is
  // s.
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

TEST(PrintTableTest, OneLinePerEntryWithNestedTablesIndented) {
  ::testing::internal::CaptureStderr();
  // Keys come out sorted, as nlohmann::json objects keep them, so fish precedes gold. List entries
  // are numbered from 1.
  printTable(nlohmann::json{{"gold", 100}, {"fish", {{"id", "FS0001"}, {"sizes", {"s", "m"}}}}}, "profile");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "kelpra: profile\n"
            "kelpra:   [fish] = {\n"
            "kelpra:     [id] = FS0001\n"
            "kelpra:     [sizes] = {\n"
            "kelpra:       [1] = s\n"
            "kelpra:       [2] = m\n"
            "kelpra:     }\n"
            "kelpra:   }\n"
            "kelpra:   [gold] = 100\n");
}

}  // namespace
}  // namespace game::utils
