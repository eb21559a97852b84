/*
 * Wraps the engine's timers and tweens so that at most one runs per key through this class, and so
 * that their callbacks check state_.leaving at the moment they fire.
 */
#include "game/source/play/keyed.h"

#include "engine/runtime/runtime.h"
#include "game/libs/globals.h"
#include "game/libs/utils.h"

namespace game::source::play {

void Keyed::runTimer(const std::string& key, double delay,
                     std::function<void(const engine::TimerEvent&)> fire, int iterations) {
  cancelTimer(key);
  TimerArr[key] = App->timers().start(
      view_, delay,
      [this, fire = std::move(fire)](const engine::TimerEvent& event) {
        // Tested at firing, not at the start, so timers already running fall silent too.
        if (!state_.leaving) fire(event);
      },
      iterations);
}

void Keyed::cancelTimer(const std::string& key) {
  auto found = TimerArr.find(key);
  if (found == TimerArr.end()) return;
  utils::timerCancel(found->second);
  TimerArr.erase(found);
}

void Keyed::tween(const std::string& key, const std::shared_ptr<engine::Node>& node,
                  engine::TweenOptions options) {
  cancelTween(key);
  // An empty onComplete stays empty, since the wrapper would otherwise call an empty function.
  if (options.onComplete) {
    options.onComplete = [this, then = std::move(options.onComplete)] {
      if (!state_.leaving) then();
    };
  }
  TranArr[key] = App->tweens().to(node, std::move(options));
}

void Keyed::cancelTween(const std::string& key) {
  auto found = TranArr.find(key);
  if (found == TranArr.end()) return;
  utils::transitionCancel(found->second);
  TranArr.erase(found);
}

}  // namespace game::source::play
