/*
 * Turns a song written as text into a list of timed events, and that list into a stereo loop.
 * arrange() lets an Arranger walk the song's form section by section, checking patterns, chords
 * and notes and stopping at the first fault. perform() renders each distinct sound once, folds it
 * into the loop wherever it occurs, then adds echo, surf and reverb and sets the level. Times are
 * in sixteenth steps until perform() converts them to samples. What rings past the end wraps to
 * the start, so the loop repeats without a gap.
 */
#include "sequencer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <tuple>

namespace soundgen {

namespace {

constexpr int kStepsPerBar = 16;
constexpr int kStepsPerEighth = 2;
constexpr float kMasterPeak = 0.89f;  // -1 dBFS leaves room for the encoders

struct Run {
  double start;
  double length;
  std::string token;
};

// Turns a row of tokens into notes: "-" lengthens the note before, "." ends it.
std::vector<Run> runsOf(const std::vector<std::string>& tokens, double stepLength, double offset) {
  // With a step length of 1 and an offset of 16, "R-.5" gives R at 16 for 2 steps and 5 at 19 for
  // 1.
  std::vector<Run> runs;
  bool sounding = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (token == "-") {
      // A "-" after a rest, or at the start of the row, has nothing to lengthen and is ignored.
      if (sounding) runs.back().length += stepLength;
    } else if (token == ".") {
      sounding = false;
    } else {
      runs.push_back({offset + i * stepLength, stepLength, token});
      sounding = true;
    }
  }
  return runs;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;)
    if (word != "|") words.push_back(word);
  return words;
}

std::vector<std::string> charactersOf(const std::string& pattern) {
  std::vector<std::string> steps;
  for (char c : pattern)
    if (c != ' ' && c != '|') steps.emplace_back(1, c);
  return steps;
}

// The steps a pattern may use. Bass: R is the root, a digit a degree above it. Comp: x is the
// whole chord, a digit one of its tones. Drums: x is a full hit, o a soft one.
constexpr const char* kBassSteps = "R358-.";
constexpr const char* kCompSteps = "x0123-.";
constexpr const char* kDrumSteps = "xo.";

// A bar pattern must fill exactly one bar with steps its part knows; an empty
// pattern means the part is silent.
std::string checkPattern(const std::string& what, const std::string& pattern, const std::string& steps) {
  std::vector<std::string> found = charactersOf(pattern);
  auto unknown = std::find_if(found.begin(), found.end(), [&steps](const std::string& step) {
    return steps.find(step) == std::string::npos;
  });
  std::string named = "the " + what + " pattern \"" + pattern + "\"";
  if (unknown != found.end())
    return named + " has a step '" + *unknown + "', which is none of \"" + steps + "\"";
  if (found.empty() || found.size() == kStepsPerBar) return "";
  return named + " has " + std::to_string(found.size()) + " steps, a bar needs " +
         std::to_string(kStepsPerBar);
}

// Chords sit with their root between F#3 and F4, so neighbouring chords stay close.
std::vector<int> voicing(const Chord& chord) {
  // With C4 as 60, C (0) stays at 60 and F (5) at 65, while F# (6) drops an octave to 54.
  int root = 60 + chord.root - (chord.root >= 6 ? 12 : 0);
  std::vector<int> notes;
  for (int interval : chord.intervals) notes.push_back(root + interval);
  return notes;
}

int chordTone(const std::vector<int>& notes, int index) {
  int size = static_cast<int>(notes.size());
  // Indexes past the last tone go on an octave higher: for 60, 64, 67 index 3 gives 60 + 12 = 72.
  return notes[index % size] + 12 * (index / size);
}

int bassNote(const Chord& chord, char degree) {
  int root = 36 + chord.root;
  switch (degree) {
    case '3':
      // The third comes from the chord, so a minor chord gets its minor third: Am gives 36 + 9 + 3
      // = 48.
      return root + (chord.intervals.size() > 1 ? chord.intervals[1] : 4);
    case '5':
      return root + 7;
    case '8':
      return root + 12;
  }
  return root;
}

// Meant for a single run(): the events pile up in `score`, and score.steps is where the next
// section starts. It refers to the song, which must outlive it.
struct Arranger {
  const Song& song;
  Score score;

  void add(Role role, double start, double length, double note, float velocity, Instrument instrument,
           Drum drum = Drum::kKick) {
    score.events.push_back({role, start, length, note, velocity, instrument, drum});
  }

  void drums(const std::string& pattern, Drum drum, double barStart) {
    std::vector<std::string> steps = charactersOf(pattern);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i] == "x" || steps[i] == "o")
        add(Role::kDrums, barStart + i, 1, 0, steps[i] == "x" ? 1.0f : 0.55f, Instrument::kKeys, drum);
    }
  }

  void bar(const Chord& chord, const Groove& groove, double barStart, bool lastOfSection) {
    // The pattern is read afresh for each bar, so a held note ends at the bar line at the latest.
    for (const Run& run : runsOf(charactersOf(song.bassPattern), 1, barStart))
      add(Role::kBass, run.start, run.length, bassNote(chord, run.token[0]), 1.0f, Instrument::kBass);
    std::vector<int> notes = voicing(chord);
    for (const Run& run : runsOf(charactersOf(song.compPattern), 1, barStart)) {
      if (run.token == "x") {
        for (int note : notes) add(Role::kComp, run.start, run.length, note, 0.8f, song.comp);
      } else if (std::isdigit(static_cast<unsigned char>(run.token[0]))) {
        add(Role::kComp, run.start, run.length, chordTone(notes, run.token[0] - '0'), 1.0f, song.comp);
      }
    }
    drums(groove.kick, Drum::kKick, barStart);
    drums(groove.snare, song.backbeat, barStart);
    drums(groove.hats, song.hat, barStart);
    if (lastOfSection) drums(groove.fill, Drum::kTom, barStart);
  }

  std::string section(char letter, const Section& part) {
    std::string where = std::string("section ") + letter + ": ";
    const Groove& groove = part.groove ? *part.groove : song.groove;
    for (const auto& [what, pattern] : {std::pair{"kick", groove.kick},
                                        {"snare", groove.snare},
                                        {"hats", groove.hats},
                                        {"fill", groove.fill}}) {
      if (std::string error = checkPattern(what, pattern, kDrumSteps); !error.empty()) return where + error;
    }
    std::vector<std::string> melody = wordsOf(part.melody);
    std::size_t eighths = part.chords.size() * kStepsPerBar / kStepsPerEighth;
    if (part.chords.empty()) return where + "it has no chords";
    if (melody.size() != eighths)
      return where + "the melody has " + std::to_string(melody.size()) + " eighths for " +
             std::to_string(part.chords.size()) + " bars, which need " + std::to_string(eighths);
    double start = score.steps;
    for (std::size_t i = 0; i < part.chords.size(); ++i) {
      std::optional<Chord> chord = parseChord(part.chords[i]);
      if (!chord) return where + "\"" + part.chords[i] + "\" is not a chord";
      bar(*chord, groove, start + i * kStepsPerBar, i + 1 == part.chords.size());
    }
    // The melody is read as one row, so a note may be held across bar lines within the section.
    for (const Run& run : runsOf(melody, kStepsPerEighth, start)) {
      std::optional<int> note = parseNote(run.token);
      if (!note) return where + "\"" + run.token + "\" is not a note";
      add(Role::kLead, run.start, run.length, *note, 1.0f, song.lead);
    }
    // A form "ABA" of 8-bar sections starts them at 0, 128 and 256 and ends with 384 steps.
    score.steps += static_cast<int>(part.chords.size()) * kStepsPerBar;
    return "";
  }

  Score run() {
    score.error = checkPattern("bass", song.bassPattern, kBassSteps);
    if (score.error.empty()) score.error = checkPattern("comp", song.compPattern, kCompSteps);
    if (!score.error.empty()) return score;
    if (song.form.empty()) score.error = "the song has no form";
    for (char letter : song.form) {
      auto found = song.sections.find(letter);
      if (found == song.sections.end()) {
        score.error = std::string("the form names section ") + letter + ", which the song does not have";
      } else {
        score.error = section(letter, found->second);
      }
      if (!score.error.empty()) break;
    }
    // A failed song hands back no events, so half of one cannot be played.
    if (!score.error.empty()) score.events.clear();
    return score;
  }
};

struct Mix {
  float gain;
  float pan;  // -1 left, 1 right
};

Mix mixFor(const NoteEvent& event) {
  switch (event.role) {
    case Role::kLead:
      return {0.42f, 0.0f};
    case Role::kComp:
      return {0.16f, -0.3f};
    case Role::kBass:
      return {0.42f, 0.0f};
    case Role::kDrums:
      break;
  }
  switch (event.drum) {
    case Drum::kKick:
      return {0.55f, 0.0f};
    case Drum::kSnare:
      return {0.3f, 0.05f};
    case Drum::kClap:
      return {0.3f, -0.05f};
    case Drum::kTom:
      return {0.35f, -0.2f};
    default:
      return {0.16f, 0.35f};
  }
}

// Adds `sound` at `start`, wrapping round the end of the loop.
void fold(Stereo& loop, const Samples& sound, std::size_t start, Mix mix) {
  std::size_t length = loop.left.size();
  // Equal-power panning: the squares of the two gains add up to the gain squared, so a sound keeps
  // its loudness wherever it sits. Pan 0 gives factors of 0.71 on both sides, -0.3 gives 0.85 left
  // and 0.52 right.
  auto left = static_cast<float>(mix.gain * std::cos((mix.pan + 1.0) * kPi / 4.0));
  auto right = static_cast<float>(mix.gain * std::sin((mix.pan + 1.0) * kPi / 4.0));
  for (std::size_t i = 0; i < sound.size(); ++i) {
    // A sound longer than the loop wraps more than once. `length` must not be 0, which perform()
    // sees to.
    std::size_t at = (start + i) % length;
    loop.left[at] += left * sound[i];
    loop.right[at] += right * sound[i];
  }
}

// Three fading repeats of the melody, a dotted eighth apart, alternating sides.
void echo(Stereo& loop, const Samples& lead, std::size_t delay) {
  float level = 0.32f;
  for (int repeat = 1; repeat <= 3; ++repeat, level *= 0.5f)
    fold(loop, lead, (delay * repeat) % loop.left.size(), {level, repeat % 2 ? -0.6f : 0.6f});
}

// Surf: low rumbling noise swelling a whole number of times per loop, its
// last second cross-faded into the first so the seam cannot be heard.
void waves(Stereo& loop) {
  std::size_t length = loop.left.size();
  std::size_t overlap = std::min(samplesFor(1.0), length / 2);
  Noise noise(2024);
  Filter body(FilterMode::kLowPass, 500.0, 0.6);
  // A whole number of swells brings the cosine back to its start at the seam: a 60 s loop gives 60
  // / 7 = 8.57, rounded to 9.
  double swells = std::max(1.0, std::round(secondsAt(length) / 7.0));
  // The extra `overlap` samples wrap onto the start when folded, beneath the fade-in.
  Samples surf(length + overlap);
  for (std::size_t i = 0; i < surf.size(); ++i) {
    double swell = 0.5 - 0.5 * std::cos(2.0 * kPi * swells * i / length);
    body.setCutoff(250.0 + 900.0 * swell);
    // Square roots keep the power steady, as the two stretches of noise are unrelated: halfway
    // through both are 0.71, and 0.5 + 0.5 = 1.
    float fadeIn = i < overlap ? static_cast<float>(std::sqrt(double(i) / overlap)) : 1.0f;
    float fadeOut =
        i >= length ? static_cast<float>(std::sqrt(double(length + overlap - i) / overlap)) : 1.0f;
    surf[i] = static_cast<float>(0.2 + 0.8 * swell) * fadeIn * fadeOut * body.process(noise.next());
  }
  fold(loop, surf, 0, {0.35f, 0.0f});
}

// The band in a room. The reverb runs once round the loop before it is heard,
// so the echoes of the last bars ring on into the first.
void reverberate(Stereo& loop, float room) {
  if (room <= 0.0f) return;
  Reverb left(0.6, 0.3, 0), right(0.6, 0.3, 23);
  // This pass just fills the reverbs with the loop's end; its output is dropped and the loop must
  // stay unchanged.
  for (std::size_t i = 0; i < loop.left.size(); ++i) {
    left.process(loop.left[i]);
    right.process(loop.right[i]);
  }
  for (std::size_t i = 0; i < loop.left.size(); ++i) {
    loop.left[i] += room * left.process(loop.left[i]);
    loop.right[i] += room * right.process(loop.right[i]);
  }
}

}  // namespace

std::optional<int> parseNote(const std::string& name) {
  static const std::string letters = "CDEFGAB";
  static const int semitones[] = {0, 2, 4, 5, 7, 9, 11};
  if (name.size() < 2) return std::nullopt;
  std::size_t letter = letters.find(name[0]);
  if (letter == std::string::npos) return std::nullopt;
  int note = semitones[letter];
  std::size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') note += name[at++] == '#' ? 1 : -1;
  if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return std::nullopt;
  // C4 gives 0 + 12 * 5 = 60 and Bb3 gives 10 + 12 * 4 = 58.
  return note + 12 * (name[at] - '0' + 1);
}

std::optional<Chord> parseChord(const std::string& symbol) {
  static const std::map<std::string, std::vector<int>> qualities = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}}, {"sus4", {0, 5, 7}},  {"add9", {0, 4, 7, 14}}};
  std::size_t rootLength = symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1;
  // The octave 4 just completes a name parseNote() accepts, and % 12 drops it again: F#m7 splits
  // into F# and m7, and 66 % 12 = 6.
  std::optional<int> root = parseNote(symbol.substr(0, rootLength) + "4");
  // min() keeps substr() from throwing on an empty symbol, which then fails for want of a root.
  auto quality = qualities.find(symbol.substr(std::min(rootLength, symbol.size())));
  if (!root || quality == qualities.end()) return std::nullopt;
  return Chord{*root % 12, quality->second};
}

Score arrange(const Song& song) {
  return Arranger{song, {}}.run();
}

Stereo perform(const Score& score, const Song& song) {
  // Four steps to a beat: at 120 bpm a step lasts 0.125 s and a bar 2 s.
  double samplesPerStep = kSampleRate * 60.0 / song.bpm / 4.0;
  auto length = static_cast<std::size_t>(std::lround(score.steps * samplesPerStep));
  Stereo loop{Samples(length), Samples(length)};
  if (length == 0) return loop;
  Samples lead(length);
  // Grooves repeat the same hits and bass notes; each distinct sound is made once.
  std::map<std::tuple<Role, Instrument, Drum, double, double, float>, Samples> made;
  for (std::size_t i = 0; i < score.events.size(); ++i) {
    const NoteEvent& event = score.events[i];
    // The key holds all that shapes the sound but the noise seed, so equal hits share the noise of
    // the first one.
    auto key = std::tuple{event.role, event.instrument, event.drum, event.note, event.length, event.velocity};
    auto found = made.find(key);
    if (found == made.end()) {
      Samples sound = event.role == Role::kDrums
                          ? hitDrum(event.drum, event.velocity, static_cast<std::uint32_t>(i + 1))
                          : playNote(event.instrument, event.note,
                                     event.length * samplesPerStep / kSampleRate, event.velocity);
      found = made.emplace(key, std::move(sound)).first;
    }
    // Rounding from the step itself keeps errors from adding up over the song.
    auto start = static_cast<std::size_t>(std::lround(event.step * samplesPerStep)) % length;
    Mix mix = mixFor(event);
    fold(loop, found->second, start, mix);
    if (event.role == Role::kLead) {
      for (std::size_t j = 0; j < found->second.size(); ++j)
        lead[(start + j) % length] += mix.gain * found->second[j];
    }
  }
  echo(loop, lead, static_cast<std::size_t>(std::lround(3 * samplesPerStep)));
  // The surf comes after the echo and before the reverb, so it gets the room too. Levelling must
  // be last, as the steps before it add sound.
  if (song.waves) waves(loop);
  reverberate(loop, song.room);
  normalize(loop, kMasterPeak);
  return loop;
}

}  // namespace soundgen
