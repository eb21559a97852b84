#include "engine/motion/timer.h"

#include <algorithm>

namespace engine {

TimerHandle TimerManager::start(Node& owner, double delay, TimerCallback callback, int iterations) {
  Timer timer;
  timer.owner = &owner;
  timer.ownerId = owner.nodeId();
  return add(std::move(timer), delay, std::move(callback), iterations);
}

TimerHandle TimerManager::start(double delay, TimerCallback callback, int iterations) {
  return add(Timer{}, delay, std::move(callback), iterations);
}

TimerHandle TimerManager::add(Timer timer, double delay, TimerCallback callback, int iterations) {
  timer.handle = TimerHandle(next_++);
  timer.delay = std::max(0.0, delay);
  timer.due = now_ + timer.delay;
  timer.iterations = iterations;
  timer.callback = std::move(callback);
  timers_.push_back(std::move(timer));
  return timers_.back().handle;
}

bool TimerManager::live(const Timer& timer) {
  if (timer.cancelled) return false;
  if (!timer.owner) return true;
  return isAlive(timer.ownerId) && !timer.owner->removed();
}

void TimerManager::cancel(TimerHandle handle) {
  for (Timer& t : timers_) {
    if (t.handle == handle) t.cancelled = true;
  }
}

void TimerManager::cancelAll() {
  for (Timer& t : timers_) t.cancelled = true;
}

bool TimerManager::isRunning(TimerHandle handle) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const Timer& t) { return t.handle == handle && live(t); });
}

size_t TimerManager::size() const {
  return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), live));
}

void TimerManager::update(double now) {
  now_ = now;
  // Timers started by a callback wait for the next update: only those present
  // now are looked at, by index, since a callback may grow the list.
  const size_t present = timers_.size();
  for (size_t i = 0; i < present; ++i) {
    if (!live(timers_[i])) {
      timers_[i].cancelled = true;  // its owner went: it ends without a word
      continue;
    }
    if (timers_[i].due > now) continue;
    Timer& t = timers_[i];
    ++t.count;
    bool last = t.iterations > 0 && t.count >= t.iterations;
    // Keeps the rhythm: the next firing is due a whole delay after this one was.
    t.due += std::max(t.delay, 1e-3);
    TimerEvent event{t.handle, t.count, now};
    TimerCallback callback = last ? std::move(t.callback) : t.callback;
    if (last) t.cancelled = true;
    callback(event);
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

}  // namespace engine
