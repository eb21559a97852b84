#pragma once

#include <functional>
#include <memory>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/motion/tween.h"
#include "game/source/play/keyed.h"
#include "game/source/play/state.h"

namespace game::source::play {

// The rod and reel of the equipped tackle, seen from behind the angler, and
// the line from the rod's tip to the float or the hooked fish. The reel's
// handles, lever and short line move one step with every turn of the reel.
//
//   line layer: the fishing line "line"
//   rod view (swings, leans, rests at the rod's rest height)
//   └── rod group (bends under the pull): reel line, rod, tip, reel body,
//       two handles, lever
class Rod {
 public:
  // The line ends at `fishShadow` while a fish is hooked.
  Rod(engine::Group& lineLayer, engine::Group& parent, game::play::PlayState& state, Keyed& keyed,
      std::shared_ptr<engine::Image> fishShadow);

  // The pictures of the equipped rod and reel, at rest.
  void draw();
  // The rod view's one tween (a new one replaces it).
  void swing(engine::TweenOptions options);
  void toRest(double time, std::function<void()> then = nullptr);
  // Straight at rest, at once.
  void reset();
  // One step of the reel's picture and its sound.
  void turnReel();
  // A nibble's dip of the tip; `back` once it stands again.
  void dipTip(double downFor, std::function<void()> back);
  // Bent by the fish's pull over `time`, or straightened.
  void bend(bool bent, double time);
  void redrawLine();
  void hideLine();

 private:
  void drawReelLine();
  float restY() const;

  game::play::PlayState& state_;
  Keyed& keyed_;
  std::shared_ptr<engine::Image> fishShadow_;
  std::shared_ptr<engine::Group> rodView_, rodGroup_;
  std::shared_ptr<engine::Image> rodMain_, rodTip_, reelBody_, handle1Image_, handle2Image_, reelLever_;
  std::shared_ptr<engine::Line> reelLine_, fishingLine_;
  int handle1_ = 1, handle2_ = 13;
  bool handlesForward_ = true;
  int reelSwing_ = 20;
};

}  // namespace game::source::play
