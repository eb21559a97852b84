/*
 * Turns random draws and current picture values into the weather, the temperature and the next
 * animation targets, without touching a picture.
 */
#include "game/source/play/scenery.h"

#include <cmath>
#include <cstdio>

#include "game/libs/utils.h"

namespace game::play {

Weather weatherOf(int draw) {
  switch (draw) {
    case 2:
      return {"weather_cloudy", "Cloudy"};
    case 3:
      return {"weather_overcast", "Overcast"};
    default:
      return {"weather_sunny", "Sunny"};
  }
}

Weather drawWeather(engine::Random& random) { return weatherOf(random.range(1, 3)); }

std::optional<std::array<int, 2>> temperatureBounds(const data::Row* area, int month) {
  if (!area || month < 1 || month > 12) return std::nullopt;
  char column[4];
  // The month is checked above, so a name such as m07 fits with its terminator.
  std::snprintf(column, sizeof column, "m%02d", month);
  const std::optional<double> t = area->number(column);
  if (!t) return std::nullopt;
  // Decimal cells are not exact in doubles: 6.1 - 4 gives 20.999... tenths.
  auto tenths = [](double v) { return static_cast<int>(std::floor(v * 10 + 0.5 + 1e-9)); };
  return std::array<int, 2>{tenths(*t - 4), tenths(*t + 4)};
}

std::string drawTemperature(const data::Row* area, int month, engine::Random& random) {
  const auto bounds = temperatureBounds(area, month);
  if (!bounds) return "--";
  // Drawn in tenths: a cell of 6.1 gives 21 to 101, so 2.1 to 10.1 degrees.
  return utils::calcTempereture(random.range((*bounds)[0], (*bounds)[1]) / 10.0);
}

WaveCycle waveCycle(float yScale, int draw, Fades& last) {
  const bool grows = yScale <= 2.05f;
  // 7 draws in 10 choose a new pair; the others take over the one in `last`.
  if (draw <= 7) last = grows ? Fades{0, 1} : Fades{1, 0};
  return {grows ? 2.2f : 2.0f, last};
}

ShimmerCycle shimmerCycle(float anchorFirst) {
  // The resting anchor 0.5 goes to 0.55; after that the two targets alternate.
  if (anchorFirst <= 0.5f) return {0.55f, 0.45f, 0, 1, 2.2f};
  return {0.45f, 0.55f, 1, 0, 1.8f};
}

}  // namespace game::play
