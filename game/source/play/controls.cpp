/*
 * Puts the buttons and the lever on screen and turns touches, shakes and gyro samples into play
 * flags, swings of the rod and calls to the host. A cast starts with a press on the throw button
 * that winds the rod back; a timer or, with gyro, a shake then makes it, and an earlier release
 * undoes the winding. A chance is answered by the hook button or a strong gyro sample, which
 * starts the fight. The reel and the lever share one held finger, so they are never worked
 * together. Input is dropped once the scene is leaving.
 */
#include "game/source/play/controls.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/runtime.h"
#include "game/libs/globals.h"
#include "game/source/play/placing.h"

namespace game::source::play {

namespace {

// The lever follows the finger for at most 100 units and counts as raised beyond 20, so a drag of
// 50 is enough.
constexpr float kRiseTravel = 100;
constexpr float kRiseOn = 20;

// True only for a finger that took the focus when it pressed this node. A press the gate refused
// never takes it, so that finger's later events release nothing.
bool holds(const engine::TouchEvent& event) {
  return App->touch().focus(event.id) == event.target;
}

// A cancelled touch ends a hold just as a lifted finger does; otherwise the control would stay
// pressed.
bool ends(const engine::TouchEvent& event) {
  return event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
}

}  // namespace

// The touch handlers set up here capture this object, and the state, the keyed timers and the rod
// are held by reference, so all of them must outlive the nodes' use of the handlers.
RodControls::RodControls(engine::Group& parent, game::play::PlayState& state, Keyed& keyed, Rod& rod,
                         bool gyro, ControlsHost host)
    : state_(state), keyed_(keyed), rod_(rod), gyro_(gyro), host_(std::move(host)) {
  build(parent);
}

RodControls::~RodControls() = default;

void RodControls::build(engine::Group& parent) {
  controller_ = engine::newGroup(&parent);
  // The lever and its guide sit in their own group, so the lever's resting y is 0 and a drag
  // offset can be assigned to it directly.
  controller_->y = Screen.BOTTOM - 270;
  riseGuide_ = place(*controller_, "images/play/nav_guide.png", 100, 300, 0, 90);
  riseLever_ = place(*controller_, "images/play/btn_rise.png", 160, 160, 0, 0);
  riseLever_->id = "btn_rise";
  riseLever_->alpha = riseGuide_->alpha = 0;
  riseLever_->onTouch = [this](const engine::TouchEvent& e) { return onRiseLever(e); };

  // Throw, reel and hook buttons share this one spot and take turns being shown, which is why
  // throwButtonPoint serves for pressing any of them.
  const float x = Screen.CENTER_X, y = Screen.BOTTOM - 450;
  throwButton_ = place(parent, gyro_ ? "images/play/btn_throw.png" : "images/play/btn_throw_nosensor.png",
                       426, 426, x, y);
  throwButton_->id = "btn_throw";
  throwButton_->isVisible = false;
  throwButton_->onTouch = [this](const engine::TouchEvent& e) { return onThrowButton(e); };
  reelButton_ = place(parent, "images/play/btn_reel.png", 426, 426, x, y);
  reelAutoButton_ = place(parent, "images/play/btn_reel_auto.png", 426, 426, x, y);
  for (auto* button : {&reelButton_, &reelAutoButton_}) {
    (*button)->id = "btn_reel";
    (*button)->isVisible = false;
    (*button)->onTouch = [this](const engine::TouchEvent& e) { return onReelButton(e); };
  }
  hookButton_ = place(parent, "images/play/btn_hook.png", 426, 426, x, y);
  hookButton_->id = "btn_hook";
  hookButton_->alpha = 0;
  hookButton_->onTouch = [this](const engine::TouchEvent& e) { return onHookButton(e); };
  actionHit_ = place(parent, "images/play/action_hit.png", 465, 203, Screen.CENTER_X, Screen.CENTER_Y);
  actionHit_->isVisible = false;
}

float RodControls::restY() const {
  return Screen.CENTER_Y + static_cast<float>(state_.equipment.rodRestHeight);
}

// Only the one that matches the equipped reel is ever shown.
const std::shared_ptr<engine::Image>& RodControls::reelButton() const {
  return state_.equipment.reelAuto ? reelAutoButton_ : reelButton_;
}

// Sliding off the button counts as letting go, unlike on the reel button, where the finger may
// wander.
bool RodControls::onThrowButton(const engine::TouchEvent& event) {
  if (state_.leaving) return true;
  engine::Touch& touch = App->touch();
  if (event.phase == engine::TouchPhase::Began) {
    if (!host_.gate(123)) return true;
    touch.setFocus(throwButton_, event.id);
    pressThrow();
  } else if (holds(event) && (ends(event) || !inBounds(event))) {
    touch.setFocus(nullptr, event.id);
    releaseThrow();
  }
  return true;
}

// Winds the rod back if a cast is permitted. The touch flag is set before that check, so it tells
// that the finger is down even when no winding starts.
void RodControls::pressThrow() {
  auto& flags = state_.playFlags;
  flags.isTouchBtnThrow = true;
  if (state_.throwPhase != game::play::ThrowPhase::Sleep || !flags.isPermitBtnThrow) return;
  host_.hideHint();
  // Taken away until releaseThrow has brought the rod back, so a second press cannot start another
  // winding.
  flags.isPermitBtnThrow = false;
  keyed_.tween("throwButton", throwButton_,
               {.time = 200,
                .easing = engine::Easing::InOutQuad,
                .xScale = 0.8f,
                .yScale = 0.8f,
                .alpha = 0.5f,
                .onComplete = [this] { host_.showHint(100); }});
  const float rest = restY();
  rod_.swing({.time = 400,
              .easing = engine::Easing::OutQuad,
              .x = Screen.CENTER_X + 600,
              .y = rest + 1500,
              .xScale = 6.0f,
              .yScale = 6.0f,
              .rotation = 45.0f,
              .alpha = 0.0f,
              .onComplete = [this] {
                // The cast may have been made during the 400 ms swing; the phase must not fall
                // back to ready then.
                if (!state_.playFlags.isThrow) state_.throwPhase = game::play::ThrowPhase::Ready;
              }});
  // Without gyro, holding the button long enough makes the cast; with it, onShake does.
  if (!gyro_) keyed_.runTimer("readyCounter", game::play::kCastReadyMs, [this](const engine::TimerEvent&) { host_.castLine(); });
}

// Once the cast is made a release only lands the line; before it, the
// winding is undone and the button comes back.
void RodControls::releaseThrow() {
  auto& flags = state_.playFlags;
  flags.isTouchBtnThrow = false;
  if (flags.isThrow) {
    // Letting go after the cast is the signal to land the line, and nothing is rewound.
    flags.isFishing = true;
    return;
  }
  keyed_.cancelTween("throwButton");
  if (flags.isFishing) return;
  host_.hideHint();
  // Otherwise the cast would still be made with no finger on the button.
  keyed_.cancelTimer("readyCounter");
  // Not "ready" while the rod comes back, so a shake now does not cast.
  state_.throwPhase = game::play::ThrowPhase::Sleep;
  // The permit and the full-size button return only when the rod has reached its rest after 400
  // ms, so presses before that do not wind it again.
  rod_.toRest(400, [this] {
    if (state_.playFlags.isThrow) return;
    state_.throwPhase = game::play::ThrowPhase::Sleep;
    state_.playFlags.isPermitBtnThrow = true;
    host_.showHint(90);
    keyed_.tween(
        "throwButton", throwButton_,
        {.time = 500, .easing = engine::Easing::OutBack, .xScale = 1.0f, .yScale = 1.0f, .alpha = 1.0f});
  });
}

// A shake casts only while the finger holds the button and the rod is fully wound back, with no
// cast made yet.
void RodControls::onShake() {
  const auto& flags = state_.playFlags;
  if (state_.leaving || !host_.gate(123)) return;
  if (!flags.isPermitBtnThrow && !flags.isThrow && flags.isTouchBtnThrow &&
      state_.throwPhase == game::play::ThrowPhase::Ready)
    host_.castLine();
}

// Each sample decides afresh whether the rod is raised, so it drops as soon as a sample is 0.8 or
// less. A sample of 1.5 only raises; one of 4 during a chance also sets the hook and starts the
// fight.
void RodControls::onGyro(const engine::GyroSample& sample) {
  auto& flags = state_.playFlags;
  if (state_.leaving) return;
  flags.isRise = sample.xRotation > 0.8f && host_.gateEither(145, 162);
  if (sample.xRotation > 3 && flags.isChance && host_.gate(133)) {
    flags.isGyroHook = true;
    host_.startFight();
  } else {
    flags.isGyroHook = false;
  }
}

// Stricter than reelButtonShown: a button still fading in or out at half alpha or less does not
// count, nor does one after the game break.
bool RodControls::reelButtonUp() const {
  const auto& button = reelButton();
  return button->isVisible && button->alpha > 0.5f && !state_.playFlags.isGameBreak;
}

// The permit matters as well as the look: the button may be opaque while no new cast is allowed.
bool RodControls::throwButtonUp() const {
  return throwButton_->isVisible && throwButton_->alpha > 0.9f && state_.playFlags.isPermitBtnThrow;
}

bool RodControls::onReelButton(const engine::TouchEvent& event) {
  if (state_.leaving) return true;
  engine::Touch& touch = App->touch();
  if (event.phase == engine::TouchPhase::Began) {
    // A finger already on the reel or the lever keeps its hold, and further ones are ignored until
    // it lifts.
    if (heldFinger_ != -1 || !host_.gate(162) || state_.playFlags.isGameBreak) return true;
    if (!event.target->isVisible) return true;
    heldFinger_ = event.id;
    touch.setFocus(event.target, event.id);
    reelPress();
    return true;
  }
  if (event.id != heldFinger_) return true;
  if (ends(event)) {
    touch.setFocus(nullptr, event.id);
    heldFinger_ = -1;
    reelRelease();
  } else if (event.phase == engine::TouchPhase::Moved && !state_.equipment.reelAuto) {
    // On a manual reel each move event winds one step, so the finger has to keep moving; holding
    // still winds nothing.
    state_.playFlags.isReel = true;
    host_.reelStep();
  }
  return true;
}

// The auto reel winds a step every 50 ms, 20 a second, until reelRelease cancels the timer. The
// manual one counts as reeling only from the first move.
void RodControls::reelPress() {
  const float rest = restY();
  rod_.swing({.time = 100, .y = rest + 20, .xScale = 1.1f, .yScale = 1.1f});
  if (state_.equipment.reelAuto) {
    keyed_.runTimer(
        "execWindReel", 50, [this](const engine::TimerEvent&) { host_.reelStep(); }, 0);
    state_.playFlags.isReel = true;
  } else {
    state_.playFlags.isReel = false;
  }
}

void RodControls::reelRelease() {
  keyed_.cancelTimer("execWindReel");
  const float rest = restY();
  // After the game break the rod is left as it is, but the timer and the flag are still cleared.
  if (!state_.playFlags.isGameBreak)
    rod_.swing({.time = 300, .easing = engine::Easing::OutQuad, .y = rest, .xScale = 1.0f, .yScale = 1.0f});
  state_.playFlags.isReel = false;
}

void RodControls::shrinkReelButtons() {
  for (auto* button : {&reelButton_, &reelAutoButton_}) {
    if (!(*button)->isVisible) continue;
    // A copy of the pointer, because the completion runs after this loop has ended.
    auto node = *button;
    keyed_.tween(node == reelAutoButton_ ? "reelAutoButton" : "reelButton", node,
                 {.time = 500,
                  .easing = engine::Easing::InQuad,
                  .xScale = 0.1f,
                  .yScale = 0.1f,
                  .alpha = 0.0f,
                  .onComplete = [node] {
                    node->isVisible = false;
                    // Undoes the turning from spinReel, so the button comes up straight next time.
                    node->rotation = 0;
                  }});
  }
}

// A press always jerks the rod, but it starts the fight only during a chance.
bool RodControls::onHookButton(const engine::TouchEvent& event) {
  if (state_.leaving) return true;
  auto& flags = state_.playFlags;
  engine::Touch& touch = App->touch();
  if (event.phase == engine::TouchPhase::Began) {
    if (!host_.gate(133)) return true;
    // Once set, the button flies off over the reel button: the press is the reel's.
    if (flags.isHit) return false;
    touch.setFocus(hookButton_, event.id);
    keyed_.tween("hookButton", hookButton_, {.time = 50, .xScale = 1.3f, .yScale = 1.3f});
    const float rest = restY();
    rod_.swing({.time = 50,
                .y = rest + 150,
                .xScale = 1.3f,
                .yScale = 1.3f,
                .rotation = 15.0f,
                .onComplete = [this, rest] {
                  rod_.swing({.time = 200,
                              .easing = engine::Easing::InOutQuad,
                              .y = rest,
                              .xScale = 1.0f,
                              .yScale = 1.0f,
                              .rotation = 0.0f});
                }});
    if (flags.isChance) {
      host_.startFight();
      // Kept by value for the second leg of the flight: the button swells for 200 ms, then shrinks
      // into the lever over 800 ms to show where to pull next.
      const engine::Point lever = riseLeverPoint();
      keyed_.tween("hookButton", hookButton_,
                   {.time = 200,
                    .easing = engine::Easing::OutQuad,
                    .xScale = 1.7f,
                    .yScale = 1.7f,
                    .alpha = 0.6f,
                    .onComplete = [this, lever] {
                      keyed_.tween("hookButton", hookButton_,
                                   {.time = 800,
                                    .easing = engine::Easing::InOutExpo,
                                    .x = lever.x,
                                    .y = lever.y,
                                    .xScale = 0.3f,
                                    .yScale = 0.3f,
                                    .alpha = 0.0f,
                                    .onComplete = [this] {
                                      // Back home while invisible, since popIn restores scale and
                                      // alpha but not position.
                                      hookButton_->x = Screen.CENTER_X;
                                      hookButton_->y = Screen.BOTTOM - 450;
                                    }});
                    }});
    }
  } else if (holds(event) && (ends(event) || !inBounds(event))) {
    touch.setFocus(nullptr, event.id);
    // After the hook-set the button is in flight, and this shrink would disturb it.
    if (!flags.isHit) keyed_.tween("hookButton", hookButton_, {.time = 100, .xScale = 1.0f, .yScale = 1.0f});
  }
  return true;
}

bool RodControls::onRiseLever(const engine::TouchEvent& event) {
  if (state_.leaving) return true;
  auto& flags = state_.playFlags;
  engine::Touch& touch = App->touch();
  if (event.phase == engine::TouchPhase::Began) {
    if (heldFinger_ != -1 || !host_.gateEither(145, 162)) return true;
    heldFinger_ = event.id;
    touch.setFocus(riseLever_, event.id);
    riseStartY_ = event.y;
    // The press alone raises the rod; the first move then decides by distance. Pressed at y 500, a
    // move to 515 gives 15 and lowers it, 550 gives 50 and raises it, and 700 is held at 100.
    flags.isRise = true;
    return true;
  }
  if (event.id != heldFinger_) return true;
  if (ends(event)) {
    touch.setFocus(nullptr, event.id);
    heldFinger_ = -1;
    flags.isRise = false;
    keyed_.tween("riseLever", riseLever_, {.time = 200, .easing = engine::Easing::OutQuad, .y = 0.0f});
  } else {
    const float offset = std::clamp(event.y - riseStartY_, 0.0f, kRiseTravel);
    riseLever_->y = offset;
    flags.isRise = offset > kRiseOn;
  }
  return true;
}

// The lever's position is relative to its group, while touches and the hook button's flight need
// content coordinates.
engine::Point RodControls::riseLeverPoint() const {
  return controller_->localToContent({riseLever_->x, riseLever_->y});
}

engine::Point RodControls::throwButtonPoint() const {
  return {throwButton_->x, throwButton_->y};
}

bool RodControls::reelButtonShown() const {
  return reelButton()->isVisible;
}

// Starts the button small and transparent and grows it slightly past full size before it settles.
// Visibility and position are left to the caller.
void RodControls::popIn(const char* key, const std::shared_ptr<engine::Image>& button, double ms, float fromScale) {
  button->alpha = 0;
  button->xScale = button->yScale = fromScale;
  keyed_.tween(key, button,
               {.time = ms, .easing = engine::Easing::OutBack, .xScale = 1.0f, .yScale = 1.0f, .alpha = 1.0f});
}

void RodControls::popInThrowButton() {
  throwButton_->isVisible = true;
  popIn("throwButton", throwButton_, 500, 0.1f);
}

// The button stays visible while it shrinks and is hidden only at the end, so popInThrowButton has
// to show it again.
void RodControls::dropThrowButton() {
  keyed_.tween("throwButton", throwButton_,
               {.time = 500,
                .easing = engine::Easing::InQuad,
                .xScale = 0.1f,
                .yScale = 0.1f,
                .alpha = 0.0f,
                .onComplete = [this] { throwButton_->isVisible = false; }});
}

void RodControls::popInReelButton() {
  reelButton()->isVisible = true;
  // The key must be the one shrinkReelButtons uses for the same button, so that both animations go
  // by one name.
  popIn(state_.equipment.reelAuto ? "reelAutoButton" : "reelButton", reelButton(), 500, 0.1f);
}

// Turns the shown button by 10 degrees. The auto reel glides there in 50 ms, as long as its
// winding step; the manual one jumps with the finger.
void RodControls::spinReel() {
  const auto& button = reelButton();
  if (state_.equipment.reelAuto) {
    keyed_.tween("reelTurn", button, {.time = 50, .rotation = button->rotation + 10});
  } else {
    button->rotation += 10;
  }
}

// With gyro there is no button to press, as onGyro sets the hook.
void RodControls::bringUpHookButton() {
  if (gyro_ || !host_.gate(133)) return;
  popIn("hookButton", hookButton_, 200, 0.01f);
}

void RodControls::hideHookButton() {
  if (hookButton_->alpha <= 0) return;
  keyed_.tween("hookButton", hookButton_, {.time = 200, .xScale = 0.5f, .yScale = 0.5f, .alpha = 0.0f});
}

bool RodControls::hookButtonUp() const {
  return hookButton_->alpha > 0.5f;
}

void RodControls::resetHookButton() {
  // Must come first, or a flight still running would go on moving the button after it is put back.
  keyed_.cancelTween("hookButton");
  hookButton_->x = throwButton_->x;
  hookButton_->y = throwButton_->y;
  hookButton_->alpha = 0;
  hookButton_->xScale = hookButton_->yScale = 1;
}

// Swaps the hook button for the lever, which fades in after a delay. With gyro the lever stays
// hidden, because tilting raises the rod.
void RodControls::hookSet() {
  hookButton_->alpha = 0;
  if (gyro_) return;
  keyed_.tween("riseLever", riseLever_, {.time = 300, .delay = kRiseLeverDelayMs, .alpha = 1.0f});
  keyed_.tween("riseGuide", riseGuide_, {.time = 300, .delay = kRiseLeverDelayMs, .alpha = 1.0f});
}

// Blows the picture up to 20 times its size while it fades, then calls `then`, which must not be
// empty. The picture is hidden and back to normal size by that time.
void RodControls::flashHit(std::function<void()> then) {
  actionHit_->isVisible = true;
  actionHit_->alpha = 1;
  actionHit_->xScale = actionHit_->yScale = 1;
  keyed_.tween("actionHit", actionHit_,
               {.time = 350,
                .easing = engine::Easing::InExpo,
                .xScale = 20.0f,
                .yScale = 20.0f,
                .alpha = 0.0f,
                .onComplete = [this, then = std::move(then)] {
                  actionHit_->isVisible = false;
                  actionHit_->xScale = actionHit_->yScale = 1;
                  then();
                }});
}

void RodControls::hideLever() {
  riseLever_->alpha = riseGuide_->alpha = 0;
}

}  // namespace game::source::play
