/*
 * Wraps the hooks of a screen in fixed steps: create notes the outgoing scene and starts the
 * lifetime, didShow removes that scene, and willHide ends the lifetime before cancelling tweens
 * and timers.
 */
#include "game/source/game_scene.h"

#include "engine/core/outside_text.h"
#include "engine/runtime/runtime.h"
#include "game/libs/utils.h"

namespace game::source {

GameScene::GameScene(std::string page) : page_(std::move(page)) {}

void GameScene::create(const nlohmann::json& params) {
  Page = page_;
  previous_ = App->scenes().current();
  lifetime_ = std::make_shared<bool>(true);
  onCreate(params);
}

void GameScene::didShow(const nlohmann::json& params) {
  // A scene that follows one of its own name skips this, as the name would now mean itself.
  if (!previous_.empty() && previous_ != name()) App->removeScene(previous_);
  onDidShow(params);
}

// The sweep runs before the next scene is built, so nothing that scene
// registers in create is cancelled.
void GameScene::willHide() {
  // Ended first, so callbacks wrapped by guard() are already dead while onWillHide runs.
  lifetime_.reset();
  onWillHide();
  utils::transitionCancelArray();
  utils::timerCancelArray();
}

engine::TimerHandle GameScene::startTimer(double delay, engine::TimerCallback callback, int iterations) {
  return App->timers().start(view(), delay, std::move(callback), iterations);
}

void logUnusableParam(const char* name, const nlohmann::json& value) {
  utils::log(Page + ": page parameter " + name + " " + engine::excerpt(value.dump()) + " is not usable; left out");
}

}  // namespace game::source
