#pragma once

#include <string>

#include "game/source/game_scene.h"

namespace game::source {

// Stands in for a scene not built yet: a plain screen with the scene's name,
// so that every route can be followed end to end.
class Placeholder : public GameScene {
 public:
  // `key` is the page key: "home" for "source.home".
  explicit Placeholder(std::string key) : GameScene(std::move(key)) {}

 private:
  void onCreate(const nlohmann::json& params) override;
};

}  // namespace game::source
