#pragma once

#include <memory>
#include <string>

#include "engine/display/image.h"
#include "engine/display/text.h"
#include "game/source/fish_figure.h"
#include "game/source/game_scene.h"

namespace game::source {

// The artists' look at one fish (dev createFishID): assembled from its parts
// out of the game's own resource folder, zoomed, turned and dragged.
class CreateFish : public GameScene {
 public:
  static constexpr float kMinScale = 0.1f;

  CreateFish() : GameScene("createfish") {}

  // The fish's group, or nullptr when the id names no species.
  engine::Group* fish() const { return figure_ ? &figure_->group() : nullptr; }
  FishFigure* figure() const { return figure_.get(); }
  // One zoom step of a held button: +0.1 or -0.1, never below kMinScale.
  void zoomStep(float by);
  void turn(float degrees);
  void zoomReset();

 private:
  void onCreate(const nlohmann::json& params) override;
  void buildButtons();
  bool onBackground(const engine::TouchEvent& event);
  void zoomWhileHeld(bool held, float by);

  std::unique_ptr<FishFigure> figure_;
  // Where the running tweens are heading, so that quick presses add up.
  float targetScale_ = 1, targetRotation_ = 0;
  engine::Point dragFrom_{};
  engine::TimerHandle zoomTimer_{};
};

}  // namespace game::source
