// The rod controls: the throw button, the reel buttons, the hook button, the
// rise lever, the tension panel drag and the gyroscope mode.
#include <algorithm>
#include <array>

#include "engine/runtime/runtime.h"
#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "game/libs/globals.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/source/play/play.h"

namespace game::source::play {

namespace {

constexpr std::array<float, 13> kHandleOffset = {-55, -52, -45, -35, -25, -15, 0, 15, 25, 35, 45, 52, 55};
constexpr std::array<float, 13> kLeverScale = {1, 0.9f, 0.8f, 0.7f, 0.6f, 0.4f, 0.2f, 0.4f, 0.6f, 0.7f, 0.8f, 0.9f, 1};
constexpr float kRiseTravel = 100;
constexpr float kRiseOn = 20;

bool holds(const engine::TouchEvent& event) {
  return App->touch().focus(event.id) == event.target;
}

bool ends(const engine::TouchEvent& event) {
  return event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
}

}  // namespace

void Play::rodTween(engine::TweenOptions options) {
  tween("rod", rodView_, std::move(options));
}

void Play::rodToRest(double time, std::function<void()> then) {
  rodTween({.time = time,
            .easing = engine::Easing::OutQuad,
            .x = Screen.CENTER_X,
            .y = Screen.CENTER_Y + static_cast<float>(state_.equipment.rodRestHeight),
            .xScale = 1.0f,
            .yScale = 1.0f,
            .rotation = 0.0f,
            .alpha = 1.0f,
            .onComplete = std::move(then)});
}

bool Play::onThrowButton(const engine::TouchEvent& event) {
  if (state_.leaving) return true;
  engine::Touch& touch = App->touch();
  if (event.phase == engine::TouchPhase::Began) {
    if (!gate(123)) return true;
    touch.setFocus(throwButton_, event.id);
    pressThrow();
  } else if (holds(event) && (ends(event) || !inBounds(event))) {
    touch.setFocus(nullptr, event.id);
    releaseThrow();
  }
  return true;
}

void Play::pressThrow() {
  auto& flags = state_.playFlags;
  flags.isTouchBtnThrow = true;
  if (state_.throwPhase != game::play::ThrowPhase::Sleep || !flags.isPermitBtnThrow) return;
  hideHint();
  flags.isPermitBtnThrow = false;
  tween("throwButton", throwButton_, {.time = 200, .easing = engine::Easing::InOutQuad, .xScale = 0.8f,
                                      .yScale = 0.8f, .alpha = 0.5f, .onComplete = [this] { showHint(100); }});
  const float rest = Screen.CENTER_Y + static_cast<float>(state_.equipment.rodRestHeight);
  rodTween({.time = 400,
            .easing = engine::Easing::OutQuad,
            .x = Screen.CENTER_X + 600,
            .y = rest + 1500,
            .xScale = 6.0f,
            .yScale = 6.0f,
            .rotation = 45.0f,
            .alpha = 0.0f,
            .onComplete = [this] {
              if (!state_.playFlags.isThrow) state_.throwPhase = game::play::ThrowPhase::Ready;
            }});
  if (!gyro_) runTimer("readyCounter", game::play::kCastReadyMs, [this](const engine::TimerEvent&) { castLine(); });
}

// Once the cast is made a release only lands the line; before it, the
// winding is undone and the button comes back.
void Play::releaseThrow() {
  auto& flags = state_.playFlags;
  flags.isTouchBtnThrow = false;
  if (flags.isThrow) {
    flags.isFishing = true;
    return;
  }
  cancelTween("throwButton");
  if (flags.isFishing) return;
  hideHint();
  cancelTimer("readyCounter");
  // Not "ready" while the rod comes back, so a shake now does not cast.
  state_.throwPhase = game::play::ThrowPhase::Sleep;
  rodToRest(400, [this] {
    if (state_.playFlags.isThrow) return;
    state_.throwPhase = game::play::ThrowPhase::Sleep;
    state_.playFlags.isPermitBtnThrow = true;
    showHint(90);
    tween("throwButton", throwButton_,
          {.time = 500, .easing = engine::Easing::OutBack, .xScale = 1.0f, .yScale = 1.0f, .alpha = 1.0f});
  });
}

void Play::onShake() {
  const auto& flags = state_.playFlags;
  if (state_.leaving || !gate(123)) return;
  if (!flags.isPermitBtnThrow && !flags.isThrow && flags.isTouchBtnThrow &&
      state_.throwPhase == game::play::ThrowPhase::Ready)
    castLine();
}

void Play::onGyro(const engine::GyroSample& sample) {
  auto& flags = state_.playFlags;
  if (state_.leaving) return;
  flags.isRise = sample.xRotation > 0.8f && gate(145, 162);
  if (sample.xRotation > 3 && flags.isChance && gate(133)) {
    flags.isGyroHook = true;
    startFight();
  } else {
    flags.isGyroHook = false;
  }
}

bool Play::reelButtonUp() const {
  const auto& button = state_.equipment.reelAuto ? reelAutoButton_ : reelButton_;
  return button->isVisible && button->alpha > 0.5f && !state_.playFlags.isGameBreak;
}

bool Play::throwButtonUp() const {
  return throwButton_->isVisible && throwButton_->alpha > 0.9f && state_.playFlags.isPermitBtnThrow;
}

bool Play::onReelButton(const engine::TouchEvent& event) {
  if (state_.leaving) return true;
  engine::Touch& touch = App->touch();
  if (event.phase == engine::TouchPhase::Began) {
    if (reelFinger_ != -1 || !gate(162) || state_.playFlags.isGameBreak) return true;
    if (!event.target->isVisible) return true;
    reelFinger_ = event.id;
    touch.setFocus(event.target, event.id);
    reelPress();
    return true;
  }
  if (event.id != reelFinger_) return true;
  if (ends(event)) {
    touch.setFocus(nullptr, event.id);
    reelFinger_ = -1;
    reelRelease();
  } else if (event.phase == engine::TouchPhase::Moved && !state_.equipment.reelAuto) {
    state_.playFlags.isReel = true;
    reelStep();
  }
  return true;
}

void Play::reelPress() {
  const float rest = Screen.CENTER_Y + static_cast<float>(state_.equipment.rodRestHeight);
  rodTween({.time = 100, .y = rest + 20, .xScale = 1.1f, .yScale = 1.1f});
  if (state_.equipment.reelAuto) {
    runTimer("execWindReel", 50, [this](const engine::TimerEvent&) { reelStep(); }, 0);
    state_.playFlags.isReel = true;
  } else {
    state_.playFlags.isReel = false;
  }
}

void Play::reelRelease() {
  cancelTimer("execWindReel");
  const float rest = Screen.CENTER_Y + static_cast<float>(state_.equipment.rodRestHeight);
  if (!state_.playFlags.isGameBreak)
    rodTween({.time = 300, .easing = engine::Easing::OutQuad, .y = rest, .xScale = 1.0f, .yScale = 1.0f});
  state_.playFlags.isReel = false;
}

void Play::shrinkReelButtons() {
  for (auto* button : {&reelButton_, &reelAutoButton_}) {
    if (!(*button)->isVisible) continue;
    auto node = *button;
    tween(node == reelAutoButton_ ? "reelAutoButton" : "reelButton", node,
          {.time = 500, .easing = engine::Easing::InQuad, .xScale = 0.1f, .yScale = 0.1f, .alpha = 0.0f,
           .onComplete = [node] {
             node->isVisible = false;
             node->rotation = 0;
           }});
  }
}

bool Play::onHookButton(const engine::TouchEvent& event) {
  if (state_.leaving) return true;
  auto& flags = state_.playFlags;
  engine::Touch& touch = App->touch();
  if (event.phase == engine::TouchPhase::Began) {
    if (!gate(133)) return true;
    // Once set, the button flies off over the reel button: the press is the reel's.
    if (flags.isHit) return false;
    touch.setFocus(hookButton_, event.id);
    tween("hookButton", hookButton_, {.time = 50, .xScale = 1.3f, .yScale = 1.3f});
    const float rest = Screen.CENTER_Y + static_cast<float>(state_.equipment.rodRestHeight);
    rodTween({.time = 50, .y = rest + 150, .xScale = 1.3f, .yScale = 1.3f, .rotation = 15.0f, .onComplete = [this, rest] {
                rodTween({.time = 200, .easing = engine::Easing::InOutQuad, .y = rest, .xScale = 1.0f, .yScale = 1.0f,
                          .rotation = 0.0f});
              }});
    if (flags.isChance) {
      startFight();
      const engine::Point lever = riseLeverPoint();
      tween("hookButton", hookButton_, {.time = 200, .easing = engine::Easing::OutQuad, .xScale = 1.7f,
                                        .yScale = 1.7f, .alpha = 0.6f, .onComplete = [this, lever] {
                                          tween("hookButton", hookButton_,
                                                {.time = 800, .easing = engine::Easing::InOutExpo, .x = lever.x,
                                                 .y = lever.y, .xScale = 0.3f, .yScale = 0.3f, .alpha = 0.0f,
                                                 .onComplete = [this] {
                                                   hookButton_->x = Screen.CENTER_X;
                                                   hookButton_->y = Screen.BOTTOM - 450;
                                                 }});
                                        }});
    }
  } else if (holds(event) && (ends(event) || !inBounds(event))) {
    touch.setFocus(nullptr, event.id);
    if (!flags.isHit) tween("hookButton", hookButton_, {.time = 100, .xScale = 1.0f, .yScale = 1.0f});
  }
  return true;
}

bool Play::onRiseLever(const engine::TouchEvent& event) {
  if (state_.leaving) return true;
  auto& flags = state_.playFlags;
  engine::Touch& touch = App->touch();
  if (event.phase == engine::TouchPhase::Began) {
    if (reelFinger_ != -1 || !gate(145, 162)) return true;
    reelFinger_ = event.id;
    touch.setFocus(riseLever_, event.id);
    riseStartY_ = event.y;
    flags.isRise = true;
    return true;
  }
  if (event.id != reelFinger_) return true;
  if (ends(event)) {
    touch.setFocus(nullptr, event.id);
    reelFinger_ = -1;
    flags.isRise = false;
    tween("riseLever", riseLever_, {.time = 200, .easing = engine::Easing::OutQuad, .y = 0.0f});
  } else {
    const float offset = std::clamp(event.y - riseStartY_, 0.0f, kRiseTravel);
    riseLever_->y = offset;
    flags.isRise = offset > kRiseOn;
  }
  return true;
}

engine::Point Play::riseLeverPoint() const {
  return controller_->localToContent({riseLever_->x, riseLever_->y});
}

engine::Point Play::throwButtonPoint() const {
  return {throwButton_->x, throwButton_->y};
}

engine::Point Play::tensionPanelPoint() const {
  return tensionPanel_->localToContent({0, -400});
}

bool Play::onTensionPanel(const engine::TouchEvent& event) {
  if (state_.leaving) return true;
  engine::Touch& touch = App->touch();
  if (event.phase == engine::TouchPhase::Began) {
    if (reelFinger_ != -1 || !(tutorialDone() || dev::isShowDebugInfo)) return true;
    reelFinger_ = event.id;
    touch.setFocus(event.target, event.id);
    cancelTween("tensionAlign");
    cancelTween("controllerAlign");
    tensionPanel_->alpha = controller_->alpha = 0.7f;
    return true;
  }
  if (event.id != reelFinger_) return true;
  if (ends(event)) {
    touch.setFocus(nullptr, event.id);
    reelFinger_ = -1;
    tensionPanel_->alpha = controller_->alpha = 1;
    db::setTentionAlign(tensionPanel_->x > Screen.CENTER_X ? "left" : "right");
    user::loadUdb();
    placeByAlign(true);
  } else {
    tensionPanel_->x = std::clamp(event.x, Screen.LEFT + 80, Screen.RIGHT - 80);
    // Mirrored about the screen's centre, so a letterboxed wide screen keeps it under the finger.
    controller_->x = Screen.LEFT + Screen.RIGHT - tensionPanel_->x;
    const float side = tensionPanel_->x > Screen.CENTER_X ? -1.0f : 1.0f;
    panelNumber_->x = side * 100;
    marginGauge_->x = side * 100;
  }
  return true;
}

void Play::placeByAlign(bool animate) {
  const bool controllerLeft = user::profile.tention_align != "right";
  const float panelX = controllerLeft ? Screen.RIGHT - 80 : Screen.LEFT + 80;
  const float controllerX = controllerLeft ? Screen.LEFT + 80 : Screen.RIGHT - 80;
  const float side = controllerLeft ? -1.0f : 1.0f;
  panelNumber_->x = marginGauge_->x = side * 100;
  if (!animate) {
    tensionPanel_->x = panelX;
    controller_->x = controllerX;
    return;
  }
  tween("tensionAlign", tensionPanel_, {.time = 200, .easing = engine::Easing::InOutQuad, .x = panelX});
  tween("controllerAlign", controller_, {.time = 200, .easing = engine::Easing::InOutQuad, .x = controllerX});
}

void Play::reelAnimStep() {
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
  const bool inner1 = handle1_ >= 3 && handle1_ <= 11, inner2 = handle2_ >= 3 && handle2_ <= 11;
  const float grow = handlesForward_ ? 1.05f : 0.95f, shrink = handlesForward_ ? 0.95f : 1.05f;
  handle1Image_->xScale = handle1Image_->yScale = inner1 ? grow : 1.0f;
  handle2Image_->xScale = handle2Image_->yScale = inner2 ? shrink : 1.0f;
  handle1Image_->y = reelBody_->y + kHandleOffset[static_cast<std::size_t>(handle1_ - 1)];
  handle2Image_->y = reelBody_->y + kHandleOffset[static_cast<std::size_t>(handle2_ - 1)];
  reelLever_->yScale = reelLever_->alpha = kLeverScale[static_cast<std::size_t>(handle1_ - 1)];

  auto& flags = state_.playFlags;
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

}  // namespace game::source::play
