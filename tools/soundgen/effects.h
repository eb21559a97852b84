#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct Effect {
  std::string name;  // the game loads sounds/ogg/NAME.ogg or sounds/caf/NAME.caf
  Samples (*make)();
  float peak;  // effects all play at full volume, so loudness is set here
};

// The effects in the order the game loads them at start-up.
const std::vector<Effect>& soundEffects();
// The finished sound: made, levelled to its peak, with click-free edges.
Samples renderEffect(const Effect& effect);

}  // namespace soundgen
