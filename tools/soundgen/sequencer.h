#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "instruments.h"
#include "synth.h"

// A small sequencer: a song is written as sections of chords and melody in a
// compact text notation, arranged into note events and played into a loop.
//
// Notation, one token per step; spaces and '|' (bar lines) are only for the eye:
//   melody   one token per eighth note: a note name ("C5", "F#4", "Bb3"), "-" holds
//            the note before, "." is a rest.
//   chords   one symbol per bar: root, optional '#' or 'b', then "", "m", "7", "m7",
//            "maj7", "sus2", "sus4" or "add9".
//   patterns one character per sixteenth, sixteen to the bar, repeated every bar:
//            bass   'R' root, '3' third, '5' fifth, '8' octave, '-' hold, '.' rest
//            comp   'x' the whole chord, '0'-'3' one chord tone (low to high), '-' hold, '.' rest
//            drums  'x' accent, 'o' soft, '.' nothing
namespace soundgen {

struct Groove {
  std::string kick;
  std::string snare;
  std::string hats;
  std::string fill;  // toms on the last bar of a section; empty for none
};

struct Section {
  std::vector<std::string> chords;
  std::string melody;
  std::optional<Groove> groove;  // the song's groove when absent
};

struct Song {
  double bpm = 100.0;
  std::map<char, Section> sections;
  std::string form;  // section letters in playing order, "AABA"
  Instrument lead = Instrument::kFlute;
  Instrument comp = Instrument::kKeys;
  std::string compPattern;
  std::string bassPattern;
  Groove groove;
  Drum hat = Drum::kClosedHat;
  Drum backbeat = Drum::kSnare;
  bool waves = false;  // a bed of surf under the band
  float room = 0.25f;  // how much reverb, 0 = a dry studio
};

enum class Role { kLead, kComp, kBass, kDrums };

struct NoteEvent {
  Role role;
  double step;    // start, in sixteenths from the top of the loop
  double length;  // in sixteenths
  double note;    // MIDI number; unused by drums
  float velocity;
  Instrument instrument;  // what plays a lead, comp or bass note
  Drum drum;              // what plays a drum hit
};

struct Score {
  std::vector<NoteEvent> events;
  int steps = 0;      // length of the loop in sixteenths
  std::string error;  // what is wrong with the song's text; empty when it reads
};

struct Chord {
  int root = 0;                // pitch class, 0 = C
  std::vector<int> intervals;  // semitones above the root, the root itself included
};

std::optional<Chord> parseChord(const std::string& symbol);
std::optional<int> parseNote(const std::string& name);  // "C4" = 60

Score arrange(const Song& song);
// Plays the score as a seamless loop: what rings past the end is folded
// back onto the start.
Stereo perform(const Score& score, const Song& song);

}  // namespace soundgen
