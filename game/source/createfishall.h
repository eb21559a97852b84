#pragma once

#include <array>

#include "engine/display/geometry.h"
#include "game/libs/data.h"
#include "game/source/game_scene.h"

namespace game::source {

// Every species in a scrolling list with its figures and a five-spoke chart
// of its stats, for the designers.
class CreateFishAll : public GameScene {
 public:
  static constexpr float kRowHeight = 150;
  static constexpr float kRadarRadius = 65;

  CreateFishAll() : GameScene("createfishall") {}

  // The chart's points for hit_per, vitality, max_power, swim_speed and
  // responce_speed, on spokes at 0, 72, ... degrees turning downwards.
  static std::array<engine::Point, 5> radarPoints(const data::Row& fish, engine::Point centre);
  // The scale that makes a picture `height` high; 1 for a picture with no height.
  static float scaleToHeight(engine::Point pictureSize, float height);

 private:
  void onCreate(const nlohmann::json& params) override;
  void addRow(engine::Group& list, const data::Row& fish, int row);
  void statRadar(engine::Group& list, const data::Row& fish, engine::Point centre);
  static void labelSpoke(engine::Group& list, engine::Point centre, int spoke);
};

}  // namespace game::source
