/*
 * Follows a song from its text to its sound: note names and chord symbols are parsed, arrange
 * turns a Song into a Score of events counted in sixteenth steps, and perform renders that Score
 * as a stereo loop. The arrange tests start from the small song that twoBars builds and change
 * only what they need. played reduces the events to plain tuples for one role, so a whole part is
 * compared in a single line. An arrange that fails reports through score.error, so the tests check
 * that string before they look at the events.
 */
#include "sequencer.h"

#include <gtest/gtest.h>

#include <tuple>

#include "levels.h"

namespace soundgen {
namespace {

// A name is a capital letter, an optional # or b and one octave digit. F4 is 65, so F#4 is 66; B3
// is 59, so Bb3 is 58. The nullopt rows show that a name which only begins well, such as C44, is
// refused as a whole.
TEST(Notation, ReadsNoteNames) {
  struct Case {
    const char* name;
    std::optional<int> note;
  } cases[] = {{"C4", 60},           {"A4", 69},
               {"F#4", 66},          {"Bb3", 58},
               {"B0", 23},           {"", std::nullopt},
               {"H4", std::nullopt}, {"C", std::nullopt},
               {"C#", std::nullopt}, {"C44", std::nullopt},
               {"c4", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(parseNote(c.name), c.note) << '"' << c.name << '"';
}

// The root is a pitch class from 0 to 11 and the intervals count semitones above it. Cb wraps
// round to 11 instead of becoming -1.
TEST(Notation, ReadsChordSymbols) {
  struct Case {
    const char* symbol;
    int root;
    std::vector<int> intervals;
  } cases[] = {{"C", 0, {0, 4, 7}},   {"Am", 9, {0, 3, 7}},    {"F#m7", 6, {0, 3, 7, 10}},
               {"Bb", 10, {0, 4, 7}}, {"Gsus4", 7, {0, 5, 7}}, {"Cmaj7", 0, {0, 4, 7, 11}},
               {"Cb", 11, {0, 4, 7}}};
  for (const Case& c : cases) {
    std::optional<Chord> chord = parseChord(c.symbol);
    // Stops the test here, since the next lines dereference the optional.
    ASSERT_TRUE(chord) << c.symbol;
    EXPECT_EQ(chord->root, c.root) << c.symbol;
    EXPECT_EQ(chord->intervals, c.intervals) << c.symbol;
  }
  // "C#x" has a good root, so it shows that leftover letters after the root are refused too.
  for (const char* bad : {"", "H", "Cx", "m", "C#x"}) EXPECT_FALSE(parseChord(bad)) << '"' << bad << '"';
}

// Two bars at 120 beats a minute: a sixteenth is 1/8 s, the loop 4 s.
Song twoBars() {
  // Patterns have one character per sixteenth, 16 to a bar, while melody tokens are eighths and so
  // last two steps each. "C5 - - ." is a note held for three eighths, 6 steps, and then a rest.
  Song song;
  song.bpm = 120;
  song.bassPattern = "R.......5.......";
  song.compPattern = "x...............";
  song.groove = {"x.......x.......", "", "", ""};
  song.sections['A'] = {{"C", "G"}, "C5 - - . E5 . . . | G5 - - - - - - -", {}};
  song.form = "A";
  return song;
}

using Played = std::tuple<double, double, double>;  // step, length, note

// Keeps the order in which the score holds its events, so a comparison also checks that order.
std::vector<Played> played(const Score& score, Role role) {
  std::vector<Played> notes;
  for (const NoteEvent& e : score.events)
    if (e.role == role) notes.emplace_back(e.step, e.length, e.note);
  return notes;
}

// The bass plays root and fifth of each bar's chord: 36 and 43 for C, then 43 and 50 for G. E5 is
// the fifth eighth, hence step 8, and the two kicks per bar make four drum events.
TEST(Arrange, LaysOutMelodyChordsBassAndBeat) {
  Score score = arrange(twoBars());
  ASSERT_EQ(score.error, "");
  EXPECT_EQ(score.steps, 32);
  EXPECT_EQ(played(score, Role::kLead), (std::vector<Played>{{0, 6, 72}, {8, 2, 76}, {16, 16, 79}}));
  EXPECT_EQ(played(score, Role::kBass),
            (std::vector<Played>{{0, 1, 36}, {8, 1, 43}, {16, 1, 43}, {24, 1, 50}}));
  // C sits on middle C, G just below it, so the chords move by small steps.
  EXPECT_EQ(played(score, Role::kComp),
            (std::vector<Played>{{0, 1, 60}, {0, 1, 64}, {0, 1, 67}, {16, 1, 55}, {16, 1, 59}, {16, 1, 62}}));
  EXPECT_EQ(played(score, Role::kDrums).size(), 4u);
}

// Two bars, one bar and two bars make 5 x 16 = 80 steps. Section B therefore covers steps 32 to 47
// and the second A starts at 48, where lead[4] repeats the opening note.
TEST(Arrange, PlaysSectionsInTheOrderOfTheFormWithTheirOwnGroove) {
  Song song = twoBars();
  song.sections['B'] = {{"F"}, "F5 - - - - - - -", Groove{"", "....x.......x...", "", "xxxx............"}};
  song.form = "ABA";
  Score score = arrange(song);
  ASSERT_EQ(score.error, "");
  EXPECT_EQ(score.steps, 80);
  std::vector<Played> lead = played(score, Role::kLead);
  ASSERT_EQ(lead.size(), 7u);
  EXPECT_EQ(lead[3], (Played{32, 16, 77}));
  EXPECT_EQ(lead[4], (Played{48, 6, 72}));
  int toms = 0, snares = 0;
  for (const NoteEvent& e : score.events) {
    if (e.role != Role::kDrums) continue;
    toms += e.drum == Drum::kTom;
    snares += e.drum == Drum::kSnare;
    // Only B's own groove has snares and toms, so a drum other than the kick outside B's bar would
    // mean that a groove leaked into another section.
    if (e.drum != Drum::kKick) {
      EXPECT_TRUE(e.step >= 32 && e.step < 48) << e.step;
    }
  }
  EXPECT_EQ(toms, 4);
  EXPECT_EQ(snares, 2);
}

// Each case spoils a fresh copy of the good song in one way. The message need only contain the
// given text, and a failed arrange must leave no events behind.
TEST(Arrange, NamesWhatIsWrongWithASong) {
  struct Case {
    const char* fault;
    void (*spoil)(Song&);
    const char* message;
  } cases[] = {
      {"no form", [](Song& s) { s.form = ""; }, "the song has no form"},
      {"unknown section", [](Song& s) { s.form = "AB"; }, "the form names section B"},
      {"bad chord",
       [](Song& s) {
         s.sections['A'].chords = {"C", "H"};
       },
       "section A: \"H\" is not a chord"},
      {"bad note", [](Song& s) { s.sections['A'].melody.replace(0, 2, "X9"); }, "\"X9\" is not a note"},
      {"short melody", [](Song& s) { s.sections['A'].melody += " ."; },
       "the melody has 17 eighths for 2 bars, which need 16"},
      {"no chords", [](Song& s) { s.sections['A'].chords.clear(); }, "section A: it has no chords"},
      {"short bass bar", [](Song& s) { s.bassPattern = "R......"; },
       "the bass pattern \"R......\" has 7 steps"},
      {"long kick bar", [](Song& s) { s.groove.kick += "x"; }, "section A: the kick pattern"},
      {"unknown bass step", [](Song& s) { s.bassPattern[3] = 'x'; },
       "the bass pattern \"R..x....5.......\" has a step 'x', which is none of \"R358-.\""},
      {"unknown comp step", [](Song& s) { s.compPattern[0] = '7'; }, "the comp pattern"},
  };
  for (const Case& c : cases) {
    Song song = twoBars();
    c.spoil(song);
    Score score = arrange(song);
    EXPECT_NE(score.error.find(c.message), std::string::npos) << c.fault << ": " << score.error;
    EXPECT_TRUE(score.events.empty()) << c.fault;
  }
}

TEST(Perform, MakesALoopOfExactlyTheSongsLength) {
  Song song = twoBars();
  Stereo loop = perform(arrange(song), song);
  EXPECT_EQ(loop.left.size(), samplesFor(4.0));
  EXPECT_EQ(loop.right.size(), loop.left.size());
  // The louder channel sets the level for both, so the larger of the two peaks is the one that
  // lands on 0.89.
  EXPECT_NEAR(std::max(measure(loop.left).peak, measure(loop.right).peak), 0.89f, 1e-4);
  // A second rendering must match sample for sample, which holds only while the noise and all
  // other state start afresh on each call.
  EXPECT_EQ(perform(arrange(song), song).left, loop.left);
}

// The single note starts at the last eighth, 1.75 s into a loop of 2 s, so its ring has to pass
// the end. With the room at zero there is no reverb to fill the gap, and the stretch just before
// the note can be tested for exact silence.
TEST(Perform, FoldsWhatRingsPastTheEndBackOntoTheStart) {
  Song song;
  song.bpm = 120;
  song.sections['A'] = {{"C"}, ". . . . . . . C5", {}};
  song.form = "A";
  song.room = 0.0f;
  Stereo loop = perform(arrange(song), song);
  Samples start(loop.left.begin(), loop.left.begin() + samplesFor(0.1));
  // past the melody's echoes, which fold round too
  Samples middle(loop.left.begin() + samplesFor(1.4), loop.left.begin() + samplesFor(1.7));
  EXPECT_GT(measure(start).rms, 0.01f);
  EXPECT_EQ(measure(middle).peak, 0.0f);
}

// The melody is all rests, so the lack of any silent stretch shows that the surf runs through the
// whole loop.
TEST(Perform, LaysSurfUnderTheBandWhenAsked) {
  Song song;
  song.bpm = 120;
  song.sections['A'] = {
      {"C", "C", "C", "C"}, ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . .", {}};
  song.form = "A";
  song.waves = true;
  Stereo loop = perform(arrange(song), song);
  Levels levels = measure(loop.left);
  EXPECT_LT(levels.longestSilence, 0.01);
  EXPECT_LT(levels.crossingsPerSecond, 3000);  // a low rumble, not a hiss
}

}  // namespace
}  // namespace soundgen
