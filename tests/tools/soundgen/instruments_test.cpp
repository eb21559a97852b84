#include "instruments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "levels.h"

namespace soundgen {
namespace {

// The pitch by autocorrelation, between 60 Hz and 2 kHz: the shortest repeat of
// the waveform nearly as strong as the strongest, so a note is not heard an octave low.
double pitchOf(const Samples& sound, double fromSeconds) {
  std::size_t begin = samplesFor(fromSeconds);
  std::size_t window = samplesFor(0.05);
  std::vector<double> scores(kSampleRate / 60 + 2, 0.0);
  for (std::size_t lag = kSampleRate / 2000; lag < scores.size(); ++lag)
    for (std::size_t i = begin; i < begin + window; ++i) scores[lag] += double(sound[i]) * sound[i + lag];
  double best = *std::max_element(scores.begin(), scores.end());
  for (std::size_t lag = kSampleRate / 2000 + 1; lag + 1 < scores.size(); ++lag) {
    bool peak = scores[lag] >= scores[lag - 1] && scores[lag] >= scores[lag + 1];
    if (peak && scores[lag] >= 0.9 * best) return double(kSampleRate) / double(lag);
  }
  return 0.0;
}

const Instrument kBand[] = {Instrument::kBell,  Instrument::kMarimba,    Instrument::kPluck,
                            Instrument::kFlute, Instrument::kSquareLead, Instrument::kBrass,
                            Instrument::kKeys,  Instrument::kPad,        Instrument::kBass};

TEST(Instruments, PlayTheNoteTheyAreGiven) {
  for (Instrument instrument : kBand) {
    double note = instrument == Instrument::kBass ? 45 : 69;  // A2 for the bass, A4 for the rest
    Samples sound = playNote(instrument, note, 0.6);
    EXPECT_NEAR(pitchOf(sound, 0.1), midiToHz(note), midiToHz(note) * 0.02) << int(instrument);
  }
}

TEST(Instruments, SoundForTheNoteAndDieAwayAfterIt) {
  for (Instrument instrument : kBand) {
    Samples sound = playNote(instrument, 64, 0.5);
    Levels levels = measure(sound);
    EXPECT_GT(levels.rms, 0.02f) << int(instrument);
    EXPECT_LT(levels.peak, 1.0f) << int(instrument);
    EXPECT_LT(levels.seconds, 0.5 + 2.6) << int(instrument);  // a bell rings longest
    EXPECT_LT(std::fabs(sound.back()), 0.01f) << int(instrument);
  }
}

TEST(Instruments, VelocityScalesTheNote) {
  Samples loud = playNote(Instrument::kKeys, 60, 0.2, 1.0f);
  Samples soft = playNote(Instrument::kKeys, 60, 0.2, 0.5f);
  EXPECT_NEAR(measure(soft).peak, 0.5f * measure(loud).peak, 1e-4);
}

TEST(Drums, AreShortHitsThatStartAtOnce) {
  for (Drum drum : {Drum::kKick, Drum::kSnare, Drum::kClosedHat, Drum::kOpenHat, Drum::kShaker, Drum::kClap,
                    Drum::kTom}) {
    Samples hit = hitDrum(drum);
    Levels levels = measure(hit);
    EXPECT_LT(std::fabs(hit.back()), 0.001f) << int(drum);
    EXPECT_LE(levels.seconds, 0.4) << int(drum);
    EXPECT_LT(levels.loudestAt, 0.5) << int(drum);
    EXPECT_GT(levels.peak, 0.1f) << int(drum);
  }
  // A kick is a low thump, a hat a high hiss.
  EXPECT_LT(measure(hitDrum(Drum::kKick)).crossingsPerSecond,
            measure(hitDrum(Drum::kClosedHat)).crossingsPerSecond / 10);
}

}  // namespace
}  // namespace soundgen
