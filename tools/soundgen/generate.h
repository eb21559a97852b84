#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "effects.h"
#include "songs.h"

namespace soundgen {

struct Folders {
  std::filesystem::path resources;  // the game's: sounds/ogg, sounds/caf and music/ go below it
  std::filesystem::path work;       // our WAVs, kept for inspection
};

struct Outcome {
  std::string log;    // one line describing what was made
  std::string error;  // empty on success
};

// sounds/ogg/NAME.ogg and sounds/caf/NAME.caf.
Outcome makeEffect(const Effect& effect, const Folders& folders);
// music/KEY.mp3.
Outcome makeTrack(const Track& track, const Folders& folders);
// Every effect and every track, `workers` at a time, in catalogue order.
std::vector<Outcome> makeAll(const Folders& folders, unsigned workers);

}  // namespace soundgen
