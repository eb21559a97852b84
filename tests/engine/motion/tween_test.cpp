/*
 * Checks that tweens carry node fields or plain numbers from a start to an end over time. A
 * TweenManager is driven by update() with the present time in milliseconds, not a step, and a
 * tween starts counting from the time of the last update. to() runs towards the given values,
 * from() runs back from them, and value() hands numbers to a callback for as long as its owner
 * stays in the tree. Handles tell whether a tween still runs and can cancel it.
 */
#include "engine/motion/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/shapes.h"

using namespace engine;

TEST(Tween, MovesFromThePresentValuesToTheTargets) {
  TweenManager tweens;
  auto rect = newRect({.y = 100, .width = 50, .height = 10});
  tweens.to(rect, {.time = 100, .x = 200, .alpha = 0, .width = 150});
  // Halfway without an easing: the width is 50 + (150 - 50) / 2 = 100, and alpha, which was 1, is
  // 0.5.
  tweens.update(50);
  EXPECT_FLOAT_EQ(rect->x, 100);
  EXPECT_FLOAT_EQ(rect->y, 100);  // not named, not touched
  EXPECT_FLOAT_EQ(rect->alpha, 0.5f);
  EXPECT_FLOAT_EQ(rect->width, 100);
  tweens.update(100);
  EXPECT_FLOAT_EQ(rect->x, 200);
  EXPECT_FLOAT_EQ(rect->width, 150);
  EXPECT_EQ(tweens.size(), 0u);
}

TEST(Tween, DelayReadsTheStartWhenItBegins) {
  TweenManager tweens;
  auto rect = newRect({.width = 1, .height = 1});
  tweens.to(rect, {.time = 100, .delay = 100, .x = 100});
  tweens.update(50);
  rect->x = 50;  // moved by someone else during the delay
  // The tween begins here and reads x = 50 as its start, not the 0 from when it was made; at 150
  // it is halfway from 50 to 100.
  tweens.update(100);
  EXPECT_FLOAT_EQ(rect->x, 50);
  tweens.update(150);
  EXPECT_FLOAT_EQ(rect->x, 75);
}

TEST(Tween, FromSetsTheGivenValuesAndReturns) {
  TweenManager tweens;
  auto window = newRect({.width = 1, .height = 1});
  tweens.from(window, {.time = 150, .easing = Easing::OutBack, .xScale = 0.8f, .yScale = 0.1f});
  // The given values are in place at once, before any update, so no frame shows the window at full
  // size. The tween ends at what the fields held before the call.
  EXPECT_FLOAT_EQ(window->xScale, 0.8f);
  EXPECT_FLOAT_EQ(window->yScale, 0.1f);
  tweens.update(150);
  EXPECT_FLOAT_EQ(window->xScale, 1);
  EXPECT_FLOAT_EQ(window->yScale, 1);
}

TEST(Tween, ADelayedPopInHoldsItsGivenValuesUntilItBegins) {
  TweenManager tweens;
  auto window = newRect({.width = 1, .height = 1});
  tweens.from(window, {.time = 150, .delay = 300, .easing = Easing::OutBack, .xScale = 0.8f, .yScale = 0.1f});
  for (double t : {0, 100, 299}) {
    tweens.update(t);
    EXPECT_FLOAT_EQ(window->xScale, 0.8f) << "at " << t;
    EXPECT_FLOAT_EQ(window->yScale, 0.1f) << "at " << t;
  }
  // The run lasts from 300 to 450, so 375 is its middle: 0.1 plus the eased half of the remaining
  // 0.9.
  tweens.update(375);
  EXPECT_FLOAT_EQ(window->yScale, 0.1f + 0.9f * ease(Easing::OutBack, 0.5f));
  tweens.update(450);
  EXPECT_FLOAT_EQ(window->yScale, 1);
}

TEST(Tween, CompletionsComeInStartOrderAndMayStartOrCancelTweens) {
  TweenManager tweens;
  auto a = newRect({.width = 1, .height = 1});
  auto b = newRect({.width = 1, .height = 1});
  std::vector<std::string> order;
  // Declared first because the completion below refers to it, though its tween is started only
  // afterwards.
  TweenHandle second{};
  tweens.to(b, {.time = 100, .x = 1, .onComplete = [&] { order.push_back("b"); }});
  tweens.to(a, {.time = 50, .x = 1, .onComplete = [&] {
                  order.push_back("a");
                  tweens.cancel(second);
                  tweens.to(a, {.time = 10, .x = 2, .onComplete = [&] { order.push_back("a again"); }});
                }});
  second = tweens.to(b, {.time = 100, .y = 1, .onComplete = [&] { order.push_back("cancelled"); }});
  // One update ends all three. The order follows the start, not the length, so b comes before the
  // shorter a, whose completion cancels the third before its turn.
  tweens.update(100);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
  tweens.update(105);
  EXPECT_EQ(order.back(), "a");  // the new tween started at 100
  // The tween started in the completion counts from 100 and lasts 10, so it ends here and not at
  // 105.
  tweens.update(110);
  EXPECT_EQ(order.back(), "a again");
}

TEST(Tween, EndsSilentlyWhenItsNodeGoesAway) {
  TweenManager tweens;
  auto root = newGroup(nullptr);
  auto removed = newRect({.width = 1, .height = 1, .parent = root.get()});
  auto deleted = newRect({.width = 1, .height = 1, .parent = root.get()});
  bool called = false;
  TweenHandle h1 = tweens.to(removed, {.time = 100, .x = 10, .onComplete = [&] { called = true; }});
  TweenHandle h2 = tweens.to(deleted, {.time = 100, .x = 10, .onComplete = [&] { called = true; }});
  removed->removeSelf();
  deleted->removeSelf();
  // One node is removed but still held, the other is gone altogether; both tweens end without a
  // step or a completion.
  deleted.reset();
  tweens.update(100);
  EXPECT_FALSE(called);
  EXPECT_FLOAT_EQ(removed->x, 0);
  EXPECT_FALSE(tweens.isRunning(h1));
  EXPECT_FALSE(tweens.isRunning(h2));
}

TEST(Tween, CancelledByHandleOrAll) {
  TweenManager tweens;
  auto rect = newRect({.width = 1, .height = 1});
  bool called = false;
  TweenHandle h = tweens.to(rect, {.time = 100, .x = 10, .onComplete = [&] { called = true; }});
  EXPECT_TRUE(tweens.isRunning(h));
  tweens.update(50);
  tweens.cancel(h);
  tweens.update(100);
  EXPECT_FALSE(called);
  // Cancelling leaves the value where the last step put it, halfway to 10.
  EXPECT_FLOAT_EQ(rect->x, 5);
  tweens.to(rect, {.time = 10, .x = 0, .onComplete = [&] { called = true; }});
  tweens.cancelAll();
  tweens.update(200);
  EXPECT_FALSE(called);
  // Without a node no tween starts, and the handle that comes back tests as false.
  EXPECT_FALSE(tweens.to(nullptr, {.x = 1}));
}

TEST(Tween, RepeatsAndGoesBackAndForth) {
  struct Case {
    const char* what;
    // 0 stands for no end, as the third case shows.
    int iterations;
    bool yoyo;
    // The end of a round shows its end value: at 100 the first case reads 100, and it is at 50
    // again by 150. With yoyo the second round runs back, so 200 reads 0.
    std::vector<float> xs;  // at 50, 100, 150, 200, 250, 300, 400 ms
    bool completes;
  } cases[] = {
      {"twice", 2, false, {50, 100, 50, 100, 100, 100, 100}, true},
      {"there and back", 2, true, {50, 100, 50, 0, 0, 0, 0}, true},
      {"back and forth for ever", 0, true, {50, 100, 50, 0, 50, 100, 0}, false},
  };
  for (const auto& c : cases) {
    TweenManager tweens;
    auto rect = newRect({.width = 1, .height = 1});
    bool completed = false;
    tweens.to(rect, {.time = 100, .x = 100, .iterations = c.iterations, .yoyo = c.yoyo, .onComplete = [&] {
                       completed = true;
                     }});
    std::vector<float> xs;
    for (double t : {50, 100, 150, 200, 250, 300, 400}) {
      tweens.update(t);
      xs.push_back(rect->x);
    }
    // The values are compared exactly, which holds here because the times fall on halves and ends.
    EXPECT_EQ(xs, c.xs) << c.what;
    EXPECT_EQ(completed, c.completes) << c.what;
  }
}

TEST(Tween, AValueTweenHandsEachStepOnAndEndsWithItsOwner) {
  TweenManager tweens;
  auto root = newGroup(nullptr);
  auto gauge = newGroup(root.get());
  std::vector<float> steps;
  bool completed = false;
  tweens.value(*gauge, {.time = 100,
                        .from = 10,
                        .to = 20,
                        .onStep = [&](float v) { steps.push_back(v); },
                        .onComplete = [&] { completed = true; }});
  for (double t : {0, 50, 100, 150}) tweens.update(t);
  // The update at 150 adds no step: the value tween was over once 20 had been handed on.
  EXPECT_EQ(steps, (std::vector<float>{10, 15, 20}));
  EXPECT_TRUE(completed);

  steps.clear();
  tweens.value(*gauge, {.time = 100, .from = 0, .to = 1, .onStep = [&](float v) { steps.push_back(v); }});
  // Started at 150, this tween is halfway here and takes its only step; with its owner removed the
  // update at 250 gives none.
  tweens.update(200);
  gauge->removeSelf();
  tweens.update(250);
  EXPECT_EQ(steps.size(), 1u);
}

TEST(Tween, AValueTweenWithoutStepsLeavesItsOwnerWhole) {
  TweenManager tweens;
  auto root = newGroup(nullptr);
  auto owner = newRect({.width = 40, .height = 20, .parent = root.get()});
  bool completed = false;
  // The step callback is left out, and the tween still runs to its completion.
  tweens.value(*owner, {.time = 100, .from = 5, .to = 7, .onComplete = [&] { completed = true; }});
  for (double t : {0, 50, 100}) tweens.update(t);
  EXPECT_TRUE(completed);
  // Its number belongs to no field of the node: a virtual call still reaches the rectangle.
  EXPECT_FLOAT_EQ(owner->localBounds().width(), 40);
}

TEST(Tween, TweensOfMixedKindsSideBySideEachMoveTheirOwnWay) {
  TweenManager tweens;
  auto root = newGroup(nullptr);
  auto node = [&] { return newRect({.width = 1, .height = 1, .parent = root.get()}); };
  auto a = node(), b = node(), c = node(), d = node(), e = node(), f = node();
  tweens.to(a, {.time = 100, .easing = Easing::OutQuad, .x = 100, .y = 100});
  tweens.to(b, {.time = 100, .easing = Easing::OutQuad, .x = 100, .y = 100, .alpha = 0});
  tweens.to(c, {.time = 100, .delay = 40, .easing = Easing::OutQuad, .x = 100});
  TweenHandle cancelled{};
  // Started before d's tween, so it takes its step first in each update. Its number passes 0.4 at
  // 50, and d is cancelled before it can move.
  tweens.value(*root, {.time = 100, .onStep = [&](float v) {
                         if (v > 0.4f) tweens.cancel(cancelled);
                       }});
  cancelled = tweens.to(d, {.time = 100, .easing = Easing::OutQuad, .x = 100});
  tweens.to(e, {.time = 100, .easing = Easing::InQuad, .x = 100, .y = 100, .rotation = 90, .alpha = 0});
  tweens.to(f, {.time = 200, .easing = Easing::OutQuad, .x = 100, .y = 100});
  tweens.update(20);
  tweens.update(50);
  EXPECT_FLOAT_EQ(a->x, 100 * ease(Easing::OutQuad, 0.5f));
  EXPECT_FLOAT_EQ(a->y, 100 * ease(Easing::OutQuad, 0.5f));
  EXPECT_FLOAT_EQ(b->alpha, 1 - ease(Easing::OutQuad, 0.5f));
  // The delay ends at 40 and not at the update that notices it, so 10 of 100 ms have passed.
  EXPECT_FLOAT_EQ(c->x, 100 * ease(Easing::OutQuad, 0.1f));
  EXPECT_FLOAT_EQ(d->x, 100 * ease(Easing::OutQuad, 0.2f));  // cancelled before its step at 50
  EXPECT_FALSE(tweens.isRunning(cancelled));
  EXPECT_FLOAT_EQ(e->rotation, 90 * ease(Easing::InQuad, 0.5f));
  EXPECT_FLOAT_EQ(e->alpha, 1 - ease(Easing::InQuad, 0.5f));
  // This one lasts 200, so 50 is a quarter of its way.
  EXPECT_FLOAT_EQ(f->x, 100 * ease(Easing::OutQuad, 0.25f));
}
