/*
 * Computes colours as plain fractions for cairo, and repeatable variation from a string: equal
 * arguments give equal results.
 */
#include "paint.h"

#include <cmath>

namespace materials {

Colour hsv(double hue, double saturation, double value) {
  // Wraps a negative or large hue into 0 up to 6, one unit per 60 degrees: -30 becomes 330, then
  // 5.5, the default case.
  hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
  double c = value * saturation;
  double x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
  double m = value - c;
  Colour rgb{0, 0, 0};
  switch (static_cast<int>(hue)) {
    case 0:
      rgb = {c, x, 0};
      break;
    case 1:
      rgb = {x, c, 0};
      break;
    case 2:
      rgb = {0, c, x};
      break;
    case 3:
      rgb = {0, x, c};
      break;
    case 4:
      rgb = {x, 0, c};
      break;
    default:
      rgb = {c, 0, x};
      break;
  }
  return {rgb.r + m, rgb.g + m, rgb.b + m};
}

Colour mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour shade(Colour c, double factor) {
  return {c.r * factor, c.g * factor, c.b * factor};
}

void setColour(cairo_t* cr, Colour c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// An FNV-1a hash of key and salt. Salts 1 and 65 add the same letter, but their digits differ.
// Dividing 0..999 by 999 lets both 0 and 1 occur.
double pick(const std::string& key, int salt) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : key + static_cast<char>('a' + salt % 64) + std::to_string(salt))
    hash = (hash ^ c) * 16777619u;
  return (hash % 1000) / 999.0;
}

}  // namespace materials
