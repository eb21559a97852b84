/*
 * Drives TimerManager with hand-picked times in place of a real clock, so a firing depends on
 * nothing but the values passed to update(). The tests cover repeat counts, rhythm, changes made
 * from inside callbacks, and timers tied to a display node. A new manager's time starts at 0, and
 * the times handed to it rise within a test.
 */
#include "engine/motion/timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using engine::TimerEvent;
using engine::TimerManager;

TEST(Timer, RepeatCounts) {
  struct Case {
    int iterations;
    int expectedFirings;
  } cases[] = {{1, 1}, {3, 3}, {0, 10}, {-1, 10}};
  for (const auto& c : cases) {
    TimerManager timers;
    int fired = 0;
    timers.start(
        100, [&](const TimerEvent&) { ++fired; }, c.iterations);
    for (int t = 50; t <= 1000; t += 50) timers.update(t);
    EXPECT_EQ(fired, c.expectedFirings) << "iterations " << c.iterations;
  }
}

TEST(Timer, KeepsItsRhythmAndCountsFirings) {
  TimerManager timers;
  std::vector<double> times;
  std::vector<int> counts;
  timers.start(
      100,
      [&](const TimerEvent& e) {
        times.push_back(e.time);
        counts.push_back(e.count);
      },
      3);
  for (double t = 0; t <= 400; t += 1000.0 / 60) timers.update(t);
  ASSERT_EQ(times.size(), 3u);
  // A firing can be as late as the frame that notices it, so the tolerance is one 60 Hz frame.
  EXPECT_NEAR(times[0], 100, 17);
  EXPECT_NEAR(times[2], 300, 17);  // no drift from frame rounding
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
}

TEST(Timer, CancelInsideItsOwnCallback) {
  TimerManager timers;
  int fired = 0;
  // Declared before start() because the callback reads it by reference, after the assignment has
  // been made.
  engine::TimerHandle handle{};
  handle = timers.start(
      10,
      [&](const TimerEvent& e) {
        ++fired;
        if (e.count == 2) timers.cancel(handle);
      },
      0);
  // Firings come at 10 and 20; the eight updates after the cancel must add none.
  for (int t = 10; t <= 100; t += 10) timers.update(t);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(timers.isRunning(handle));
  EXPECT_EQ(timers.size(), 0u);
}

TEST(Timer, CallbacksMayStartAndCancelOthers) {
  TimerManager timers;
  std::vector<int> order;
  engine::TimerHandle later{};
  timers.start(10, [&](const TimerEvent&) {
    order.push_back(1);
    // Both timers are due at 10, but this one was started first, so it can cancel the other before
    // its turn.
    timers.cancel(later);
    timers.start(0, [&](const TimerEvent&) { order.push_back(3); });
  });
  later = timers.start(10, [&](const TimerEvent&) { order.push_back(2); });
  timers.update(10);
  EXPECT_EQ(order, (std::vector<int>{1}));  // the new one waits for the next update
  timers.update(20);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(Timer, AnOwnedTimerEndsSilentlyWhenItsOwnerLeavesTheTree) {
  struct Case {
    const char* how;
    std::function<void(std::shared_ptr<engine::Group>&, std::shared_ptr<engine::Group>&)> leave;
  } cases[] = {
      {"removed", [](auto&, auto& owner) { owner->removeSelf(); }},
      {"its group removed", [](auto& parent, auto&) { parent->removeSelf(); }},
      {"deleted", [](auto&, auto& owner) { owner->removeSelf(), owner.reset(); }},
  };
  for (const auto& c : cases) {
    TimerManager timers;
    auto root = engine::newGroup(nullptr);
    auto parent = engine::newGroup(root.get());
    auto owner = engine::newGroup(parent.get());
    int fired = 0;
    engine::TimerHandle handle = timers.start(
        *owner, 10, [&](const TimerEvent&) { ++fired; }, 0);
    timers.update(10);
    c.leave(parent, owner);
    // The handle must read as ended at once, before another update has had a chance to drop the
    // timer.
    EXPECT_FALSE(timers.isRunning(handle)) << c.how;
    timers.update(20);
    timers.update(30);
    EXPECT_EQ(fired, 1) << c.how;
    EXPECT_EQ(timers.size(), 0u) << c.how;
  }
}
