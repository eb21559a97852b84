#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/node.h"
#include "engine/motion/timer.h"
#include "engine/motion/tween.h"
#include "game/source/play/state.h"

namespace game::source::play {

// The fishing scene's timers and tweens under their keys in TimerArr and
// TranArr, shared by its parts. A key started again cancels what it held; a
// callback does nothing once the player chose to go home. The timers belong
// to the scene's view and end with it.
class Keyed {
 public:
  Keyed(engine::Group& view, const game::play::PlayState& state) : view_(view), state_(state) {}

  void runTimer(const std::string& key, double delay, std::function<void(const engine::TimerEvent&)> fire,
                int iterations = 1);
  void cancelTimer(const std::string& key);
  void tween(const std::string& key, const std::shared_ptr<engine::Node>& node, engine::TweenOptions options);
  void cancelTween(const std::string& key);

 private:
  engine::Group& view_;
  const game::play::PlayState& state_;
};

}  // namespace game::source::play
