/*
 * Renders the effects and judges them by measured figures instead of by stored recordings. The
 * tests of level, length and brightness share levels(), which renders and measures the whole set
 * once per process. The sox test writes each effect to a WAV file and checks that an outside
 * program finds the same figures, so an error in our own measuring would show there.
 */
#include "effects.h"

#include <gtest/gtest.h>

#include <map>

#include "levels.h"
#include "sox_stat.h"
#include "wav.h"

namespace soundgen {
namespace {

// Whole vectors are compared, so an effect that is added, dropped, renamed or moved fails the
// test.
TEST(Effects, AreTheGamesTwentyTwoInLoadingOrder) {
  std::vector<std::string> names;
  for (const Effect& effect : soundEffects()) names.push_back(effect.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "click",   "start",  "door",        "airport",  "airplane_trip", "thanks",
                       "hint",    "advice", "drop",        "throw",    "reel",          "hit",
                       "success", "big",    "line_broken", "equip",    "equip_window",  "get_diamond",
                       "bird",    "fly_by", "miracle_hit", "old_plane"}));
}

// Keyed by name, so two effects with the same name would leave only the later one's figures.
std::map<std::string, Levels> measureAll() {
  std::map<std::string, Levels> all;
  for (const Effect& effect : soundEffects()) all[effect.name] = measure(renderEffect(effect));
  return all;
}

// The static is filled on the first call and kept until the process ends; later callers get the
// same map without rendering again.
const std::map<std::string, Levels>& levels() {
  static const std::map<std::string, Levels> all = measureAll();
  return all;
}

TEST(Effects, AreAudibleUnclippedAndWithoutDeadAir) {
  for (const Effect& effect : soundEffects()) {
    // at() throws on an unknown name, where [] would add an entry of blank figures (and does not
    // compile on a const map).
    const Levels& l = levels().at(effect.name);
    // Each effect states its own peak, and the rendered sound has to reach it to within a
    // thousandth.
    EXPECT_NEAR(l.peak, effect.peak, 1e-3) << effect.name;
    EXPECT_EQ(l.clipped, 0u) << effect.name;
    EXPECT_GT(decibels(l.rms), -32.0) << effect.name;
    EXPECT_LT(l.longestSilence, 0.3) << effect.name;
  }
}

// How long each kind of sound should last, and where its loudest moment falls
// (0 = the start, 1 = the end).
TEST(Effects, FitTheirNamesInLengthAndShape) {
  struct Case {
    const char* name;
    double shortest, longest;
    // Fractions of the sound's own length: 0.35 to 0.65 of a 3-second fly_by is 1.05 s to 1.95 s.
    // A range of 0 to 1 leaves the place open and tests the length alone.
    double loudestFrom, loudestTo;
  } cases[] = {
      {"click", 0.02, 0.08, 0.0, 0.5},        // a tap, over at once
      {"reel", 0.02, 0.055, 0.0, 1.0},        // must end before the next tick, 60 ms on
      {"line_broken", 0.2, 0.8, 0.0, 0.15},   // the snap comes first
      {"hit", 0.3, 1.0, 0.0, 0.2},            // the strike comes first
      {"drop", 0.3, 1.0, 0.0, 0.25},          // the splash, then droplets
      {"throw", 0.4, 0.9, 0.25, 0.75},        // a whoosh swells and fades
      {"equip_window", 0.2, 0.9, 0.2, 0.8},   // the slide swells
      {"fly_by", 2.5, 4.0, 0.35, 0.65},       // loudest overhead
      {"old_plane", 2.5, 4.0, 0.35, 0.65},    // loudest overhead
      {"airplane_trip", 2.5, 4.5, 0.2, 0.6},  // climbs, then flies off
      {"bird", 0.3, 1.5, 0.0, 1.0},          {"get_diamond", 0.5, 3.2, 0.0, 1.0}, {"big", 1.0, 3.0, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    const Levels& l = levels().at(c.name);
    EXPECT_GE(l.seconds, c.shortest) << c.name;
    EXPECT_LE(l.seconds, c.longest) << c.name;
    EXPECT_GE(l.loudestAt, c.loudestFrom) << c.name;
    EXPECT_LE(l.loudestAt, c.loudestTo) << c.name;
  }
}

// A steady tone passes zero twice in each cycle, so more crossings per second mean a higher,
// brighter sound. Only the order within each pair is tested, which leaves room to retune either
// sound.
TEST(Effects, BrightSoundsAreBrighterThanDullOnes) {
  struct Case {
    const char* brighter;
    const char* duller;
  } cases[] = {{"get_diamond", "door"}, {"bird", "old_plane"}, {"click", "hit"}, {"reel", "drop"}};
  for (const Case& c : cases) {
    EXPECT_GT(levels().at(c.brighter).crossingsPerSecond, levels().at(c.duller).crossingsPerSecond)
        << c.brighter << " vs " << c.duller;
  }
}

TEST(Effects, ReadBackBySoxAsWeMeasuredThem) {
  auto folder = kelpra_test::freshTempFolder("effects");
  for (const Effect& effect : soundEffects()) {
    std::filesystem::path wav = folder / (effect.name + ".wav");
    ASSERT_EQ(writeWav(wav, renderEffect(effect)), "");
    auto figures = soxStat(wav);
    const Levels& ours = levels().at(effect.name);
    EXPECT_NEAR(figures["Length (seconds)"], ours.seconds, 1e-4) << effect.name;
    // Sox reports the highest and lowest sample with their signs, so the peak is the larger
    // distance from zero: 0.4 and -0.7 give 0.7.
    EXPECT_NEAR(std::max(figures["Maximum amplitude"], -figures["Minimum amplitude"]), ours.peak, 1e-3)
        << effect.name;
    // The run of spaces belongs to the label as sox prints it and must be kept for the lookup to
    // match.
    EXPECT_NEAR(figures["RMS     amplitude"], ours.rms, 1e-3) << effect.name;
  }
}

// Samples are compared exactly, so noise in an effect has to come out the same on each render.
TEST(Effects, AreTheSameOnEveryRender) {
  for (const Effect& effect : soundEffects())
    EXPECT_EQ(renderEffect(effect), renderEffect(effect)) << effect.name;
}

}  // namespace
}  // namespace soundgen
