#include "game/source/placeholder.h"

#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/runtime/runtime.h"
#include "game/libs/globals.h"
#include "game/libs/utils.h"

namespace game::source {

void Placeholder::create(const nlohmann::json& params) {
  Page = key_;
  previous_ = App->scenes().current();
  auto background = engine::newRect(&view(), Screen.CENTER_X, Screen.CENTER_Y, Screen.WIDTH, Screen.HEIGHT);
  background->setFillColor(255, 255, 255);
  auto name = engine::newText(&view(), {.text = "source." + key_, .font = Font, .size = 40});
  name->x = Screen.CENTER_X;
  name->y = Screen.CENTER_Y;
  name->setFillColor(40, 40, 40);
  if (!params.empty()) {
    auto shown =
        engine::newText(&view(), {.text = params.dump(), .font = Font, .size = 24, .wrapWidth = 600});
    shown->x = Screen.CENTER_X;
    shown->y = Screen.CENTER_Y + 80;
    shown->setFillColor(110, 110, 110);
  }
}

void Placeholder::didShow(const nlohmann::json&) {
  if (!previous_.empty() && previous_ != "source." + key_) App->removeScene(previous_);
}

void Placeholder::willHide() {
  utils::transitionCancelArray();
  utils::timerCancelArray();
}

}  // namespace game::source
