/*
 * Builds the sound of one note or one drum hit from oscillators, noise, filters and envelopes.
 * playNote() and hitDrum() choose a voice, let it fill a buffer and fade the buffer's end. Except
 * for the pluck, the voices hand synthesize() a function of the time in seconds. Many of these
 * carry filters, phases or noise from one sample to the next, so they rely on being called once
 * per sample in time order.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

Samples bell(double hz, double held) {
  return synthesize(held + 2.5, [hz](double t) {
    // FM: sine() counts in cycles, so the index, in radians, is divided by 2 pi. The index fades
    // sooner than the tone (0.15 against 0.7), so the strike is bright and the ring mellow.
    float index = 1.5f * percussive(t, 0.001, 0.15);
    float modulator = sine(hz * 4.0 * t);
    return 0.6f * percussive(t, 0.002, 0.7) * sine(hz * t + index * modulator / (2 * kPi)) +
           0.15f * percussive(t, 0.001, 0.12) * sine(hz * 5.4 * t);
  });
}

Samples marimba(double hz, double held) {
  return synthesize(held * 0.5 + 0.8, [hz](double t) {
    return 0.65f * percussive(t, 0.001, 0.16) * sine(hz * t) +
           0.22f * percussive(t, 0.001, 0.025) * sine(hz * 4.0 * t) +
           0.07f * percussive(t, 0.0005, 0.008) * sine(hz * 9.2 * t);
  });
}

// Karplus-Strong: a burst of noise circulating in a delay line one period long.
Samples pluck(double hz, double held, std::uint32_t seed) {
  Noise noise(seed);
  double period = kSampleRate / hz;
  // The line must hold the longest delay read, period + 1. With a period of 100.5 the size is 102,
  // and tap(101.5) still reads inside it.
  std::size_t size = static_cast<std::size_t>(period) + 2;
  std::vector<float> line(size);
  for (float& s : line) s = noise.next();
  Samples out(samplesFor(held + 0.8));
  // Short notes lose more per round: at 440 rounds a second, 0.994 leaves 7% after one second and
  // 0.997 leaves 27%, before the averaging below takes its share.
  double damping = held < 0.3 ? 0.994 : 0.997;
  std::size_t write = 0;
  auto tap = [&](double delay) {
    // Adding `size` keeps the position positive. With write = 0, size = 102 and a delay of 100.5
    // it is 1.5, so the result lies halfway between line[1] and line[2]. Whole-sample delays would
    // put many notes out of tune.
    double read = static_cast<double>(write + size) - delay;
    auto whole = static_cast<std::size_t>(read);
    float a = line[whole % size];
    float b = line[(whole + 1) % size];
    return static_cast<float>(a + (b - a) * (read - std::floor(read)));
  };
  for (std::size_t i = 0; i < out.size(); ++i) {
    float delayed = tap(period);
    // Averaging two neighbours dulls the noise a little on each round, so high partials die before
    // low ones, as on a string. Both taps must be read before line[write] is overwritten.
    line[write] = static_cast<float>(damping * 0.5 * (delayed + tap(period + 1.0)));
    out[i] = delayed;
    write = (write + 1) % size;
  }
  Filter tone(FilterMode::kLowPass, std::min(hz * 6.0, 6000.0));
  for (float& s : out) s = tone.process(s);
  fadeEdges(out, 0.0, 0.05);
  return out;
}

Samples flute(double hz, double held, std::uint32_t seed) {
  Noise breath(seed);
  Filter air(FilterMode::kBandPass, hz * 2.0, 2.0);
  Phase phase;
  Adsr envelope{0.06, 0.1, 0.8, 0.18};
  return synthesize(held + envelope.release, [&](double t) {
    // The vibrato grows to 0.4% over the first 0.4 s. As the pitch moves, `phase` is advanced
    // sample by sample; hz * vibrato * t would swing further and further as t grows.
    double vibrato = 1.0 + 0.004 * std::min(1.0, t / 0.4) * std::sin(2 * kPi * 5.2 * t);
    double p = phase.advance(hz * vibrato);
    float tone = 0.8f * sine(p) + 0.2f * triangle(2 * p);
    return adsr(envelope, t, held) * (tone + 0.12f * air.process(breath.next()));
  });
}

Samples squareLead(double hz, double held) {
  Filter tone(FilterMode::kLowPass, hz * 5.0, 0.8);
  Phase phase;
  Adsr envelope{0.005, 0.12, 0.6, 0.08};
  return synthesize(held + envelope.release, [&](double t) {
    double vibrato = 1.0 + 0.005 * std::min(1.0, t / 0.3) * std::sin(2 * kPi * 6.0 * t);
    return 0.5f * adsr(envelope, t, held) * tone.process(square(phase.advance(hz * vibrato), 0.3));
  });
}

Samples brass(double hz, double held) {
  Filter tone(FilterMode::kLowPass, hz, 1.2);
  Phase a, b;
  Adsr envelope{0.03, 0.2, 0.75, 0.15};
  return synthesize(held + envelope.release, [&](double t) {
    float level = adsr(envelope, t, held);
    // The filter opens with the envelope: the cutoff is 1.5 times hz when level is 0, and 2.625
    // times hz when level is 0.75 and the percussive part has gone.
    tone.setCutoff(hz * (1.5 + 5.0 * level * percussive(t, 0.04, 0.35) + 1.5 * level));
    // The second saw is 0.4% sharp, so at 440 Hz the two beat 1.76 times a second.
    float body = 0.5f * (saw(a.advance(hz)) + saw(b.advance(hz * 1.004)));
    return 0.7f * level * tone.process(body);
  });
}

// Two-operator FM with a fading index: a soft electric piano.
Samples keys(double hz, double held) {
  Adsr envelope{0.002, 1.2, 0.3, 0.25};
  return synthesize(held + envelope.release, [&](double t) {
    float index = 1.6f * percussive(t, 0.001, 0.3);
    float modulator = sine(hz * t);
    return 0.6f * adsr(envelope, t, held) * sine(hz * t + index * modulator / (2 * kPi));
  });
}

Samples pad(double hz, double held) {
  Filter tone(FilterMode::kLowPass, std::min(hz * 3.0, 2500.0), 0.6);
  Phase a, b, c;
  Adsr envelope{0.35, 0.5, 0.8, 0.7};
  return synthesize(held + envelope.release, [&](double t) {
    float body = saw(a.advance(hz * 0.996)) + saw(b.advance(hz * 1.004)) + 0.5f * saw(c.advance(hz * 2.001));
    return 0.25f * adsr(envelope, t, held) * tone.process(body);
  });
}

Samples bass(double hz, double held) {
  Filter tone(FilterMode::kLowPass, 600.0, 0.9);
  Phase phase;
  Adsr envelope{0.004, 0.25, 0.6, 0.06};
  return synthesize(held + envelope.release, [&](double t) {
    tone.setCutoff(hz * (2.0 + 6.0 * percussive(t, 0.002, 0.08)));
    double p = phase.advance(hz);
    // The sine stays outside the filter, so the fundamental keeps its weight as the cutoff falls
    // towards 2 times hz.
    return adsr(envelope, t, held) * (0.7f * sine(p) + 0.4f * tone.process(saw(p)));
  });
}

Samples kick(float velocity) {
  Phase phase;
  return synthesize(0.35, [&](double t) {
    // The pitch drops from 158 Hz at the start to about 88 Hz after 30 ms and on towards 48 Hz.
    double hz = 48.0 + 110.0 * std::exp(-t / 0.03);
    return velocity * percussive(t, 0.001, 0.11) * sine(phase.advance(hz));
  });
}

Samples snare(float velocity, std::uint32_t seed) {
  Noise noise(seed);
  Filter rattle(FilterMode::kHighPass, 1500.0);
  return synthesize(0.25, [&](double t) {
    float tone = 0.5f * percussive(t, 0.001, 0.04) * sine(190.0 * t);
    return velocity * (tone + 0.6f * percussive(t, 0.001, 0.06) * rattle.process(noise.next()));
  });
}

Samples hat(float velocity, std::uint32_t seed, double tau, double length) {
  Noise noise(seed);
  Filter hiss(FilterMode::kHighPass, 7000.0);
  return synthesize(length, [&](double t) {
    return 0.5f * velocity * percussive(t, 0.0005, tau) * hiss.process(noise.next());
  });
}

Samples shaker(float velocity, std::uint32_t seed) {
  Noise noise(seed);
  Filter hiss(FilterMode::kBandPass, 5500.0, 1.5);
  return synthesize(0.09, [&](double t) {
    // Both branches give 1 at 0.02 s, so the swell has no step.
    float swell = t < 0.02 ? static_cast<float>(t / 0.02) : static_cast<float>(std::exp(-(t - 0.02) / 0.02));
    return 0.5f * velocity * swell * hiss.process(noise.next());
  });
}

// Three quick noise bursts, like a few hands not quite together.
Samples clap(float velocity, std::uint32_t seed) {
  Noise noise(seed);
  Filter body(FilterMode::kBandPass, 1200.0, 1.2);
  return synthesize(0.25, [&](double t) {
    float level = 0.0f;
    // The maximum, not the sum, keeps overlapping bursts from growing louder than one alone.
    for (double start : {0.0, 0.011, 0.022}) level = std::max(level, percussive(t - start, 0.0005, 0.006));
    level = std::max(level, 0.6f * percussive(t - 0.03, 0.0005, 0.06));
    return 0.8f * velocity * level * body.process(noise.next());
  });
}

Samples tom(float velocity) {
  Phase phase;
  return synthesize(0.4, [&](double t) {
    double hz = 95.0 + 60.0 * std::exp(-t / 0.05);
    return velocity * 0.8f * percussive(t, 0.001, 0.14) * sine(phase.advance(hz));
  });
}

}  // namespace

Samples playNote(Instrument instrument, double note, double held, float velocity) {
  double hz = midiToHz(note);
  held = std::max(held, 0.02);
  // The noise depends on the pitch alone: note 60 gives 5827, so a repeated note sounds the same.
  auto seed = static_cast<std::uint32_t>(note * 97.0) + 7;
  Samples out;
  switch (instrument) {
    case Instrument::kBell:
      out = bell(hz, held);
      break;
    case Instrument::kMarimba:
      out = marimba(hz, held);
      break;
    case Instrument::kPluck:
      out = pluck(hz, held, seed);
      break;
    case Instrument::kFlute:
      out = flute(hz, held, seed);
      break;
    case Instrument::kSquareLead:
      out = squareLead(hz, held);
      break;
    case Instrument::kBrass:
      out = brass(hz, held);
      break;
    case Instrument::kKeys:
      out = keys(hz, held);
      break;
    case Instrument::kPad:
      out = pad(hz, held);
      break;
    case Instrument::kBass:
      out = bass(hz, held);
      break;
  }
  for (float& s : out) s *= velocity;
  fadeEdges(out, 0.0, 0.005);  // a note cut while it still rings would click
  return out;
}

Samples hitDrum(Drum drum, float velocity, std::uint32_t seed) {
  Samples out;
  switch (drum) {
    case Drum::kKick:
      out = kick(velocity);
      break;
    case Drum::kSnare:
      out = snare(velocity, seed);
      break;
    case Drum::kClosedHat:
      out = hat(velocity, seed, 0.018, 0.08);
      break;
    case Drum::kOpenHat:
      out = hat(velocity, seed, 0.12, 0.4);
      break;
    case Drum::kShaker:
      out = shaker(velocity, seed);
      break;
    case Drum::kClap:
      out = clap(velocity, seed);
      break;
    case Drum::kTom:
      out = tom(velocity);
      break;
  }
  fadeEdges(out, 0.0, 0.01);  // the last of a ringing drum would click when cut
  return out;
}

}  // namespace soundgen
