/*
 * Draws the rod and reel as nested groups and moves them with keyed tweens: the outer view carries
 * the swings and the rest position, the inner group and the tip carry the bend, so a swing and a
 * bend add up without overwriting one another. draw() must run before reset(), dipTip(), bend(),
 * turnReel() or redrawLine(), because the pictures they use are created there. The fishing line is
 * made once in a separate layer and does not follow the rod; redrawLine() has to be called again
 * after the tip, the float or the fish has moved.
 */
#include "game/source/play/rod.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/runtime/runtime.h"
#include "game/libs/globals.h"
#include "game/libs/sound.h"
#include "game/source/play/placing.h"

namespace game::source::play {

namespace {

constexpr engine::Color kLineColour{1, 1, 1, 0.2f};
// Height of a handle relative to the reel's centre for steps 1 to 13, read with step - 1. The two
// handles' steps add up to 14, so their offsets are opposite: steps 4 and 10 give -35 and 35.
constexpr std::array<float, 13> kHandleOffset = {-55, -52, -45, -35, -25, -15, 0, 15, 25, 35, 45, 52, 55};
// Lever length and opacity by the first handle's step: lowest, 0.2, at step 7, where both handles
// meet at the centre.
constexpr std::array<float, 13> kLeverScale = {1,    0.9f, 0.8f, 0.7f, 0.6f, 0.4f, 0.2f,
                                               0.4f, 0.6f, 0.7f, 0.8f, 0.9f, 1};

}  // namespace

Rod::Rod(engine::Group& lineLayer, engine::Group& parent, game::play::PlayState& state, Keyed& keyed,
         std::shared_ptr<engine::Image> fishShadow)
    : state_(state), keyed_(keyed), fishShadow_(std::move(fishShadow)) {
  // Both ends start on the same point; the line stays hidden until redrawLine() gives it real
  // ones.
  fishingLine_ = engine::newLine({.id = "line", .parent = &lineLayer},
                                 {{Screen.CENTER_X, Screen.CENTER_Y}, {Screen.CENTER_X, Screen.CENTER_Y}});
  fishingLine_->strokeColor = kLineColour;
  fishingLine_->strokeWidth = 1;
  fishingLine_->isVisible = false;
  rodView_ = engine::newGroup(&parent);
  rodGroup_ = engine::newGroup(rodView_.get());
}

float Rod::restY() const {
  return Screen.CENTER_Y + static_cast<float>(state_.equipment.rodRestHeight);
}

void Rod::draw() {
  rodGroup_->removeAll();
  const auto& gear = state_.equipment;
  const float rest = static_cast<float>(gear.rodRestHeight);
  rodView_->x = Screen.CENTER_X;
  rodView_->y = Screen.CENTER_Y + rest;
  // Inside the rod group, y 0 is the rest height; the pictures stand where
  // they would with the rod's own height of 650 below the centre.
  auto at = [rest](float belowCentre) { return belowCentre - rest; };
  // An empty line that drawReelLine() below replaces. It also lets go of the line of an earlier
  // draw, which removeAll() has already taken out.
  reelLine_ = engine::newLine({.parent = rodGroup_.get()}, {});
  reelLine_->strokeColor = kLineColour;
  reelLine_->strokeWidth = 1;
  reelSwing_ = 20;
  state_.playFlags.isReelLineRight = false;
  // With a rest height of 650, at(500) is -150, which puts the picture 500 below the centre again.
  rodMain_ = place(*rodGroup_, "images/rod/" + gear.rodId + "_main.png", 0, 0, 0, at(500));
  const float mainTop = rodMain_->y - rodMain_->height / 2;
  rodTip_ = place(*rodGroup_, "images/rod/" + gear.rodId + "_tip.png", 0, 0, 0, 0);
  // Anchored at its bottom edge, so a smaller yScale lowers the tip's top and leaves its foot in
  // place. The foot goes one tip height below the rod's top, which brings the two top edges level.
  rodTip_->anchorY = 1;
  rodTip_->y = mainTop + rodTip_->height;
  reelBody_ = place(*rodGroup_, "images/reel/" + gear.reelPictureId + "_body.png", 240, 140, 0, at(550));
  const float handleX = 55 + static_cast<float>(gear.reelOffset);
  // Opposite ends of the step tables, matching the offsets of -55 and +55 given to the two
  // pictures below.
  handle1_ = 1, handle2_ = 13, handlesForward_ = true;
  handle1Image_ =
      place(*rodGroup_, "images/reel/" + gear.reelPictureId + "_handle.png", 29, 22, handleX, at(550 - 55));
  handle2Image_ =
      place(*rodGroup_, "images/reel/" + gear.reelPictureId + "_handle.png", 29, 22, handleX, at(550 + 55));
  handle1Image_->anchorX = handle2Image_->anchorX = 0;
  reelLever_ =
      place(*rodGroup_, "images/reel/" + gear.reelPictureId + "_lever.png", 6, 128, handleX, at(550));
  drawReelLine();
}

void Rod::swing(engine::TweenOptions options) {
  keyed_.tween("rod", rodView_, std::move(options));
}

void Rod::toRest(double time, std::function<void()> then) {
  swing({.time = time,
         .easing = engine::Easing::OutQuad,
         .x = Screen.CENTER_X,
         .y = restY(),
         .xScale = 1.0f,
         .yScale = 1.0f,
         .rotation = 0.0f,
         .alpha = 1.0f,
         .onComplete = std::move(then)});
}

void Rod::reset() {
  // A running swing would go on writing over the values set here, so it is cancelled first.
  keyed_.cancelTween("rod");
  rodView_->x = Screen.CENTER_X;
  rodView_->y = restY();
  rodView_->xScale = rodView_->yScale = 1;
  rodView_->alpha = 1;
  rodView_->rotation = 0;
  rodGroup_->xScale = rodGroup_->yScale = 1;
  rodTip_->yScale = 1;
}

// downFor counts from the start of the dip, so it includes the 60 ms on the way down; `back` runs
// when the 120 ms rise ends. The tip's key is shared with bend().
void Rod::dipTip(double downFor, std::function<void()> back) {
  keyed_.tween("rodTip", rodTip_, {.time = 60, .easing = engine::Easing::OutQuad, .yScale = 0.95f});
  keyed_.runTimer("returnRod", downFor, [this, back = std::move(back)](const engine::TimerEvent&) {
    keyed_.tween("rodTip", rodTip_,
                 {.time = 120, .easing = engine::Easing::OutQuad, .yScale = 1.0f, .onComplete = back});
  });
}

// The tip sits inside the group, so the two scales multiply: at a fish_power of 50 the group goes
// to 0.75 and the tip to 0.6, 0.45 together. Straightening takes a fixed 1000 ms and ignores
// `time`.
void Rod::bend(bool bent, double time) {
  if (bent) {
    keyed_.tween("rodBend", rodGroup_, {.time = time, .yScale = 1 - 0.5f * state_.fish_power / 100});
    keyed_.tween("rodTip", rodTip_, {.time = time, .yScale = 1 - 0.8f * state_.fish_power / 100});
  } else {
    keyed_.tween("rodBend", rodGroup_, {.time = 1000, .easing = engine::Easing::InOutQuad, .yScale = 1.0f});
    keyed_.tween("rodTip", rodTip_, {.time = 1000, .easing = engine::Easing::InOutQuad, .yScale = 1.0f});
  }
}

// The first handle walks from 1 to 13 and back while the second mirrors it. At an end the step is
// clamped and the direction flips, so that turn leaves both in place: 13 and 1 stay, and the next
// turn gives 12 and 2.
void Rod::turnReel() {
  if (handlesForward_) {
    if (++handle1_ > 13) {
      handle1_ = 13;
      handlesForward_ = false;
    }
    handle2_ = std::max(1, handle2_ - 1);
  } else {
    if (--handle1_ < 1) {
      handle1_ = 1;
      handlesForward_ = true;
    }
    handle2_ = std::min(13, handle2_ + 1);
  }
  // From step 3 to 11 one handle is drawn 5% larger and the other 5% smaller, trading sizes with
  // the direction; nearer the ends both have their plain size.
  const bool inner1 = handle1_ >= 3 && handle1_ <= 11, inner2 = handle2_ >= 3 && handle2_ <= 11;
  const float grow = handlesForward_ ? 1.05f : 0.95f, shrink = handlesForward_ ? 0.95f : 1.05f;
  handle1Image_->xScale = handle1Image_->yScale = inner1 ? grow : 1.0f;
  handle2Image_->xScale = handle2Image_->yScale = inner2 ? shrink : 1.0f;
  handle1Image_->y = reelBody_->y + kHandleOffset[static_cast<std::size_t>(handle1_ - 1)];
  handle2Image_->y = reelBody_->y + kHandleOffset[static_cast<std::size_t>(handle2_ - 1)];
  reelLever_->yScale = reelLever_->alpha = kLeverScale[static_cast<std::size_t>(handle1_ - 1)];

  auto& flags = state_.playFlags;
  // Moves one unit a turn between 20 and -20, so a full sway there and back takes 80 turns.
  reelSwing_ += flags.isReelLineRight ? 1 : -1;
  if (reelSwing_ >= 20) {
    reelSwing_ = 20;
    flags.isReelLineRight = false;
  } else if (reelSwing_ <= -20) {
    reelSwing_ = -20;
    flags.isReelLineRight = true;
  }
  drawReelLine();
  sound::playSound("reel", {.channel = 12, .interval = 60});
}

void Rod::drawReelLine() {
  const float rest = static_cast<float>(state_.equipment.rodRestHeight);
  const float swing = static_cast<float>(reelSwing_);
  // The sway fades along the line: at 20 the lower end is 20 to the side, the middle point 5 and
  // the upper end 0.
  auto line = engine::newLine({.parent = rodGroup_.get()},
                              {{swing, 505 - rest}, {swing / 4, 350 - rest}, {0, -rest}});
  line->strokeColor = kLineColour;
  line->strokeWidth = 1;
  // Goes in at index 0 so that the rod and reel are drawn over it.
  rodGroup_->insert(0, line);
  if (reelLine_) reelLine_->removeSelf();
  reelLine_ = line;
}

void Rod::redrawLine() {
  // A point 10 below the tip's top edge, measured from its bottom anchor. The conversion applies
  // the swing and both bends, so the line starts at the tip as it stands now.
  const engine::Point tip = rodTip_->localToContent({0, -rodTip_->height + 10});
  const float distance = static_cast<float>(game::play::metres(state_.lineDistance));
  // Without a hit the end climbs 12.5 per metre from 400 below the centre: 20 m puts it 150 below,
  // 32 m on the centre.
  const engine::Point end =
      state_.playFlags.isHit ? engine::Point{fishShadow_->x, fishShadow_->y}
                             : engine::Point{Screen.CENTER_X, Screen.CENTER_Y + 150 + 250 - distance * 12.5f};
  const engine::Point points[] = {tip, end};
  fishingLine_->setPoints(points);
  fishingLine_->isVisible = true;
}

void Rod::hideLine() {
  fishingLine_->isVisible = false;
}

}  // namespace game::source::play
