#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

// Small drawing helpers shared by the area and fish pictures.
namespace materials {

struct Colour {
  double r, g, b;
};

Colour hsv(double hue, double saturation, double value);
Colour mix(Colour a, Colour b, double t);
Colour shade(Colour c, double factor);
void setColour(cairo_t* cr, Colour c, double alpha = 1);

// A fraction 0..1 fixed by `key`, different for each `salt`: the pictures
// vary between areas and species but never between two builds.
double pick(const std::string& key, int salt);

}  // namespace materials
