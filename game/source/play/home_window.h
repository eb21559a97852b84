#pragma once

#include <functional>
#include <memory>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "game/libs/utils.h"
#include "game/source/play/state.h"

namespace game::source::play {

// The go-home window over its dim layer: title, question, yes and close
// buttons. The forced form (the trip's limit) has no close button, so the
// only way on is home. Yes acts once: it ends the trip and leaves the scene.
//
//   dim
//   window: frame, title, body, yes button, close button
class HomeWindow {
 public:
  // `closed`: the player closed the window and fishes on.
  HomeWindow(engine::Group& parent, game::play::PlayState& state, std::function<void()> closed);

  void show(bool forced);

 private:
  void build(engine::Group& parent);
  void hide();
  void goHome();

  game::play::PlayState& state_;
  std::function<void()> closed_;
  bool goneHome_ = false;
  std::shared_ptr<engine::Rect> dim_;
  std::shared_ptr<engine::Group> window_;
  std::shared_ptr<engine::Image> close_;
  utils::ShadowLabel body_;
};

}  // namespace game::source::play
