#pragma once

#include <string>

#include "engine/runtime/runtime.h"

namespace game {

// Start-up: loads the shared modules, fills the globals, registers the scenes
// and enters the first one.
void startUp(engine::Runtime& runtime);

// The scene the game starts in, as the developer switches choose it.
std::string firstScene();

}  // namespace game
