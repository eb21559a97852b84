#pragma once

#include <cstdint>

#include "synth.h"

// The band: pitched voices for melodies and chords, and a small drum kit.
// Effects and music both play them.
namespace soundgen {

enum class Instrument {
  kBell,        // glassy chime, long ring
  kMarimba,     // wooden mallet, short
  kPluck,       // plucked string
  kFlute,       // breathy, soft vibrato
  kSquareLead,  // bright chiptune lead
  kBrass,       // fanfare horn
  kKeys,        // electric piano for chords
  kPad,         // slow swelling strings
  kBass,        // round electric bass
};

enum class Drum { kKick, kSnare, kClosedHat, kOpenHat, kShaker, kClap, kTom };

// A note of `note` (MIDI number, fractions allowed) held for `held` seconds;
// the sound runs on past `held` for the instrument's own release.
Samples playNote(Instrument instrument, double note, double held, float velocity = 1.0f);
Samples hitDrum(Drum drum, float velocity = 1.0f, std::uint32_t seed = 1);

}  // namespace soundgen
