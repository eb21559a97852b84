#pragma once

// Key events: the back key (Android's back; Escape on a computer) and the
// volume keys, which pass through to the system.
//
//   runtime.setKeyHandler([&](const engine::KeyEvent& e) {
//     if (e.name == "back" && e.phase == engine::KeyPhase::Down) { showGameExit(); return true; }
//     return false;
//   });

#include <functional>
#include <string>

namespace engine {

enum class KeyPhase { Down, Up };

struct KeyEvent {
  std::string name{};  // "back", "volumeUp", "volumeDown"
  KeyPhase phase = KeyPhase::Down;
};

// Returns true when the key was handled.
using KeyHandler = std::function<bool(const KeyEvent&)>;

}  // namespace engine
