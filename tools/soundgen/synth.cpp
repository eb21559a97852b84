/*
 * Turns time and pitch into samples and shapes them. Oscillators map a phase in cycles to a level,
 * envelopes map seconds to a gain, and Phase, Noise, Filter and Reverb carry state from one sample
 * to the next, so each voice or channel needs its own instance, called once per sample in order.
 * The buffer functions at the end mix, scale and fade finished sounds in place.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Rounds to the nearest sample: 0.5 s gives 22050. Negative times become 0 before the cast, which
// would otherwise yield a huge unsigned count.
std::size_t samplesFor(double seconds) {
  return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kSampleRate));
}

double secondsAt(std::size_t index) {
  return static_cast<double>(index) / kSampleRate;
}

// Note 69 is 440 Hz and twelve semitones double it, so 81 gives 880 Hz. Fractions work, for
// detuning or glides.
double midiToHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

namespace {
// floor, unlike fmod, also brings negative phases into range: -0.25 becomes 0.75.
double wrap(double phase) {
  return phase - std::floor(phase);
}
}  // namespace

float sine(double phase) {
  return static_cast<float>(std::sin(2.0 * kPi * phase));
}

float saw(double phase) {
  return static_cast<float>(2.0 * wrap(phase) - 1.0);
}

// `width` is the share of the cycle spent at +1. Anything but 0.5 shifts the average: 0.25 gives
// -0.5.
float square(double phase, double width) {
  return wrap(phase) < width ? 1.0f : -1.0f;
}

float triangle(double phase) {
  double p = wrap(phase);
  return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

// Returns the phase before stepping, so the first sample is at 0. Because the phase wraps at 1,
// scale the result by whole numbers only; 1.5 times it would jump at each wrap.
double Phase::advance(double hz) {
  double now = cycles_;
  cycles_ = wrap(cycles_ + hz / kSampleRate);
  return now;
}

// Xorshift never reaches zero from a nonzero state, and would stay there if it did, hence the
// constructor's replacement of seed 0.
float Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

float adsr(const Adsr& e, double t, double held) {
  auto level = [&e](double at) {
    if (at < e.attack) return at / e.attack;
    at -= e.attack;
    if (at < e.decay) return 1.0 - (1.0 - e.sustain) * at / e.decay;
    return e.sustain;
  };
  if (t < 0.0) return 0.0f;
  if (t < held) return static_cast<float>(level(t));
  double after = t - held;
  if (after >= e.release) return 0.0f;
  // Release starts from the level reached at `held`, so a note let go early does not jump: with a
  // 0.1 s attack held for 0.05 s, it fades from 0.5.
  return static_cast<float>(level(held) * (1.0 - after / e.release));
}

float percussive(double t, double attack, double tau) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / tau));
}

Filter::Filter(FilterMode mode, double cutoffHz, double resonance) : mode_(mode), k_(1.0 / resonance) {
  setCutoff(cutoffHz);
}

void Filter::setCutoff(double cutoffHz) {
  // tan grows without bound towards half the sample rate, so the cutoff stops at 19845 Hz.
  double limited = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
  g_ = std::tan(kPi * limited / kSampleRate);
}

// Trapezoidal state-variable filter: stays stable while the cutoff sweeps.
float Filter::process(float input) {
  double a1 = 1.0 / (1.0 + g_ * (g_ + k_));
  double a2 = g_ * a1;
  double a3 = g_ * a2;
  double v3 = input - low_;
  double band = a1 * band_ + a2 * v3;
  // Both outputs need the old low_ and band_, so the state may be updated only after this line.
  double low = low_ + a2 * band_ + a3 * v3;
  band_ = 2.0 * band - band_;
  low_ = 2.0 * low - low_;
  switch (mode_) {
    case FilterMode::kLowPass:
      return static_cast<float>(low);
    case FilterMode::kBandPass:
      return static_cast<float>(band);
    case FilterMode::kHighPass:
      break;
  }
  return static_cast<float>(input - k_ * band - low);
}

// A size of 0 to 1 gives a feedback of 0.7 to 0.98. It must stay below 1, or the echoes would grow
// instead of dying away.
Reverb::Reverb(double size, double damping, int spread)
    : feedback_(static_cast<float>(0.7 + 0.28 * size)), damping_(static_cast<float>(damping)) {
  // Delay lengths in samples, mutually prime so the echoes never line up.
  for (int length : {1116, 1277, 1422, 1557}) combs_.push_back({std::vector<float>(length + spread)});
  for (int length : {556, 441}) allPasses_.push_back({std::vector<float>(length + spread)});
}

float Reverb::process(float input) {
  float out = 0.0f;
  for (Comb& comb : combs_) {
    // Reading before overwriting the slot makes the delay exactly one line length. The result
    // holds echoes only; the dry input is not added.
    float delayed = comb.line[comb.at];
    comb.store = delayed * (1.0f - damping_) + comb.store * damping_;
    comb.line[comb.at] = 0.03f * input + comb.store * feedback_;
    comb.at = (comb.at + 1) % comb.line.size();
    out += delayed;
  }
  for (AllPass& pass : allPasses_) {
    float delayed = pass.line[pass.at];
    // Must come before `out` is replaced, since the line stores this stage's input.
    pass.line[pass.at] = out + delayed * 0.5f;
    pass.at = (pass.at + 1) % pass.line.size();
    out = delayed - out;
  }
  return out;
}

void mixInto(Samples& target, const Samples& source, std::size_t offset, float gain) {
  if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
  for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += gain * source[i];
}

namespace {
float peakOf(const Samples& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

void scale(Samples& samples, float factor) {
  for (float& s : samples) s *= factor;
}
}  // namespace

void normalize(Samples& samples, float peak) {
  float loudest = peakOf(samples);
  if (loudest > 0.0f) scale(samples, peak / loudest);
}

void normalize(Stereo& stereo, float peak) {
  // One factor for both channels keeps the stereo balance: peaks of 0.5 and 0.25 scaled to 0.8
  // become 0.8 and 0.4.
  float loudest = std::max(peakOf(stereo.left), peakOf(stereo.right));
  if (loudest <= 0.0f) return;
  scale(stereo.left, peak / loudest);
  scale(stereo.right, peak / loudest);
}

void fadeEdges(Samples& samples, double inSeconds, double outSeconds) {
  // Fades are capped at the sound's length; on a short sound they overlap and multiply. A
  // zero-length fade skips its loop, and so the division.
  std::size_t in = std::min(samplesFor(inSeconds), samples.size());
  std::size_t out = std::min(samplesFor(outSeconds), samples.size());
  for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / in;
  for (std::size_t i = 0; i < out; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace soundgen
