#include "generate.h"

#include <gtest/gtest.h>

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

const Effect& effectNamed(const std::string& name) {
  for (const Effect& effect : soundEffects())
    if (effect.name == name) return effect;
  throw std::out_of_range(name);
}

TEST(Generate, PutsAnEffectWhereTheGameLoadsIt) {
  fs::path root = freshFolder("generate-effect");
  Folders folders{root / "resources", root / "work"};
  Outcome outcome = makeEffect(effectNamed("click"), folders);
  ASSERT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.log.rfind("click 0.", 0), 0u) << outcome.log;
  for (const fs::path& file : {root / "resources/sounds/ogg/click.ogg",
                               root / "resources/sounds/caf/click.caf", root / "work/sounds/click.wav"}) {
    EXPECT_GT(soxStat(file)["Length (seconds)"], 0.02) << file;
  }
}

TEST(Generate, MakesTheSameFilesEveryTime) {
  fs::path root = freshFolder("generate-twice");
  Folders first{root / "first", root / "work"};
  Folders second{root / "second", root / "work"};
  ASSERT_EQ(makeEffect(effectNamed("hint"), first).error, "");
  ASSERT_EQ(makeEffect(effectNamed("hint"), second).error, "");
  for (const char* file : {"sounds/ogg/hint.ogg", "sounds/caf/hint.caf"})
    EXPECT_EQ(bytesOf(first.resources / file), bytesOf(second.resources / file)) << file;
}

Track shortTrack() {
  Song song;
  song.bpm = 240;
  song.bassPattern = "R...............";
  song.sections['A'] = {{"C"}, "C5 - E5 - G5 - - .", {}};
  song.form = "A";
  return {"tiny", song};
}

TEST(Generate, EncodesATrackAsMp3UnderMusic) {
  fs::path root = freshFolder("generate-track");
  Outcome outcome = makeTrack(shortTrack(), {root / "resources", root / "work"});
  ASSERT_EQ(outcome.error, "");
  EXPECT_NEAR(soxStat(root / "resources/music/tiny.mp3")["Length (seconds)"], 1.0, 0.06);
}

TEST(Generate, ReportsABrokenSongOrFolderAndShipsNothing) {
  fs::path root = freshFolder("generate-broken");
  Track broken = shortTrack();
  broken.song.sections['A'].chords = {"Q"};
  Outcome outcome = makeTrack(broken, {root / "resources", root / "work"});
  EXPECT_EQ(outcome.error, "music tiny: section A: \"Q\" is not a chord");
  EXPECT_FALSE(fs::exists(root / "resources/music/tiny.mp3"));

  std::ofstream(root / "blocked") << "a file where the folder should be";
  outcome = makeEffect(effectNamed("click"), {root / "blocked", root / "work"});
  EXPECT_NE(outcome.error.find("cannot create"), std::string::npos) << outcome.error;
}

}  // namespace
}  // namespace soundgen
