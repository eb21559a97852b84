/*
 * Turns a species row into the places, poses and picture names of a fish's parts; the functions
 * keep no state, so a result depends on the arguments alone.
 */
#include "game/source/fish_parts.h"

#include <algorithm>
#include <cstdio>

namespace game::play {

FishLayout fishLayout(const data::Row& species) {
  auto number = [&](const char* column) { return static_cast<float>(species.number(column).value_or(0)); };
  FishLayout layout;
  layout.scale = std::max(1.0f, number("scale"));
  layout.mouthX = number("mouth_x");
  layout.mouthY = number("mouth_y");
  layout.headWidth = number("head_width");
  const float step = number("other_width") - 1;
  // Neighbours stand one unit closer than their width, so they overlap. With head_width 100 and
  // other_width 41 the step is 40: segment 1 sits at 50 + 40 - 20 = 70, segment 2 at 110.
  for (int i = 1; i <= 10; ++i) layout.segmentX[i - 1] = layout.headWidth / 2 + step * i - step / 2;
  return layout;
}

Pose wigglePose(bool firstPass, float scale) {
  if (firstPass) return {scale * 1.02f, 0.9f, -0.3f, scale};
  return {scale * 0.98f, 1, 0.3f, scale * 1.02f};
}

std::optional<float> mouthTurn(int draw) {
  if (draw >= 1 && draw <= 19) return 10.0f;
  if (draw >= 21 && draw <= 39) return 0.0f;
  return std::nullopt;
}

std::string fishPart(const std::string& fishId, int segment) {
  char name[8];
  std::snprintf(name, sizeof name, "%02d", segment);
  return "materials/fish/" + fishId + "/" + name + (segment == 0 ? "_head.png" : ".png");
}

std::string fishMouth(const std::string& fishId) {
  return "materials/fish/" + fishId + "/00_mouth.png";
}

}  // namespace game::play
