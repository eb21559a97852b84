/*
 * Checks that timers and tweens started under a key obey two rules: a restart replaces the running
 * timer, and nothing fires once the shared state says the player is leaving.
 */
#include "game/source/play/keyed.h"

#include <gtest/gtest.h>

#include "tests/game/libs/runtime_fixture.h"

namespace game::source::play {
namespace {

class KeyedTest : public RuntimeTest {
 protected:
  void TearDown() override {
    // These lists are global, and their callbacks refer to locals of the finished test.
    TimerArr.clear();
    TranArr.clear();
    RuntimeTest::TearDown();
  }
  engine::Group view;
  game::play::PlayState state;
};

TEST_F(KeyedTest, ATimerStartedAgainUnderItsKeyReplacesTheRunningOne) {
  Keyed keyed(view, state);
  int first = 0, second = 0;
  keyed.runTimer(
      "addDistance", 66, [&](const engine::TimerEvent&) { ++first; }, 0);
  wait(70);
  keyed.runTimer(
      "addDistance", 66, [&](const engine::TimerEvent&) { ++second; }, 0);
  // 269 ms hold four periods of 66 ms. A surviving first timer would have raised its count above
  // 1.
  wait(66 * 4 + 5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 4);
}

TEST_F(KeyedTest, NothingFiresOnceThePlayerChoseToGoHome) {
  Keyed keyed(view, state);
  auto node = engine::newGroup(&view);
  int fired = 0, completed = 0;
  keyed.runTimer(
      "successTimer", 100, [&](const engine::TimerEvent&) { ++fired; }, 0);
  keyed.tween("backdrop", node, {.time = 200, .y = 50.0f, .onComplete = [&] { ++completed; }});
  // The timer has fired at 100 ms; its next turn and the tween's end are both due at 200 ms, after
  // leaving is set.
  wait(150);
  state.leaving = true;
  wait(300);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace game::source::play
