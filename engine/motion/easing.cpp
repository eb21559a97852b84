#include "engine/motion/easing.h"

#include <cmath>
#include <map>

namespace engine {
namespace {

constexpr float kBack = 1.70158f;  // Penner's overshoot: about 10 %
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = 3.14159265358979f;

float mirrored(float (*in)(float), float t) {
  return 1 - in(1 - t);
}
float inOut(float (*in)(float), float t) {
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float inQuad(float t) {
  return t * t;
}
float inQuart(float t) {
  return t * t * t * t;
}
float inExpo(float t) {
  return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float inBack(float t) {
  return t * t * ((kBack + 1) * t - kBack);
}

}  // namespace

float ease(Easing easing, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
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

std::optional<Easing> easingByName(const std::string& name) {
  static const std::map<std::string, Easing> names = {
      {"linear", Easing::Linear},         {"inQuad", Easing::InQuad},         {"outQuad", Easing::OutQuad},
      {"inOutQuad", Easing::InOutQuad},   {"inQuart", Easing::InQuart},       {"outQuart", Easing::OutQuart},
      {"inOutQuart", Easing::InOutQuart}, {"inExpo", Easing::InExpo},         {"outExpo", Easing::OutExpo},
      {"inOutExpo", Easing::InOutExpo},   {"inBack", Easing::InBack},         {"outBack", Easing::OutBack},
      {"inOutBack", Easing::InOutBack},   {"outElastic", Easing::OutElastic},
  };
  auto found = names.find(name);
  if (found == names.end()) return std::nullopt;
  return found->second;
}

}  // namespace engine
