#pragma once

#include "engine/runtime/runtime.h"

namespace game {

// Start-up: loads the shared modules, fills the globals, registers the scenes
// and enters the first one.
void startUp(engine::Runtime& runtime);

}  // namespace game
