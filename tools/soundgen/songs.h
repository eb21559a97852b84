#pragma once

#include <string>
#include <vector>

#include "sequencer.h"

namespace soundgen {

// One loop per scene, under the key the game plays it by (music/KEY.mp3).
struct Track {
  std::string key;
  Song song;
};

const std::vector<Track>& musicTracks();

}  // namespace soundgen
