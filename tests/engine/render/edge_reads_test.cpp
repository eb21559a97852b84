#include "engine/render/edge_reads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The frames that read, of `frames`, with the scenes changing at `changes`.
std::vector<int> readingFrames(int frames, std::vector<int> changes = {0}) {
  engine::EdgeReads reads;
  std::vector<int> reading;
  for (int frame = 0; frame < frames; ++frame) {
    bool changed = std::erase(changes, frame) > 0;
    if (reads.due(changed)) reading.push_back(frame);
  }
  return reading;
}

}  // namespace

TEST(EdgeReads, SoonAfterAChangeOfScenesThenEverLessOften) {
  EXPECT_EQ(readingFrames(40), (std::vector<int>{0, 2, 5, 10, 19, 36}));
  // Settled: one read in kQuiet + 1 frames, however long the scene stays.
  std::vector<int> settled = readingFrames(5000);
  for (size_t i = 1; i < settled.size(); ++i) {
    EXPECT_LE(settled[i] - settled[i - 1], engine::EdgeReads::kQuiet + 1);
    if (settled[i - 1] > 1000) {
      EXPECT_EQ(settled[i] - settled[i - 1], engine::EdgeReads::kQuiet + 1);
    }
  }
}

TEST(EdgeReads, AChangeOfScenesReadsAtOnceAndStartsAgain) {
  std::vector<int> reading = readingFrames(1010, {0, 1000});
  std::vector<int> after(std::find(reading.begin(), reading.end(), 1000), reading.end());
  EXPECT_EQ(after, (std::vector<int>{1000, 1002, 1005}));
}
