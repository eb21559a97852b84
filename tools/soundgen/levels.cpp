/*
 * Measures a sound sample by sample and in short windows, and formats the result for the log.
 * measure() fills the Levels; windowRms() serves it for the whole sound, for the 10 ms silence
 * windows and for the 50 ms loudness windows alike.
 */
#include "levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soundgen {

namespace {

constexpr double kSilentLevel = 0.001;  // -60 dBFS
constexpr double kSilenceWindow = 0.01;
constexpr double kLoudnessWindow = 0.05;

double windowRms(const Samples& samples, std::size_t begin, std::size_t end) {
  double sum = 0.0;
  for (std::size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
  return end > begin ? std::sqrt(sum / double(end - begin)) : 0.0;
}

double longestSilence(const Samples& samples) {
  std::size_t window = samplesFor(kSilenceWindow);
  double longest = 0.0;
  double run = 0.0;
  for (std::size_t begin = 0; begin < samples.size(); begin += window) {
    std::size_t end = std::min(samples.size(), begin + window);
    // A window is judged as a whole: one that reaches the silent level ends the run, so a pause is
    // measured in steps of about 10 ms.
    if (windowRms(samples, begin, end) < kSilentLevel) {
      run += secondsAt(end - begin);
      longest = std::max(longest, run);
    } else {
      run = 0.0;
    }
  }
  return longest;
}

double loudestAt(const Samples& samples) {
  std::size_t window = samplesFor(kLoudnessWindow);
  // Starting below zero lets the first window win even in a silent sound; ties keep the earliest.
  double loudest = -1.0;
  std::size_t where = 0;
  // Windows overlap by half, so a short burst on the border of one sits inside the next.
  for (std::size_t begin = 0; begin < samples.size(); begin += window / 2) {
    double level = windowRms(samples, begin, std::min(samples.size(), begin + window));
    if (level > loudest) {
      loudest = level;
      where = begin + std::min(window, samples.size() - begin) / 2;
    }
  }
  return samples.empty() ? 0.0 : double(where) / double(samples.size());
}

}  // namespace

Levels measure(const Samples& samples) {
  Levels levels;
  levels.seconds = secondsAt(samples.size());
  std::size_t crossings = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    float magnitude = std::fabs(samples[i]);
    levels.peak = std::max(levels.peak, magnitude);
    if (magnitude >= 1.0f) ++levels.clipped;
    // Zero counts as positive, so digital silence has no crossings; a 440 Hz sine has about 880 a
    // second.
    if (i > 0 && (samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
  }
  levels.rms = static_cast<float>(windowRms(samples, 0, samples.size()));
  levels.longestSilence = longestSilence(samples);
  levels.loudestAt = loudestAt(samples);
  levels.crossingsPerSecond = levels.seconds > 0.0 ? crossings / levels.seconds : 0.0;
  return levels;
}

double decibels(double amplitude) {
  return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -INFINITY;
}

std::string describe(const std::string& name, const Levels& levels) {
  char line[160];
  // A line longer than 159 characters is cut; silence prints as -inf dB.
  std::snprintf(line, sizeof line, "%s %.2f s, peak %.1f dB, rms %.1f dB", name.c_str(), levels.seconds,
                decibels(levels.peak), decibels(levels.rms));
  return line;
}

}  // namespace soundgen
