#pragma once

// Tweens of a node's properties, run by the runtime's TweenManager.
//
//   auto& tweens = runtime.tweens();
//   TweenHandle h = tweens.to(button, {.time = 150, .easing = Easing::OutBack,
//                                      .xScale = 1.05f, .yScale = 1.05f,
//                                      .onComplete = [] { ... }});
//   tweens.cancel(h);                                  // no onComplete
//   tweens.from(window, {.time = 150, .xScale = 0.8f, .yScale = 0.1f});   // pop-in
//   tweens.to(arrow, {.time = 400, .y = 600, .iterations = 0, .yoyo = true});  // bobs for ever
//   tweens.value(view, {.time = 1000, .from = 0, .to = 100,
//                       .onStep = [&](float v) { gauge->setText(...); }});    // not a node field
//
// A tween refers to its node by id: when the node is removed or deleted the
// tween ends without calling onComplete (a value tween's node is its owner).
// Tweens that end in the same update complete in the order they were started.
// An empty TweenHandle is never a tween.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/display/node.h"
#include "engine/motion/easing.h"

namespace engine {

struct TweenOptions {
  double time = 500;  // ms
  double delay = 0;   // ms
  Easing easing = Easing::Linear;
  std::optional<float> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{}, width{}, height{};
  int iterations = 1;  // runs; 0 or -1 for ever (never completes)
  bool yoyo = false;   // every other run goes back to where the first began
  std::function<void()> onComplete{};
};

struct ValueTweenOptions {
  double time = 500;  // ms
  double delay = 0;   // ms
  Easing easing = Easing::Linear;
  float from = 0, to = 1;
  int iterations = 1;
  bool yoyo = false;
  std::function<void(float value)> onStep{};  // once per update while it runs, the last with `to`
  std::function<void()> onComplete{};
};

class TweenManager {
 public:
  // Moves the named properties from their values when the tween starts
  // (after the delay) to the given values.
  TweenHandle to(const std::shared_ptr<Node>& node, TweenOptions options);
  // Sets the given values now and moves back to the present ones.
  TweenHandle from(const std::shared_ptr<Node>& node, TweenOptions options);
  // A number moving from `from` to `to`, handed to onStep; it ends with `owner`.
  TweenHandle value(Node& owner, ValueTweenOptions options);

  void cancel(TweenHandle handle);
  void cancelAll();
  bool isRunning(TweenHandle handle) const;
  size_t size() const;  // of the running ones

  // Advances every tween to the clock time `now` (ms).
  void update(double now);
  // The clock that tweens started from now on count from.
  void setNow(double now) { now_ = now; }
  double now() const { return now_; }

 private:
  // Kept small and in one block: update() walks every running tween on
  // every frame. A tween's channels lie side by side in channels_.
  struct Channel {
    std::uint8_t property = 0;  // the node field it moves, by its place in TweenOptions; unused by a value tween
    float start = 0;
    float end = 0;

    static Channel between(std::uint8_t property, float start, float end) { return {property, start, end}; }
    float valueAt(float eased) const { return start + (end - start) * eased; }
  };
  // Out of the way of the walk: most tweens have neither.
  struct Callbacks {
    std::function<void()> onComplete{};
    std::function<void(float)> onStep{};
  };
  struct Tween {
    Node* target = nullptr;  // valid while `id` is alive; null once the tween has ended
    NodeId id{};
    double startTime = 0;  // of the present run, after the delay
    double time = 0;
    std::uint32_t firstChannel = 0;
    std::uint8_t channelCount = 0;
    Easing easing = Easing::Linear;
    bool done = false;
    bool waiting = true;   // its start values are still to be read
    bool isValue = false;  // moves no node field: callbacks->onStep, if any, takes the value
    bool yoyo = false;
    int runsLeft = 1;  // <= 0 for ever
    TweenHandle handle{};
    std::unique_ptr<Callbacks> callbacks{};
  };
  using Completions = std::vector<std::pair<TweenHandle, std::function<void()>>>;
  std::unique_ptr<Callbacks> newCallbacks();
  Tween& add(Node& node, double time, double delay, Easing easing, int iterations, bool yoyo,
             std::function<void()> onComplete);
  Tween* find(TweenHandle handle);
  // Out of the walk's way: a value tween's step, or the end of a run.
  // Returns whether the tween is done.
  [[gnu::noinline]] bool stepSlowly(Tween& tween, Channel* channels, double progress,
                                    Completions& completions);
  // Whether the tween's last run has ended; else the next run begins.
  bool finishRun(Tween& tween, Channel* channels);
  void dropFinished();

  std::vector<Tween> tweens_;
  std::vector<Tween> added_;  // started during update(); joined afterwards
  std::vector<Channel> channels_;
  std::vector<TweenHandle> cancelledWhileUpdating_;
  // Kept from update to update, so that a frame allocates nothing for them.
  Completions completions_;
  std::vector<std::unique_ptr<Callbacks>> released_;  // of the tweens that ended in the walk
  std::vector<std::unique_ptr<Callbacks>> spareCallbacks_;
  double now_ = 0;
  std::uint64_t removalsSeen_ = 0;
  size_t retired_ = 0;  // ended tweens still in tweens_
  bool updating_ = false;
  std::uint64_t next_ = 1;
};

}  // namespace engine
