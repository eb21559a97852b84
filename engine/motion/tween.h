#pragma once

// Tweens of a node's properties, run by the runtime's TweenManager.
//
//   auto& tweens = runtime.tweens();
//   TweenHandle h = tweens.to(button, {.time = 150, .easing = Easing::OutBack,
//                                      .xScale = 1.05f, .yScale = 1.05f,
//                                      .onComplete = [] { ... }});
//   tweens.cancel(h);                                  // no onComplete
//   tweens.from(window, {.time = 150, .xScale = 0.8f, .yScale = 0.1f});   // pop-in
//
// A tween holds its node weakly: when the node is removed the tween ends
// without calling onComplete. Tweens that end in the same update complete in
// the order they were started. An empty TweenHandle is never a tween.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
  std::function<void()> onComplete{};
};

class TweenManager {
 public:
  // Moves the named properties from their values when the tween starts
  // (after the delay) to the given values.
  TweenHandle to(const std::shared_ptr<Node>& node, TweenOptions options);
  // Sets the given values now and moves back to the present ones.
  TweenHandle from(const std::shared_ptr<Node>& node, TweenOptions options);

  void cancel(TweenHandle handle);
  void cancelAll();
  bool isRunning(TweenHandle handle) const;
  size_t size() const { return tweens_.size(); }

  // Advances every tween to the clock time `now` (ms).
  void update(double now);
  // The clock that tweens started from now on count from.
  void setNow(double now) { now_ = now; }
  double now() const { return now_; }

 private:
  // Kept small and in one block: update() walks every running tween on
  // every frame. A tween's channels lie side by side in channels_.
  struct Channel {
    float* value = nullptr;  // the property, inside the target
    float start = 0;
    float end = 0;
  };
  struct Tween {
    Node* target = nullptr;  // valid while `node` has not expired
    std::weak_ptr<Node> node{};
    double startTime = 0;  // after the delay
    double time = 0;
    std::uint32_t firstChannel = 0;
    std::uint8_t channelCount = 0;
    Easing easing = Easing::Linear;
    bool started = false;
    bool done = false;
    TweenHandle handle{};
    std::function<void()> onComplete{};
  };
  Tween& add(const std::shared_ptr<Node>& node, const TweenOptions& options);
  Tween* find(TweenHandle handle);
  void dropFinished();

  std::vector<Tween> tweens_;
  std::vector<Tween> added_;  // started during update(); joined afterwards
  std::vector<Channel> channels_;
  std::vector<TweenHandle> cancelledWhileUpdating_;
  double now_ = 0;
  bool updating_ = false;
  std::uint64_t next_ = 1;
};

}  // namespace engine
