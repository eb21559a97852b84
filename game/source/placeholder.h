#pragma once

#include <string>

#include "engine/scene/scene.h"

namespace game::source {

// Stands in for a scene not built yet: a plain screen with the scene's name,
// so that every route can be followed end to end.
class Placeholder : public engine::Scene {
 public:
  // `key` is the page key: "home" for "source.home".
  explicit Placeholder(std::string key) : key_(std::move(key)) {}

  void create(const nlohmann::json& params) override;
  void didShow(const nlohmann::json& params) override;
  void willHide() override;

 private:
  std::string key_;
  std::string previous_;
};

}  // namespace game::source
