/*
 * Runs effects and tracks through the whole chain: render, write a WAV under the work folder, then
 * encode into the resources folder. makeEffect() and makeTrack() return an Outcome whose error is
 * empty on success, which the tests check before they look at files. Sox reads the effects back,
 * while tracks are decoded with mpg123 to count their exact length.
 */
#include "generate.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <fstream>
#include <iterator>

#include "sox_stat.h"

namespace soundgen {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Throws on an unknown name, so a misspelt one ends the test with that name as the message.
const Effect& effectNamed(const std::string& name) {
  for (const Effect& effect : soundEffects())
    if (effect.name == name) return effect;
  throw std::out_of_range(name);
}

TEST(Generate, PutsAnEffectWhereTheGameLoadsIt) {
  fs::path root = kelpra_test::freshTempFolder("generate-effect");
  Folders folders{root / "resources", root / "work"};
  Outcome outcome = makeEffect(effectNamed("click"), folders);
  ASSERT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.log.rfind("click 0.", 0), 0u) << outcome.log;
  for (const fs::path& file : {root / "resources/sounds/ogg/click.ogg",
                               root / "resources/sounds/caf/click.caf", root / "work/sounds/click.wav"}) {
    EXPECT_GT(soxStat(file)["Length (seconds)"], 0.02) << file;
  }
}

// Both runs share the work folder, and only their resources are kept apart for comparing. An Ogg
// stream carries a serial number that encoders often draw at random, so equal bytes need a fixed
// one.
TEST(Generate, MakesTheSameFilesEveryTime) {
  fs::path root = kelpra_test::freshTempFolder("generate-twice");
  Folders first{root / "first", root / "work"};
  Folders second{root / "second", root / "work"};
  ASSERT_EQ(makeEffect(effectNamed("hint"), first).error, "");
  ASSERT_EQ(makeEffect(effectNamed("hint"), second).error, "");
  for (const char* file : {"sounds/ogg/hint.ogg", "sounds/caf/hint.caf"})
    EXPECT_EQ(bytesOf(first.resources / file), bytesOf(second.resources / file)) << file;
}

Track shortTrack() {
  Song song;
  // At 240 beats a minute a beat lasts a quarter of a second, so the single four-beat bar of
  // section A lasts one second.
  song.bpm = 240;
  song.bassPattern = "R...............";
  song.sections['A'] = {{"C"}, "C5 - E5 - G5 - - .", {}};
  song.form = "A";
  return {"tiny", song};
}

// Sample frames of an mp3 as the game's music decoder plays it, -1 when it cannot.
long long decodedFrames(const fs::path& mp3) {
  mpg123_init();
  mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
  // Stays -1 unless the file opens and decodes right to its end.
  long long frames = -1;
  long rate = 0;
  int channels = 0, encoding = 0;
  if (decoder && mpg123_open(decoder, mp3.c_str()) == MPG123_OK &&
      mpg123_getformat(decoder, &rate, &channels, &encoding) == MPG123_OK) {
    // Clears the accepted output formats so that the next call leaves only 16-bit samples; the
    // division by 2 bytes further down relies on it.
    mpg123_format_none(decoder);
    mpg123_format(decoder, rate, channels, MPG123_ENC_SIGNED_16);
    std::vector<unsigned char> buffer(1 << 16);
    long long bytes = 0;
    std::size_t done = 0;
    int status = MPG123_OK;
    // MPG123_NEW_FORMAT only announces the format of the data that follows, so reading goes on.
    while (status == MPG123_OK || status == MPG123_NEW_FORMAT) {
      status = mpg123_read(decoder, buffer.data(), buffer.size(), &done);
      // Added before the status is looked at, because a call that ends the loop can still have
      // delivered bytes.
      bytes += static_cast<long long>(done);
    }
    // A frame is one 2-byte sample per channel, so 400 bytes of stereo are 100 frames.
    if (status == MPG123_DONE) frames = bytes / (2 * channels);
  }
  mpg123_delete(decoder);
  return frames;
}

TEST(Generate, EncodesATrackAsAGaplessMp3UnderMusic) {
  fs::path root = kelpra_test::freshTempFolder("generate-track");
  Outcome outcome = makeTrack(shortTrack(), {root / "resources", root / "work"});
  ASSERT_EQ(outcome.error, "");
  // The encoder's padding is marked in the file and skipped, so the loop comes
  // round with no gap: exactly one second, as written.
  EXPECT_EQ(decodedFrames(root / "resources/music/tiny.mp3"), kSampleRate);
}

TEST(Generate, ReportsABrokenSongOrFolderAndShipsNothing) {
  fs::path root = kelpra_test::freshTempFolder("generate-broken");
  Track broken = shortTrack();
  // Only the chord is spoilt, and the message has to lead to it by naming the track, the section
  // and the chord.
  broken.song.sections['A'].chords = {"Q"};
  Outcome outcome = makeTrack(broken, {root / "resources", root / "work"});
  EXPECT_EQ(outcome.error, "music tiny: section A: \"Q\" is not a chord");
  EXPECT_FALSE(fs::exists(root / "resources/music/tiny.mp3"));

  // Here the resources folder itself is a plain file, so the failure comes from creating folders
  // and not from the sound.
  std::ofstream(root / "blocked") << "a file where the folder should be";
  outcome = makeEffect(effectNamed("click"), {root / "blocked", root / "work"});
  EXPECT_NE(outcome.error.find("cannot create"), std::string::npos) << outcome.error;
}

}  // namespace
}  // namespace soundgen
