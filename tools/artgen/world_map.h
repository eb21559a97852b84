#pragma once

#include <cairo.h>

// The world map of the travel screen: a Pacific-centred equirectangular
// chart, 2174 × 1119, on which the areas' pins are placed.
namespace artgen {

inline constexpr int kWorldMapWidth = 2174;
inline constexpr int kWorldMapHeight = 1119;

// Map pixel of a longitude (east positive) and latitude (north positive).
double mapX(double longitude);
double mapY(double latitude);

void drawWorldMap(cairo_t* cr);

// A globe of the same chart: the lands around `longitude` in a shaded disc.
void drawGlobe(cairo_t* cr, double cx, double cy, double radius, double longitude);

// Whether the map pixel lies on land or within `margin` pixels of a coast.
bool nearLand(double x, double y, double margin);

}  // namespace artgen
