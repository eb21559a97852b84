#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The building blocks every sound is made of: oscillators, envelopes, noise
// and filters, all on plain float buffers at one sample rate.
namespace soundgen {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

struct Stereo {
  Samples left;
  Samples right;
};

std::size_t samplesFor(double seconds);
double secondsAt(std::size_t index);
double midiToHz(double note);

// Waveforms of a phase counted in cycles; any real phase is accepted.
float sine(double phase);
float saw(double phase);
float square(double phase, double width = 0.5);
float triangle(double phase);

// A running phase whose frequency may change every sample (sweeps, vibrato).
class Phase {
 public:
  double advance(double hz);

 private:
  double cycles_ = 0.0;
};

// The same seed always gives the same noise, so every render is repeatable.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  float next();  // white noise in [-1, 1]

 private:
  std::uint32_t state_;
};

struct Adsr {
  double attack = 0.005;  // seconds
  double decay = 0.1;
  double sustain = 0.7;  // level
  double release = 0.1;
};

// Level of a note held for `held` seconds, at `t` seconds after its start.
float adsr(const Adsr& envelope, double t, double held);
// Rises over `attack` seconds, then falls by e every `tau` seconds.
float percussive(double t, double attack, double tau);

enum class FilterMode { kLowPass, kBandPass, kHighPass };

// State-variable filter; the cutoff may move on every sample. At the cutoff
// the band-pass output is `resonance` times the input.
class Filter {
 public:
  Filter(FilterMode mode, double cutoffHz, double resonance = 0.7);
  void setCutoff(double cutoffHz);
  float process(float input);

 private:
  FilterMode mode_;
  double g_ = 0.0;
  double k_;
  double low_ = 0.0;
  double band_ = 0.0;
};

// A small room: parallel damped combs into all-pass diffusers. Two with
// different `spread` make a stereo pair.
class Reverb {
 public:
  Reverb(double size, double damping, int spread);
  float process(float input);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t at = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  float feedback_;
  float damping_;
};

// `seconds` of sound from `voice(t)`, t in seconds from the start.
template <typename Voice>
Samples synthesize(double seconds, Voice voice) {
  Samples out(samplesFor(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = voice(secondsAt(i));
  return out;
}

void mixInto(Samples& target, const Samples& source, std::size_t offset, float gain = 1.0f);
// Scales the whole sound so that its loudest sample sits at `peak`.
void normalize(Samples& samples, float peak);
void normalize(Stereo& stereo, float peak);
// Short fades at both ends so a sound never starts or stops with a click.
void fadeEdges(Samples& samples, double inSeconds, double outSeconds);

}  // namespace soundgen
