/*
 * Builds the eight music loops as data in the sequencer's text notation. A builder per track
 * starts from a default Song, overrides the tempo, instruments, patterns and sections it needs,
 * and returns it by value; musicTracks() pairs the results with their keys and keeps them for the
 * rest of the run. Every section here has four chords and a melody of 32 eighth-note tokens, so
 * chords and tune cover the same four bars. A change to one has to keep that match.
 */
#include "songs.h"

namespace soundgen {

namespace {

// Title screen: a bright horn tune in D over rolling plucked chords.
Song opening() {
  Song song;
  song.bpm = 112;
  song.lead = Instrument::kBrass;
  song.comp = Instrument::kPluck;
  // Sixteen characters fill one bar. A digit followed by '.' sounds a chord tone for one sixteenth
  // and rests for the next, so this plays eight short notes per bar.
  song.compPattern = "0.2.1.3.0.2.1.3.";
  song.bassPattern = "R--.R-..5--.8-..";
  // The order is kick, snare, hats, fill. The fill string is also a full bar: twelve dots keep the
  // toms silent until the last beat, where they hit on steps 12, 14 and 15, counted from 0.
  song.groove = {"x.......x.x.....", "....x.......x...", "x.o.x.o.x.o.x.o.", "............x.xx"};
  // The closing {} leaves the section's groove absent, so the song's own groove applies. The four
  // melody bars line up with D, A, Bm and G in turn.
  song.sections['A'] = {{"D", "A", "Bm", "G"},
                        "F#5 - A5 - D6 - C#6 B5 | A5 - E5 - A5 - B5 C#6 | D6 - C#6 B5 F#5 - D5 F#5 | "
                        "G5 - - A5 B5 - A5 G5",
                        {}};
  // A section groove replaces the song's as a whole, so all four strings are given even where kick
  // and snare stay the same. The hats go from eight hits a bar to sixteen, and the toms enter at
  // step 8 instead of 12.
  song.sections['B'] = {
      {"Em", "F#m", "G", "A"},
      "E5 - G5 B5 E6 - D6 B5 | C#6 - A5 F#5 C#6 - B5 A5 | B5 - G5 D5 B5 - C#6 D6 | "
      "E6 - - - C#6 - A5 -",
      Groove{"x.......x.x.....", "....x.......x...", "xoxoxoxoxoxoxoxo", "........x.x.xxxx"}};
  // Each letter must be a key in sections. Four sections of four bars make 16 bars, or 256
  // sixteenths, before the loop repeats.
  song.form = "AABA";
  return song;
}

// Home: an easy-going electric piano in G, marimba arpeggios, brushed shaker.
Song home() {
  Song song;
  song.bpm = 96;
  song.lead = Instrument::kKeys;
  song.comp = Instrument::kMarimba;
  song.compPattern = "0.2.3.2.1.2.3.2.";
  song.bassPattern = "R---..R.5---..3.";
  song.hat = Drum::kShaker;
  song.groove = {"x.......o.......", "....o.......o...", "o.x.o.x.o.x.o.x.", ""};
  song.sections['A'] = {{"G", "Em", "C", "D"},
                        "D5 . B4 D5 G5 - F#5 G5 | E5 - B4 - G4 - . B4 | C5 - E5 G5 E5 - C5 - | "
                        "D5 - F#5 - A5 - F#5 -",
                        {}};
  // Differs from the song's groove by one extra kick on step 6; snare and hats are repeated
  // unchanged because the override is not merged string by string.
  song.sections['B'] = {{"C", "D", "Bm", "Em"},
                        "E5 - G5 - C6 - B5 A5 | F#5 - A5 - D6 - C6 A5 | B5 - A5 F#5 D5 - B4 - | "
                        "E5 - G5 - B5 - - .",
                        Groove{"x.....x.o.......", "....o.......o...", "o.x.o.x.o.x.o.x.", ""}};
  song.form = "AABA";
  return song;
}

// Local store: a bouncy marimba tune in F with off-beat piano and hand claps.
Song store() {
  Song song;
  song.bpm = 116;
  song.lead = Instrument::kMarimba;
  song.comp = Instrument::kKeys;
  // Chords fall on steps 2, 6, 10 and 14, halfway between the bass notes on 0, 4, 8 and 12.
  // Shifting either pattern loses the off-beat bounce.
  song.compPattern = "..x...x...x...x.";
  song.bassPattern = "R...5...8...5...";
  song.backbeat = Drum::kClap;
  song.groove = {"x...x...x...x...", "....x.......x...", "..x...x...x...x.", ""};
  song.sections['A'] = {{"F", "Dm", "Bb", "C"},
                        "A4 C5 F5 . A5 . F5 . | D5 F5 A5 . F5 . D5 . | Bb4 D5 F5 . D5 . Bb4 . | "
                        "C5 . E5 . G5 . E5 C5",
                        {}};
  song.sections['B'] = {{"Bb", "C", "Am", "Dm"},
                        "D5 . F5 . Bb5 - A5 G5 | E5 . G5 . C6 - Bb5 A5 | C6 . A5 . E5 . A5 . | "
                        "D5 - F5 - A5 - . .",
                        {}};
  // This section ends the form, so its last bar also leads into the loop's start: F5 is held for
  // four eighths, then a short C5 leads back to the A4 that opens section A.
  song.sections['C'] = {{"Gm", "C7", "F", "F"},
                        "Bb4 . D5 . G5 - F5 D5 | C5 . E5 . G5 - Bb5 G5 | F5 . A5 . C6 . A5 . | "
                        "F5 - - - . . C5 .",
                        {}};
  song.form = "ABAC";
  return song;
}

// World map: a travelling guitar line in A over strings and a driving bass.
Song area() {
  Song song;
  song.bpm = 104;
  song.lead = Instrument::kPluck;
  song.comp = Instrument::kPad;
  // One chord struck on step 0 and held for the other fifteen, so the strings change only at the
  // bar line. Putting '.' for the dashes would cut it to a single sixteenth.
  song.compPattern = "x---------------";
  song.bassPattern = "R-R-R-R-R-R-5-8-";
  song.groove = {"x.....x.x.......", "....x.......x...", "xoxoxoxoxoxoxoxo", "........x.x.xxxx"};
  song.sections['A'] = {{"A", "G", "D", "A"},
                        "E5 - A5 - C#6 - B5 A5 | D5 - G5 - B5 - A5 G5 | F#5 - A5 - D6 - C#6 B5 | "
                        "A5 - - - E5 - C#5 E5",
                        {}};
  song.sections['B'] = {{"F#m", "D", "E", "E"},
                        "F#5 - A5 - C#6 - A5 F#5 | D5 - F#5 - A5 - B5 A5 | G#5 - B5 - E6 - D6 B5 | "
                        "E5 - G#5 - B5 - - -",
                        {}};
  song.form = "AABA";
  return song;
}

// Fish library: slow, thoughtful bells over soft major-seventh strings.
Song library() {
  Song song;
  song.bpm = 80;
  song.room = 0.45f;
  song.lead = Instrument::kBell;
  song.comp = Instrument::kPad;
  song.compPattern = "x---------------";
  // Root and fifth each last eight sixteenths, giving two long bass notes per bar.
  song.bassPattern = "R-------5-------";
  song.hat = Drum::kShaker;
  song.groove = {"o.........o.....", "", "..o...o...o...o.", ""};
  song.sections['A'] = {{"Cmaj7", "Am7", "Fmaj7", "G"},
                        "E5 - - G5 B5 - - . | A5 - - C6 E5 - - . | F5 - A5 - C6 - B5 A5 | "
                        "G5 - - - D5 - - .",
                        {}};
  song.sections['B'] = {{"Dm7", "Em7", "Fmaj7", "Gsus4"},
                        "F5 - - A5 C6 - - . | G5 - - B5 E6 - D6 - | C6 - A5 - F5 - E5 F5 | "
                        "G5 - - - - - . .",
                        {}};
  song.form = "AABA";
  return song;
}

// Waiting on the water: a lazy flute over harp and the surf.
Song sea() {
  Song song;
  song.bpm = 76;
  song.room = 0.4f;
  song.lead = Instrument::kFlute;
  song.comp = Instrument::kPluck;
  // Notes start every three sixteenths, on steps 0, 3, 6, 9, 12 and 15, so they drift across the
  // beat. The last lasts one sixteenth before the next bar restarts the figure.
  song.compPattern = "0..1..2..3..2..1";
  song.bassPattern = "R-----------5---";
  song.hat = Drum::kShaker;
  song.groove = {"o...............", "", "........o.......", ""};
  song.waves = true;
  song.sections['A'] = {{"F", "C", "Dm", "Bb"},
                        "C5 - - - A4 - C5 - | G5 - - - E5 - - . | F5 - - D5 A4 - - . | "
                        "Bb4 - D5 - F5 - - .",
                        {}};
  song.sections['B'] = {{"Gm", "Bb", "F", "C"},
                        "D5 - - - Bb4 - G4 - | F5 - - - D5 - - . | C5 - - A4 F4 - A4 C5 | "
                        "E5 - - - G5 - - .",
                        {}};
  // Three sections rather than four: 12 bars, or 192 sixteenths. The end of the loop runs from one
  // A straight into another.
  song.form = "ABA";
  return song;
}

// The fight: a fast, tense chip lead in E minor over pounding bass and drums.
Song battle() {
  Song song;
  song.bpm = 144;
  song.room = 0.15f;
  song.lead = Instrument::kSquareLead;
  song.comp = Instrument::kPad;
  song.compPattern = "x---------------";
  // Every note is one sixteenth followed by a rest, which keeps the line detached; the same rhythm
  // written with '-' would join the notes up, as in area().
  song.bassPattern = "R.R.R.R.R.R.5.8.";
  song.groove = {"x.x...x.x.x...x.", "....x.......x..x", "xoxoxoxoxoxoxoxo", "....x.x.xxx.xxxx"};
  song.sections['A'] = {{"Em", "C", "D", "B7"},
                        "E5 E5 G5 E5 B5 - A5 G5 | E5 - G5 - C6 - B5 G5 | F#5 F#5 A5 F#5 D6 - C6 A5 | "
                        "B5 - - A5 F#5 - D#5 -",
                        {}};
  // The kick moves to all four beats and the hats accent every sixteenth. The fill equals the
  // song's, but has to be repeated here or this section would have none.
  song.sections['B'] = {
      {"Am", "Em", "C", "D"},
      "A5 - C6 - E6 - C6 A5 | G5 - B5 - E6 - B5 G5 | E5 - G5 - C6 - B5 A5 | "
      "F#5 - A5 - D6 - - -",
      Groove{"x...x...x...x...", "....x.......x...", "xxxxxxxxxxxxxxxx", "....x.x.xxx.xxxx"}};
  // The closing B7 bar climbs D#5, F#5, B5, and as C is last in the form it resolves into the E
  // minor bar at the loop's start.
  song.sections['C'] = {{"Em", "D", "C", "B7"},
                        "G5 - F#5 E5 B4 - E5 G5 | F#5 - E5 D5 A4 - D5 F#5 | E5 - D5 C5 G4 - C5 E5 | "
                        "D#5 - - - F#5 - B5 -",
                        {}};
  // Six sections of four bars: 24 bars, or 384 sixteenths.
  song.form = "AABBAC";
  return song;
}

// After a catch: a proud horn fanfare in C over marching piano chords.
Song success() {
  Song song;
  song.bpm = 120;
  song.lead = Instrument::kBrass;
  song.comp = Instrument::kKeys;
  song.compPattern = "x...x...x...x...";
  // Grouped 3+3+2 sixteenths in each half of the bar: roots on steps 0, 3 and 6, fifths on 8 and
  // 11, the octave on 14.
  song.bassPattern = "R--R--R-5--5--8-";
  song.groove = {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "............xxxx"};
  song.sections['A'] = {{"C", "F", "G", "C"},
                        "G4 - C5 - E5 - G5 - | A5 - - F5 C6 - A5 - | G5 - - F5 D5 - B4 D5 | "
                        "C5 - E5 - G5 - C6 -",
                        {}};
  // Only the fill differs from the song's groove: the toms start on step 8 rather than 12, for a
  // longer run back into A.
  song.sections['B'] = {
      {"Am", "F", "Dm", "G"},
      "C6 - B5 A5 E5 - A5 - | C6 - A5 F5 C5 - F5 - | D5 - F5 A5 D6 - C6 A5 | "
      "B5 - - - D6 - - -",
      Groove{"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "........x.xxxxxx"}};
  song.form = "AABA";
  return song;
}

}  // namespace

// The list is built on the first call and shared by later ones, so the returned reference stays
// valid until the program exits. A new track needs a builder above and an entry here, under a key
// of its own.
const std::vector<Track>& musicTracks() {
  static const std::vector<Track> tracks = {
      {"opening", opening()}, {"home", home()}, {"store", store()},   {"area", area()},
      {"library", library()}, {"sea", sea()},   {"battle", battle()}, {"success", success()}};
  return tracks;
}

}  // namespace soundgen
