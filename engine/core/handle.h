#pragma once

// Handles to things a manager owns (a timer, a tween, a sensor listener).
// Each kind is its own type, so one cannot be passed where another is meant;
// an empty handle (the default) is never a live one.
//
//   engine::TimerHandle bite = timers.start(...);
//   if (bite) timers.cancel(bite);
//   bite = {};                                   // forget it

#include <compare>
#include <cstdint>

namespace engine {

template <class Tag>
class Handle {
 public:
  constexpr Handle() = default;
  constexpr explicit Handle(std::uint64_t value) : value_(value) {}

  constexpr std::uint64_t value() const { return value_; }
  constexpr explicit operator bool() const { return value_ != 0; }
  constexpr auto operator<=>(const Handle&) const = default;

 private:
  std::uint64_t value_ = 0;
};

using TimerHandle = Handle<struct TimerTag>;
using TweenHandle = Handle<struct TweenTag>;
using SensorListener = Handle<struct SensorListenerTag>;

}  // namespace engine
