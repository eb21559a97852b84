#pragma once

// Timers on the runtime clock.
//
//   auto& timers = runtime.timers();
//   TimerHandle bite = timers.start(view, 500, [&](const TimerEvent& e) { ... }, 0);  // forever
//   timers.start(view, 1000, [&](const TimerEvent&) { castLine(); });                  // once
//   timers.cancel(bite);          // also allowed inside its own callback
//
// A timer given an owner node ends silently once that node leaves the tree
// (removeSelf, or its group goes), as a tween does: a scene's timers are owned
// by its view, so none of its callbacks runs after it is gone. A timer without
// an owner lives until it ends or is cancelled.
//
// `iterations`: 1 = once, 0 or -1 = forever, N = N times. A timer fires at
// most once per update; timers due in the same update fire in start order.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/display/node.h"

namespace engine {

struct TimerEvent {
  TimerHandle handle{};
  int count{};    // 1 on the first firing
  double time{};  // the clock when it fired, ms
};

using TimerCallback = std::function<void(const TimerEvent&)>;

class TimerManager {
 public:
  TimerHandle start(Node& owner, double delay, TimerCallback callback, int iterations = 1);
  TimerHandle start(double delay, TimerCallback callback, int iterations = 1);
  void cancel(TimerHandle handle);
  void cancelAll();
  bool isRunning(TimerHandle handle) const;
  size_t size() const;

  void update(double now);
  // The clock that timers started from now on count from.
  void setNow(double now) { now_ = now; }
  double now() const { return now_; }

 private:
  struct Timer {
    TimerHandle handle{};
    double delay{};
    double due{};
    int iterations = 1;  // <= 0 forever
    int count = 0;
    bool cancelled = false;
    Node* owner = nullptr;  // valid while `ownerId` is alive
    NodeId ownerId{};
    TimerCallback callback{};
  };
  TimerHandle add(Timer timer, double delay, TimerCallback callback, int iterations);
  static bool live(const Timer& timer);
  std::vector<Timer> timers_;
  double now_ = 0;
  std::uint64_t next_ = 1;
};

}  // namespace engine
