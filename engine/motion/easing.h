#pragma once

// Easing curves (Robert Penner's): progress 0..1 in, eased progress out.
//
//   float v = engine::ease(engine::Easing::OutBack, 0.5f);
//   engine::Easing e = engine::easingByName("outQuad");   // for data that names them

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

float ease(Easing easing, float t);
// "linear", "inQuad", "outQuad", "inOutQuad", ... "outElastic"; empty when unknown.
std::optional<Easing> easingByName(const std::string& name);

}  // namespace engine
