#pragma once

// Easing curves (Robert Penner's): progress 0..1 in, eased progress out.
//
//   float v = engine::ease(engine::Easing::OutBack, 0.5f);
//   engine::Easing e = engine::easingByName("outQuad");   // for data that names them

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class Easing : std::uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
};

namespace detail {

constexpr float kBack = 1.70158f;  // Penner's overshoot: about 10 %
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = 3.14159265358979f;

inline float mirrored(float (*in)(float), float t) {
  return 1 - in(1 - t);
}
inline float inOut(float (*in)(float), float t) {
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

inline float inQuad(float t) {
  return t * t;
}
inline float inQuart(float t) {
  return t * t * t * t;
}
inline float inExpo(float t) {
  return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
inline float inBack(float t) {
  return t * t * ((kBack + 1) * t - kBack);
}

// The curve alone, for t already within [0, 1). Inline: the tween walk calls
// it once per running tween per frame.
inline float curve(Easing easing, float t) {
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return inQuad(t);
    case Easing::OutQuad:
      return mirrored(inQuad, t);
    case Easing::InOutQuad:
      return inOut(inQuad, t);
    case Easing::InQuart:
      return inQuart(t);
    case Easing::OutQuart:
      return mirrored(inQuart, t);
    case Easing::InOutQuart:
      return inOut(inQuart, t);
    case Easing::InExpo:
      return inExpo(t);
    case Easing::OutExpo:
      return mirrored(inExpo, t);
    case Easing::InOutExpo:
      return inOut(inExpo, t);
    case Easing::InBack:
      return inBack(t);
    case Easing::OutBack:
      return mirrored(inBack, t);
    case Easing::InOutBack: {
      float u = 2 * t;
      if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      u -= 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Easing::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

}  // namespace detail

// Progress outside [0, 1] is held at its end.
inline float ease(Easing easing, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return detail::curve(easing, t);
}

// "linear", "inQuad", "outQuad", "inOutQuad", ... "outElastic"; empty when unknown.
std::optional<Easing> easingByName(const std::string& name);

}  // namespace engine
