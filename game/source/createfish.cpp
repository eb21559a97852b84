/*
 * Shows one fish, chosen by dev::createFishID, that can be dragged, zoomed and turned. onCreate
 * loads the species table, looks the id up and builds the figure before the buttons that act on
 * it; with an unknown id it stops at the background and the id text, which is why the handlers
 * check figure_ first. Zooming and turning add to target values and start tweens towards them,
 * while dragging moves the group directly.
 */
#include "game/source/createfish.h"

#include <algorithm>
#include <cstdio>

#include "engine/runtime/runtime.h"
#include "game/libs/data.h"
#include "game/libs/dev.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/utils.h"

namespace game::source {

namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};

std::shared_ptr<engine::Text> blackText(engine::Group& parent, const std::string& text, const std::string& font,
                                        float size, float x, float y, float anchorX) {
  auto t = engine::newText({.x = x, .y = y, .anchorX = anchorX, .anchorY = 0, .parent = &parent},
                           {.text = text, .font = font, .size = size});
  t->fill = kBlack;
  return t;
}

void logSpecies(const data::Row& fish) {
  std::string line = "createfish: " + fish.text("id") + " " + fish.text("name_en");
  for (const char* column : {"scale", "mouth_x", "mouth_y", "head_width", "other_width", "length", "weight"})
  {
    // The longest column with its space and equals sign takes 13 characters and %g at most 13
    // more, so 32 is enough. An absent number prints as 0.
    char value[32];
    std::snprintf(value, sizeof value, " %s=%g", column, fish.number(column).value_or(0));
    line += value;
  }
  utils::log(line);
}

}  // namespace

void CreateFish::onCreate(const nlohmann::json&) {
  data::Fishes = data::loadFishAll();
  const std::filesystem::path resources = App->device().resourceFolder();
  auto background = engine::newImageIn({.x = Screen.CENTER_X, .y = Screen.CENTER_Y, .width = 1080, .height = 1280,
                                        .parent = &view()},
                                       resources, "materials/area/AR0001/background.jpg");
  background->isHitTestable = true;
  background->onTouch = [this](const engine::TouchEvent& e) { return onBackground(e); };

  const data::Row* fish = dev::createFishID.empty() ? nullptr : data::getFish(dev::createFishID);
  blackText(view(), dev::createFishID, FontNum, 30, Screen.LEFT + 10, Screen.TOP + 10, 0);
  if (!fish) {
    utils::log("createfish: no species \"" + dev::createFishID + "\"");
    return;
  }
  logSpecies(*fish);
  blackText(view(), fish->text("name_jp"), Font, 80, Screen.CENTER_X, Screen.TOP + 60, 0.5f);
  blackText(view(), fish->text("name_en"), Font, 40, Screen.CENTER_X, Screen.TOP + 150, 0.5f);

  figure_ = std::make_unique<FishFigure>(view(), *fish, resources);
  // As a child of the figure's group the strip follows the fish; anchorX 0 puts its left edge half
  // a head's width left of the group's origin.
  engine::newImage({.x = -figure_->layout().headWidth / 2, .y = -250, .width = 720, .height = 90, .anchorX = 0,
                    .parent = &figure_->group()},
                   "images/etc/major.png");
  figure_->group().x = Screen.CENTER_X;
  figure_->group().y = Screen.CENTER_Y;
  figure_->centreOnParts();
  figure_->startSwimming();
  buildButtons();
}

void CreateFish::buildButtons() {
  const char* names[] = {"left", "zoomout", "zoomreset", "zoomin", "right"};
  for (int i = 0; i < 5; ++i) {
    const std::string name = names[i];
    auto button = engine::newImage({.x = Screen.CENTER_X + 140.0f * (i - 2), .y = Screen.BOTTOM - 60, .width = 137,
                                    .height = 48, .id = name, .parent = &view()},
                                   "images/etc/" + name + ".png");
    if (name == "zoomin" || name == "zoomout") {
      const float by = name == "zoomin" ? 0.1f : -0.1f;
      // Held down, the button zooms on until the finger lifts or slides off.
      button->onTouch = share::buttonListener(
          [](engine::Node&) {},
          {.look = [this, by](const std::shared_ptr<engine::Node>& held, share::Press press) {
            utils::buttonActive(held, press == share::Press::Down);
            zoomWhileHeld(press == share::Press::Down, by);
          }});
      continue;
    }
    button->onTouch = share::buttonListener([this](engine::Node& pressed) {
      if (pressed.id == "left") turn(-45);
      if (pressed.id == "right") turn(45);
      if (pressed.id == "zoomreset") zoomReset();
    });
  }
}

void CreateFish::zoomWhileHeld(bool held, float by) {
  // Cancelling first keeps a second press from leaving an earlier timer running with no handle to
  // stop it. On release nothing new is started and the handle is emptied.
  App->timers().cancel(zoomTimer_);
  zoomTimer_ = held ? startTimer(
                          100, [this, by](const engine::TimerEvent&) { zoomStep(by); }, 0)
                    : engine::TimerHandle{};
}

void CreateFish::zoomStep(float by) {
  if (!figure_) return;
  // Below 0.1 the fish would shrink through zero and come out mirrored.
  targetScale_ = std::max(kMinScale, targetScale_ + by);
  // The 50 ms tween is shorter than the 100 ms timer interval, so a held button zooms in separate
  // steps. The scale has a floor but no ceiling.
  App->tweens().to(figure_->node(), {.time = 50, .xScale = targetScale_, .yScale = targetScale_});
}

void CreateFish::turn(float degrees) {
  if (!figure_) return;
  // Two quick left turns from 0 lead to -90 even if the first is still under way.
  targetRotation_ += degrees;
  App->tweens().to(figure_->node(), {.time = 150, .easing = engine::Easing::InOutQuad, .rotation = targetRotation_});
}

void CreateFish::zoomReset() {
  if (!figure_) return;
  targetScale_ = 1;
  targetRotation_ = 0;
  // The angle snaps to 0 instead of unwinding whole turns: eight right turns leave a target of
  // 360. Place and scale glide back.
  figure_->group().rotation = 0;
  App->tweens().to(figure_->node(), {.time = 350, .x = Screen.CENTER_X, .y = Screen.CENTER_Y, .xScale = 1,
                                     .yScale = 1, .rotation = 0});
}

bool CreateFish::onBackground(const engine::TouchEvent& event) {
  if (!figure_) return true;
  if (event.phase == engine::TouchPhase::Began) {
    // Focus keeps the touch coming here even when the finger passes over a button; the last branch
    // gives it up.
    App->touch().setFocus(event.target, event.id);
  } else if (event.phase == engine::TouchPhase::Moved) {
    figure_->group().x += event.x - dragFrom_.x;
    figure_->group().y += event.y - dragFrom_.y;
  } else {
    App->touch().setFocus(nullptr, event.id);
  }
  // Updated after the move is applied, so each move adds just the latest step: going from 300 to
  // 310 to 325 shifts the fish by 10, then 15. Began sets it too, so the fish does not jump to the
  // finger.
  dragFrom_ = {event.x, event.y};
  return true;
}

}  // namespace game::source
