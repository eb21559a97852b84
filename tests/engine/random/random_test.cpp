/*
 * Checks the random source by its draws: their range and spread, their repetition from a seed, and
 * scripted values that are served before generated ones.
 */
#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <map>

TEST(Random, RangeIsInclusiveAndUniform) {
  engine::Random random(7);
  std::map<int, int> seen;
  for (int i = 0; i < 60000; ++i) ++seen[random.range(1, 6)];
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 6);
  // 60000 draws over six faces average 10000 each with a standard deviation of about 91, so 500 is
  // a wide margin.
  for (auto [face, count] : seen) EXPECT_NEAR(count, 10000, 500) << face;
  EXPECT_EQ(random.range(5, 5), 5);
  int swapped = random.range(10, 0);
  EXPECT_TRUE(swapped >= 0 && swapped <= 10);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  engine::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 20; ++i) {
    int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    differs = differs || x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, ScriptedDrawsComeFirstThenTheSequenceResumes) {
  engine::Random scripted(42), plain(42);
  scripted.script({999, 2000, -5});
  EXPECT_EQ(scripted.range(0, 1000), 999);
  EXPECT_EQ(scripted.range(0, 1000), 1000);  // held into the range
  EXPECT_EQ(scripted.range(0, 1000), 0);
  EXPECT_EQ(scripted.scriptedLeft(), 0u);
  // This matches the plain generator's very first draw, so the three scripted draws did not
  // advance the sequence.
  EXPECT_EQ(scripted.range(0, 1000), plain.range(0, 1000));
}
