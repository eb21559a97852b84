#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/motion/timer.h"
#include "game/libs/data.h"
#include "game/source/fish_parts.h"

namespace game::source {

// A fish drawn from its picture parts: a black silhouette 7 px right and down,
// the coloured fish on top, the head at the origin. It swims (wiggles from head
// to tail and opens its mouth) while swimming() is on.
//
//   fish_ = std::make_unique<FishFigure>(*fishView_, *species, utils::dataFilepath());
//   fish_->group().x = cx;
//   fish_->startSwimming();
class FishFigure {
 public:
  // `folder` holds "materials/fish/<id>/"; a missing part draws nothing.
  FishFigure(engine::Group& parent, const data::Row& species, const std::filesystem::path& folder);
  ~FishFigure();
  FishFigure(const FishFigure&) = delete;
  FishFigure& operator=(const FishFigure&) = delete;

  engine::Group& group() { return *group_; }
  const std::shared_ptr<engine::Group>& node() const { return group_; }
  const game::play::FishLayout& layout() const { return layout_; }

  // Moves the group so that its parts are centred on its position.
  void centreOnParts();

  void startSwimming();
  void stopSwimming();
  bool swimming() const { return static_cast<bool>(swimTimer_); }
  bool wiggling() const { return wiggleStep_ >= 0; }
  // One 30 ms step of a wiggle (0 to 21): the part's tween to its pass's pose.
  void wiggleStep(int step);
  void turnMouth(float rotation);

  static constexpr float kSilhouetteOffset = 7;

 private:
  struct Part {
    std::shared_ptr<engine::Image> colour, silhouette;
  };
  void tweenPart(const Part& part, const game::play::Pose& pose);

  std::shared_ptr<engine::Group> group_, silhouettes_, colours_;
  game::play::FishLayout layout_;
  Part mouth_;
  std::array<Part, 11> segments_;  // 0 the head, then the body
  engine::TimerHandle swimTimer_{}, wiggleTimer_{};
  int wiggleStep_ = -1;
};

}  // namespace game::source
