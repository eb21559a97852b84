#pragma once

#include <memory>

#include "engine/display/node.h"

// The tutorial overlay that home and the fishing scene build once each.
//
// For now the overlay is empty: the steps are still to come. With the
// developer switch skipTutorial on, building it marks the tutorial done (and
// clears its step records), so the scenes' gates read it as finished.
namespace game::tutorial {

// The overlay's group; the caller inserts it where its layer order wants it.
std::shared_ptr<engine::Group> createTutorial();

}  // namespace game::tutorial
