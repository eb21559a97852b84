/*
 * Fills the visible area with white and writes the scene's route name in the middle, with the
 * parameters it was opened with as JSON below.
 */
#include "game/source/placeholder.h"

#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "game/libs/globals.h"

namespace game::source {

namespace {

const engine::Placement kName{.x = 360, .y = 640};
const engine::Placement kParams{.x = 360, .y = 720};

}  // namespace

void Placeholder::onCreate(const nlohmann::json& params) {
  auto background = engine::newRect({.x = Screen.CENTER_X,
                                     .y = Screen.CENTER_Y,
                                     .width = Screen.WIDTH,
                                     .height = Screen.HEIGHT,
                                     .parent = &view()});
  background->setFillColor(255, 255, 255);
  // page() gives the key without its prefix, so "home" is shown as "source.home".
  auto name = engine::newText(kName.in(&view()), {.text = "source." + page(), .font = Font, .size = 40});
  name->setFillColor(40, 40, 40);
  // Null parameters count as empty too, so nothing is written for them.
  if (!params.empty()) {
    auto shown = engine::newText(kParams.in(&view()),
                                 {.text = params.dump(), .font = Font, .size = 24, .wrapWidth = 600});
    shown->setFillColor(110, 110, 110);
  }
}

}  // namespace game::source
