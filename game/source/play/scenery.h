#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/random/random.h"
#include "game/libs/data.h"

// The decisions behind the fishing scene's pictures: the weather, the air
// temperature, the wave and shimmer cycles.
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

}  // namespace game::play
