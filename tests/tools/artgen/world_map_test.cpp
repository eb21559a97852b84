#include "world_map.h"

#include <gtest/gtest.h>

namespace artgen {
namespace {

// The travel screen gives pins in screen coordinates of the map at rest: the
// map centred on a 720-wide screen, 80 px below the middle of 1280.
double pinX(double pointX) {
  return pointX - 360 + kWorldMapWidth / 2.0;
}
double pinY(double pointY) {
  return pointY - 720 + kWorldMapHeight / 2.0;
}

TEST(WorldMap, PlacesFallWhereTheirLongitudeAndLatitudePutThem) {
  EXPECT_NEAR(mapX(139.7), pinX(298), 3);  // Tokyo
  EXPECT_NEAR(mapY(35.6), pinY(426), 3);
  EXPECT_NEAR(mapX(360 - 81.8), pinX(1134), 3);  // Key West
  EXPECT_NEAR(mapY(-35.2), pinY(853), 3);        // Bay of Islands
}

TEST(WorldMap, AreaPinsSitOnTheirCoastsAndTheOpenSeaIsClear) {
  struct Pin {
    const char* name;
    double pointX, pointY;
    bool land;
  };
  const Pin pins[] = {
      {"Tokyo Bay", 298, 426, true},          {"Lofoten Islands", -458, 228, true},
      {"Great Barrier Reef", 335, 742, true}, {"Kenai Peninsula", 716, 275, true},
      {"Amazon River", 1266, 659, true},      {"Cabo San Lucas", 964, 502, true},
      {"mid Pacific", 600, 600, false},       {"south Atlantic", -500, 800, false},
  };
  for (const auto& pin : pins)
    EXPECT_EQ(nearLand(pinX(pin.pointX), pinY(pin.pointY), 12), pin.land) << pin.name;
}

}  // namespace
}  // namespace artgen
