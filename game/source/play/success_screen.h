#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "game/libs/utils.h"
#include "game/source/play/result.h"
#include "game/source/play/state.h"

namespace game::source::play {

// What the success sequence asks of the fishing scene.
struct SuccessHost {
  std::function<bool()> tutorialDone;
  std::function<void()> leaveWater;   // the sea view rises, the rod flies off, the shadow goes
  std::function<void()> backToWater;  // the sea view comes back down (2000 ms)
  std::function<void()> resetCast;    // the next button's reset, with the footer back
  std::function<void()> backToIdle;   // once the screen has gone: hint 90, the throw button
  std::function<void(int step)> markTutorial;
  std::function<void(engine::Group& picture, const std::string& fishId)> drawFish;  // the fish from its parts
  std::function<bool()> bigBannerHidden;  // the debug toggle
  std::function<void()> fishShown;        // the screen is in: the fish starts to wiggle
};

// The landed fish rising out of the water, the success screen with its next
// button, and the big-catch banner. Built hidden into the given layer.
class SuccessScreen {
 public:
  static constexpr double kMoveUpMs = 4000;
  static constexpr double kScreenMs = 6000;  // the sea view is back
  static constexpr double kBadgeMs = 6600;
  static constexpr double kArrivalMs = 7500;

  // The fish's silhouette rises inside `water`, the sea view that moves up.
  SuccessScreen(engine::Group& layer, engine::Group& water, game::play::PlayState& state, SuccessHost host);

  // Starts the sequence for a fish that landCatch has recorded.
  void show(const game::play::LandedFish& fish, const game::play::Landing& landing);
  // The reset's part: the banner's timer and tween end and it is hidden.
  void hideBanner();
  bool bannerShowing() const;
  bool screenShowing() const;

 private:
  void build();
  void fill(const game::play::LandedFish& fish, const game::play::Landing& landing);
  void swimUp(const game::play::LandedFish& fish);
  void moveUpScreen();
  void showScreen();
  void popBadge();
  void arrive();
  void next();
  void after(const std::string& key, double delay, std::function<void()> fire);

  engine::Group& layer_;
  engine::Group& water_;
  game::play::PlayState& state_;
  SuccessHost host_;
  game::play::LandedFish fish_;
  game::play::Landing landing_;
  std::shared_ptr<engine::Image> silhouette_;
  std::shared_ptr<engine::Rect> white_;
  std::shared_ptr<engine::Group> fishView_;
  std::shared_ptr<engine::Group> screen_;
  std::shared_ptr<engine::Image> badge_;
  std::shared_ptr<engine::Image> banner_;
  utils::ShadowLabel name_, secondName_, length_, weight_, health_, size_, time_, timeUnit_, timeTitle_,
      repeat_, repeatUnit_, score_;
};

// The snapped or got-away message: a picture and a line of text that fade in
// at the centre and go 2000 ms after they are in.
class LossMessage {
 public:
  static constexpr double kFadeInMs = 1000;
  static constexpr double kShownMs = 2000;

  explicit LossMessage(engine::Group& layer);
  void show(bool snapped);
  bool showing() const { return group_->isVisible; }

 private:
  std::shared_ptr<engine::Group> group_;
  std::shared_ptr<engine::Image> snapped_;
  std::shared_ptr<engine::Image> gotAway_;
  utils::ShadowLabel snappedText_, gotAwayText_;
};

}  // namespace game::source::play
