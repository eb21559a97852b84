#include "game/libs/tutorial.h"

#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "game/libs/user.h"

namespace game::tutorial {

std::shared_ptr<engine::Group> createTutorial() {
  auto overlay = std::make_shared<engine::Group>();
  if (dev::skipTutorial) {
    db::resetTutorial();
    db::setTutorial(1);
    user::loadUdb();
  }
  return overlay;
}

}  // namespace game::tutorial
