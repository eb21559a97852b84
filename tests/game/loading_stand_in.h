#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/libs/globals.h"

namespace game {

// Stands in for the loading screen: keeps what a scene asked of it and counts
// the times it was opened, and removes the scene it came from as the real one
// does.
struct LoadingStandIn : engine::Scene {
  static inline nlohmann::json given;
  static inline int opened = 0;
  std::string previous;
  void create(const nlohmann::json& params) override {
    given = params;
    ++opened;
    previous = App->scenes().current();
  }
  void didShow(const nlohmann::json&) override {
    if (!previous.empty()) App->removeScene(previous);
  }
};

}  // namespace game
