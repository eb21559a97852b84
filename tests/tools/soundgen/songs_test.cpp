/*
 * Checks the game's real songs rather than made-up ones: which tracks exist, that their text
 * arranges without error, that their melodies fit their chords, and that the rendered loops are
 * fit to play. The first tests work on the arranged score. SongLoop runs once per track, renders
 * it, measures both channels in memory and then has sox measure the written WAV as a second
 * opinion.
 */
#include "songs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "levels.h"
#include "sox_stat.h"
#include "wav.h"

namespace soundgen {

// Names a track by its key in test listings.
void PrintTo(const Track& track, std::ostream* out) {
  *out << track.key;
}

namespace {

// Comparing whole vectors catches a missing track, an extra one and a changed order.
TEST(Songs, OneForEveryMusicKeyOfTheGame) {
  std::vector<std::string> keys;
  for (const Track& track : musicTracks()) keys.push_back(track.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"opening", "home", "store", "area", "library", "sea", "battle",
                                            "success"}));
}

TEST(Songs, AllReadAndHaveEveryPartOfABand) {
  for (const Track& track : musicTracks()) {
    Score score = arrange(track.song);
    ASSERT_EQ(score.error, "") << track.key;
    for (Role role : {Role::kLead, Role::kComp, Role::kBass, Role::kDrums}) {
      EXPECT_TRUE(std::any_of(score.events.begin(), score.events.end(),
                              [role](const NoteEvent& e) { return e.role == role; }))
          << track.key << " lacks role " << int(role);
    }
  }
}

// The tune agrees with the harmony: every bar's first melody note is a tone of that bar's chord.
TEST(Songs, MelodiesStartEachBarOnAToneOfTheChord) {
  for (const Track& track : musicTracks()) {
    Score score = arrange(track.song);
    // Counts bars through the whole form, not within a section, because event steps are counted
    // from the start of the song.
    int bar = 0;
    for (char letter : track.song.form) {
      const Section& section = track.song.sections.at(letter);
      for (const std::string& symbol : section.chords) {
        Chord chord = *parseChord(symbol);
        double barStart = bar * 16.0;
        for (const NoteEvent& e : score.events) {
          // A bar whose first step has no melody note is passed over, not failed. The steps are
          // whole numbers held in doubles, so the exact comparison is reliable.
          if (e.role != Role::kLead || e.step != barStart) continue;
          // Adding 120, a multiple of 12, keeps the value positive before the remainder is taken.
          // G5 over a G chord gives (79 - 7 + 120) % 12 = 0, the root.
          int pitchClass = (static_cast<int>(e.note) - chord.root + 120) % 12;
          bool inChord = std::any_of(chord.intervals.begin(), chord.intervals.end(),
                                     [pitchClass](int interval) { return interval % 12 == pitchClass; });
          EXPECT_TRUE(inChord) << track.key << " bar " << bar + 1 << " (" << symbol << ")";
        }
        ++bar;
      }
    }
  }
}

// What a listener would check on the finished loops: their length, a healthy
// level with no clipping, no dead air, and a seam that cannot be heard.
class SongLoop : public testing::TestWithParam<Track> {};

TEST_P(SongLoop, IsAFullCleanLoopOfHalfAMinuteToAMinute) {
  const Track& track = GetParam();
  Stereo loop = perform(arrange(track.song), track.song);
  for (const Samples* channel : {&loop.left, &loop.right}) {
    Levels levels = measure(*channel);
    EXPECT_GE(levels.seconds, 30.0);
    EXPECT_LE(levels.seconds, 60.0);
    EXPECT_LE(levels.peak, 0.9f);
    EXPECT_EQ(levels.clipped, 0u);
    EXPECT_GT(decibels(levels.rms), -26.0);
    EXPECT_LT(decibels(levels.rms), -9.0);
    EXPECT_LT(levels.longestSilence, 0.25);

    // The jump from the last sample to the first is what a listener would hear as a click. It may
    // be no larger than the largest jump between neighbours inside the loop.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < channel->size(); ++i)
      largestStep = std::max(largestStep, std::fabs((*channel)[i] - (*channel)[i - 1]));
    EXPECT_LE(std::fabs(channel->front() - channel->back()), largestStep);
  }

  // and sox, reading the WAV we encode from, agrees
  std::filesystem::path wav = kelpra_test::freshTempFolder("song-" + track.key) / "loop.wav";
  ASSERT_EQ(writeWav(wav, loop), "");
  auto figures = soxStat(wav);
  // A missing figure reads as 0 from the map, so if sox gives no answer the length and RMS checks
  // fail.
  EXPECT_NEAR(figures["Length (seconds)"], measure(loop.left).seconds, 1e-4);
  EXPECT_LT(figures["Maximum amplitude"], 0.9);
  EXPECT_GT(figures["Minimum amplitude"], -0.9);
  EXPECT_GT(figures["RMS     amplitude"], 0.05);
}

// The track key becomes the test's suffix, so keys must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryTrack, SongLoop, testing::ValuesIn(musicTracks()),
                         [](const testing::TestParamInfo<Track>& info) { return info.param.key; });

}  // namespace
}  // namespace soundgen
