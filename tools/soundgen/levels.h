#pragma once

#include <cstddef>
#include <string>

#include "synth.h"

// The figures a listener would check by ear, measured instead: how long a
// sound is, how loud, whether it clips, where it goes quiet and how bright it is.
namespace soundgen {

struct Levels {
  double seconds = 0.0;
  float peak = 0.0f;
  float rms = 0.0f;
  std::size_t clipped = 0;          // samples at or beyond full scale
  double longestSilence = 0.0;      // seconds in a row below -60 dBFS
  double loudestAt = 0.0;           // where the loudest 50 ms lie, 0 = start, 1 = end
  double crossingsPerSecond = 0.0;  // a rough measure of brightness
};

Levels measure(const Samples& samples);
double decibels(double amplitude);
// One line for the build log: "reel 0.05 s, peak -1.0 dB, rms -14.2 dB".
std::string describe(const std::string& name, const Levels& levels);

}  // namespace soundgen
