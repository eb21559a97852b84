#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/image.h"
#include "game/source/play/keyed.h"
#include "game/source/play/scenery.h"
#include "game/source/play/state.h"

namespace game::source::play {

// The sea and the sky of one visit: the weather drawn at the start, the sky
// and the sea of the area (greyed under clouds), the swelling wave strips,
// the shimmer of a landing, the fish's shadow in the water and the miracle
// flights across the sky. The whole view bobs gently while the player fishes.
//
//   backdrop "backdrop" (bobs; rises out of the water for a landing)
//   ├── sky
//   ├── sea "sea" (zooms about the horizon): sea floor, wave strips
//   │   "wave1".."wave5" with their mirrors "wave1_mirror".., shimmer
//   │   "shimmer1", "shimmer2"
//   ├── miracle flight (while one crosses)
//   └── fish shadow
class SeaAndSky {
 public:
  SeaAndSky(engine::Group& parent, game::play::PlayState& state, Keyed& keyed);

  const game::play::Weather& weather() const { return weather_; }
  engine::Group& backdrop() { return *backdrop_; }
  const std::shared_ptr<engine::Image>& fishShadow() const { return fishShadow_; }

  // The landing: the view rises out of the water with the shimmer playing
  // and the sea grown about the horizon; then it comes back down.
  void leaveWater();
  void backToWater();
  // The success screen is in: the shimmer stops and is reset.
  void stopShimmer();
  // Fishing again: the view bobs.
  void startBobbing();
  // From the nibble on, the fish's pictures are decoded while the player
  // sets the hook, so that building the fish then and landing it cost no decode.
  void holdFishPictures(const std::string& fishId);
  // One miracle draw while the line flies; a flight is not cut short by the
  // end of the cast.
  void drawMiracle();

 private:
  void build(engine::Group& parent);
  void startWaves();
  void swell(std::size_t pair);
  void startShimmer();
  void fadeShimmer();
  void zoomSea(float scale);

  game::play::PlayState& state_;
  Keyed& keyed_;
  game::play::Weather weather_;
  std::shared_ptr<engine::Group> backdrop_, sea_;
  std::array<std::pair<std::shared_ptr<engine::Image>, std::shared_ptr<engine::Image>>, 5>
      waves_;  // strip, mirror
  std::array<std::shared_ptr<engine::Image>, 2> shimmer_;
  game::play::Fades lastFades_;
  std::shared_ptr<engine::Image> fishShadow_;
  std::weak_ptr<engine::Image> miracle_;
  std::vector<std::shared_ptr<const engine::Picture>> fishAhead_;
};

}  // namespace game::source::play
