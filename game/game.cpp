#include "game/game.h"

namespace game {

void startUp(engine::Runtime&) {}

}  // namespace game
