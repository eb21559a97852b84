/*
 * Tests the building blocks of the synthesizer one by one: waveforms, pitch, noise, envelope,
 * filter, levelling, mixing and reverb. Where a result is a sound and not a single number, the
 * test makes a short signal, runs it through the block and compares peak or RMS figures from
 * measure. The helpers tone and filteredRms do this for the filter cases.
 */
#include "synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "levels.h"

namespace soundgen {
namespace {

// Phase is counted in cycles. The phases 1.75 and -1.0 show that whole cycles drop out, below zero
// as well.
TEST(Waveforms, TakeTheirShapeOverOneCycle) {
  struct Case {
    const char* name;
    float (*wave)(double);
    double phase;
    float expected;
  };
  // The table holds plain one-argument function pointers; a lambda without captures converts to
  // one.
  auto squareWave = [](double p) { return square(p); };
  for (const Case& c :
       {Case{"sine", sine, 0.25, 1.0f}, Case{"sine", sine, 1.75, -1.0f}, Case{"saw", saw, 0.0, -1.0f},
        Case{"saw", saw, 0.5, 0.0f}, Case{"square", squareWave, 0.2, 1.0f},
        Case{"square", squareWave, 0.7, -1.0f}, Case{"triangle", triangle, 0.25, 0.0f},
        Case{"triangle", triangle, 0.5, 1.0f}, Case{"triangle", triangle, -1.0, -1.0f}}) {
    EXPECT_NEAR(c.wave(c.phase), c.expected, 1e-5) << c.name << " at " << c.phase;
  }
}

// Twelve semitones double the frequency, so 69 + 12 = 81 gives 880 Hz.
TEST(Pitch, FollowsTheEqualTemperedScale) {
  EXPECT_DOUBLE_EQ(midiToHz(69), 440.0);
  EXPECT_DOUBLE_EQ(midiToHz(81), 880.0);
  EXPECT_NEAR(midiToHz(60), 261.626, 1e-3);
}

TEST(Noise, RepeatsForTheSameSeedAndStaysInRange) {
  Noise a(5), b(5), c(6);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    float x = a.next();
    EXPECT_EQ(x, b.next());
    EXPECT_LE(std::fabs(x), 1.0f);
    // Collected over the whole run, since two different seeds may well agree on a single draw.
    differs = differs || x != c.next();
  }
  EXPECT_TRUE(differs);
}

// The envelope has attack 0.1, decay 0.1, sustain 0.5 and release 0.2. At t = 1.1 half the release
// is over, so 0.5 has fallen to 0.25. The last row lets go during the attack, at 0.05 where the
// level is 0.5: the release starts from there, not from the sustain level.
TEST(Envelope, RisesDecaysHoldsAndReleases) {
  Adsr envelope{0.1, 0.1, 0.5, 0.2};
  struct Case {
    double t, held;
    float level;
  } cases[] = {{-0.1, 1.0, 0.0f}, {0.05, 1.0, 0.5f}, {0.1, 1.0, 1.0f}, {0.15, 1.0, 0.75f},
               {0.5, 1.0, 0.5f},  {1.1, 1.0, 0.25f}, {1.2, 1.0, 0.0f}, {0.15, 0.05, 0.25f}};
  for (const Case& c : cases) EXPECT_NEAR(adsr(envelope, c.t, c.held), c.level, 1e-5) << "t=" << c.t;
}

Samples tone(double hz) {
  return synthesize(0.5, [hz](double t) { return sine(hz * t); });
}

float filteredRms(FilterMode mode, double cutoff, double hz) {
  Filter filter(mode, cutoff, 1.0);  // at resonance 1 the band-pass peak passes at full level
  Samples out = tone(hz);
  for (float& s : out) s = filter.process(s);
  // Only the second half is measured, after the filter has settled from its start.
  return measure(Samples(out.begin() + out.size() / 2, out.end())).rms;
}

TEST(Filter, PassesItsBandAndStopsTheRest) {
  // The RMS of a sine at full scale, 1 / sqrt(2).
  constexpr float kFullRms = 0.7071f;
  struct Case {
    FilterMode mode;
    double cutoff, hz;
    bool passes;
  } cases[] = {{FilterMode::kLowPass, 1000, 100, true},    {FilterMode::kLowPass, 1000, 8000, false},
               {FilterMode::kHighPass, 1000, 8000, true},  {FilterMode::kHighPass, 1000, 100, false},
               {FilterMode::kBandPass, 1000, 1000, true},  {FilterMode::kBandPass, 1000, 100, false},
               {FilterMode::kBandPass, 1000, 10000, false}};
  for (const Case& c : cases) {
    float rms = filteredRms(c.mode, c.cutoff, c.hz);
    if (c.passes) {
      EXPECT_GT(rms, 0.8f * kFullRms) << c.hz << " Hz";
    } else {
      EXPECT_LT(rms, 0.15f * kFullRms) << c.hz << " Hz";
    }
  }
}

TEST(Levelling, NormalizeSetsThePeakAndFadesSilenceTheEdges) {
  Samples sound = tone(440);
  for (float& s : sound) s *= 0.3f;
  normalize(sound, 0.8f);
  EXPECT_NEAR(measure(sound).peak, 0.8f, 1e-4);
  fadeEdges(sound, 0.01, 0.01);
  EXPECT_EQ(sound.front(), 0.0f);
  EXPECT_NEAR(sound.back(), 0.0f, 1e-3);

  // One gain serves both channels. The right channel peaks at 0.4, so both are doubled and the
  // balance between them stays.
  Stereo stereo{Samples(10, 0.1f), Samples(10, -0.4f)};
  normalize(stereo, 0.8f);
  EXPECT_NEAR(stereo.left[0], 0.2f, 1e-6);
  EXPECT_NEAR(stereo.right[0], -0.8f, 1e-6);

  // Silence has no peak to scale by and must come back as silence, not as the result of a division
  // by zero.
  Samples silence(100, 0.0f);
  normalize(silence, 0.8f);
  EXPECT_EQ(silence[0], 0.0f);
}

// Sample 1 becomes 1 + 0.5 x 1 = 1.5. Sample 2 lies past the old end, so it starts from 0 and
// becomes 0.5 x 2 = 1.
TEST(Mixing, AddsAtAnOffsetAndGrowsTheTarget) {
  Samples target(2, 1.0f);
  mixInto(target, Samples{1.0f, 2.0f}, 1, 0.5f);
  EXPECT_EQ(target, (Samples{1.0f, 1.5f, 1.0f}));
}

// A single full-scale sample goes in, so whatever sounds later comes from the reverb alone.
TEST(Reverb, RingsOnAfterAClapAndDiesAway) {
  Reverb room(0.6, 0.3, 0);
  Samples tail(samplesFor(4.0));
  tail[0] = 1.0f;
  for (float& s : tail) s = room.process(s);
  auto level = [&tail](double from, double to) {
    return measure(Samples(tail.begin() + samplesFor(from), tail.begin() + samplesFor(to))).rms;
  };
  EXPECT_GT(level(0.05, 0.3), 0.001f);
  EXPECT_LT(level(0.5, 0.6), level(0.05, 0.15));
  EXPECT_LT(level(3.5, 4.0), 1e-5f);
}

}  // namespace
}  // namespace soundgen
