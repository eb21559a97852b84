#pragma once

// What the game writes with --frame-times: its renderer's name, then for each
// frame the game's clock and the frame's wall time in ms, a line "scene NAME"
// before the first frame of each scene; a headless frame that waited for the
// network ends in " network".

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "bench/process.h"

namespace bench {

struct Frame {
  double clock = 0;
  double ms = 0;
  std::string scene;
  bool entersScene = false;  // the first frame of its scene, which makes it
  bool waitedOnNetwork = false;
};

struct FrameTimes {
  std::string renderer;
  std::vector<Frame> frames;
};

inline FrameTimes readFrameTimes(const std::string& file) {
  FrameTimes times;
  std::istringstream in(readFile(file));
  std::string scene;
  bool entering = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("renderer ", 0) == 0) {
      times.renderer = line.substr(9);
    } else if (line.rfind("scene ", 0) == 0) {
      scene = line.substr(6);
      entering = true;
    } else {
      Frame frame;
      if (std::sscanf(line.c_str(), "%lf %lf", &frame.clock, &frame.ms) != 2) continue;
      frame.scene = scene;
      frame.entersScene = entering;
      frame.waitedOnNetwork = line.size() > 8 && line.compare(line.size() - 8, 8, " network") == 0;
      entering = false;
      times.frames.push_back(frame);
    }
  }
  return times;
}

// The frames of `scene`, from its first on; empty when it never came.
inline std::vector<double> msOfScene(const FrameTimes& times, const std::string& scene) {
  std::vector<double> ms;
  for (const Frame& frame : times.frames)
    if (frame.scene == scene) ms.push_back(frame.ms);
  return ms;
}

inline double shareOver(const std::vector<double>& values, double limit) {
  if (values.empty()) return 0;
  auto over = std::count_if(values.begin(), values.end(), [limit](double v) { return v > limit; });
  return 100.0 * static_cast<double>(over) / static_cast<double>(values.size());
}

inline double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

}  // namespace bench
