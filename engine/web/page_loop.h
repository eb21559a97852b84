#pragma once

#include "engine/runtime/options.h"
#include "engine/runtime/runtime.h"

namespace engine::web {

// The game in a page: the canvas fills the page at the device's pixel ratio
// and the frame loop is the browser's frame callback. The game boots once the
// lasting folder is loaded (and, for a Japanese player, the Japanese font has
// arrived). Does not return: the page runs until it is closed.
void runPage(const Options& options, const BootFn& boot);

}  // namespace engine::web
