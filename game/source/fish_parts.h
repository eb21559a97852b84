#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/libs/data.h"

// How a fish is put together from its picture parts, wherever it is drawn
// (on the water, on the result screen, in the preview): where the parts sit,
// how a wiggle poses them and which files they are.
namespace game::play {

// Where a fish's parts sit, in the fish's own units before its scale.
struct FishLayout {
  float scale = 1;  // the species' scale when above 1, else 1
  float mouthX = 0, mouthY = 0;
  float headWidth = 0;
  std::array<float, 10> segmentX{};  // body segments 1 to 10
};
FishLayout fishLayout(const data::Row& species);

// A wiggle pass's pose of a part: the coloured piece and its silhouette.
struct Pose {
  float yScale = 1, alpha = 1, rotation = 0, silhouetteYScale = 1;
};
Pose wigglePose(bool firstPass, float scale);

// A mouth draw of 0 to 100: open (10), close (0) or leave it.
std::optional<float> mouthTurn(int draw);

// The picture's file for the fish: "materials/fish/FS0001/03.png".
std::string fishPart(const std::string& fishId, int segment);  // 0 head, 1..10 body
std::string fishMouth(const std::string& fishId);

}  // namespace game::play
