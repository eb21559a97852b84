#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/random/random.h"
#include "game/libs/data.h"

// The decisions behind the fishing scene's pictures: the weather, the air
// temperature, the wave and shimmer cycles and where a fish's parts sit.
namespace game::play {

struct Weather {
  std::string key;   // "weather_sunny": the icon's name
  std::string name;  // "Sunny"
  bool grey() const { return key != "weather_sunny"; }
};

Weather weatherOf(int draw);  // 1 sunny, 2 cloudy, 3 overcast
Weather drawWeather(engine::Random& random);

// The draw bounds in tenths of a degree, (T - 4) x 10 to (T + 4) x 10 rounded
// half up, for the area's column of the month; none when the area or its cell
// is missing.
std::optional<std::array<int, 2>> temperatureBounds(const data::Row* area, int month);
// The shown temperature in the player's units, or "--".
std::string drawTemperature(const data::Row* area, int month, engine::Random& random);

// One cycle of a swelling wave strip: its new vertical scale and, when the
// draw (1 to 10) renews them, the fades of the strip and its mirror.
struct Fades {
  float strip = 1, mirror = 0;
};
struct WaveCycle {
  float yScale = 0;
  Fades fades;
};
// `last` is the fade pair chosen last by any strip; renewed, it changes.
WaveCycle waveCycle(float yScale, int draw, Fades& last);

// One shimmer cycle, from the first layer's horizontal anchor.
struct ShimmerCycle {
  float anchorFirst = 0, anchorSecond = 0, alphaFirst = 0, alphaSecond = 0, yScale = 0;
};
ShimmerCycle shimmerCycle(float anchorFirst);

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
