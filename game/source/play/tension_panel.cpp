/*
 * Shows a fight's figures on a panel that slides up from below the screen: line health, the fish's
 * pull and vitality, slack and distance. The constructor builds it out of sight; raise sets
 * isActiveTentionGroup and brings it up, and lower clears the flag once the panel is down again.
 * While the flag is off, the distance, pull and line health calls leave their parts alone. The
 * figures come from the shared PlayState, and most changes run as named tweens in Keyed. The panel
 * can also be dragged sideways, with the controller mirroring it, and the side it is dropped on is
 * saved.
 */
#include "game/source/play/tension_panel.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "game/libs/globals.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/source/play/placing.h"

namespace game::source::play {

namespace {

namespace gp = game::play;

// Also the travel of the distance marker, which runs from kBarBase up to -164 - 457 = -621.
constexpr float kBarHeight = 457;
constexpr float kBarBase = -164;  // the bars' base in the panel (154 px above the bottom edge)

// A cancelled touch counts as a release; otherwise heldFinger_ would stay taken and no later drag
// could begin.
bool ends(const engine::TouchEvent& event) {
  return event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
}

}  // namespace

// The state, the tweens and heldFinger are kept by reference and must outlive the panel. A
// heldFinger of -1 means that no finger is dragging.
TensionPanel::TensionPanel(engine::Group& parent, gp::PlayState& state, Keyed& keyed,
                           std::shared_ptr<engine::Node> controller, int& heldFinger)
    : state_(state), keyed_(keyed), controller_(std::move(controller)), heldFinger_(heldFinger) {
  build(parent);
}

void TensionPanel::build(engine::Group& parent) {
  panel_ = engine::newGroup(&parent);
  // The background is 696 high and hangs by its bottom edge, so 730 below the screen's bottom its
  // top is still 34 px out of sight.
  panel_->y = Screen.BOTTOM + 730;
  auto background = place(*panel_, "images/play/tention_bg.png", 300, 696, 0, 0);
  background->anchorY = 1;
  background->id = "tention";
  background->onTouch = [this](const engine::TouchEvent& e) { return onDrag(e); };
  auto meter = place(*panel_, "images/play/meter_bg.png", 100, 100, 0, -656);
  meterNeedle_ = place(*panel_, "images/play/meter_needle.png", 10, 50, meter->x, meter->y);
  meterNeedle_->anchorY = 0.9f;
  // The reading for full vitality, the same angle that update works out for 100 per cent.
  meterNeedle_->rotation = -95;
  lineBar_ = place(*panel_, "images/play/tention_line.png", 38, 457, 0, kBarBase);
  powerBar_ = place(*panel_, "images/play/tention_power.png", 29, 457, 0, kBarBase);
  // Anchored at the foot, so that a growing yScale lengthens the bars upwards. Their scale is kept
  // at 0.01 or more throughout.
  for (auto* bar : {&lineBar_, &powerBar_}) {
    (*bar)->anchorY = 1;
    (*bar)->yScale = 0.01f;
    (*bar)->alpha = 0;
  }
  marker_ = place(*panel_, "images/play/tention_distance.png", 100, 34, 0, kBarBase - 457);
  marker_->alpha = 0;
  number_ = label(*panel_, "Margin", 22, -100, marker_->y);
  marginGauge_ = engine::newGroup(panel_.get());
  auto frame =
      engine::newRoundedRect({.x = 0, .y = 0, .width = 77, .height = 14, .parent = marginGauge_.get()}, 4);
  frame->fill = {0, 0, 0, 0.4f};
  frame->strokeColor = {1, 1, 1, 0.5f};
  frame->strokeWidth = 1;
  marginBar_ = place(*marginGauge_, "images/play/tention_margin.png", 77, 7, -38.5f, 0);
  // Anchored at the left, half the frame's width from its middle, so the slack bar fills from the
  // frame's left edge.
  marginBar_->anchorX = 0;
  marginBar_->xScale = 0.01f;
  marginIcon_ = place(*marginGauge_, "images/play/ic_margin1.png", 50, 50, 0, -35);
  // Must match the icon just placed, because update swaps the picture only when the level differs.
  marginLevel_ = 1;
  fishIconGroup_ = engine::newGroup(panel_.get());
  fishIconGroup_->y = -520;
  fishIconGroup_->xScale = fishIconGroup_->yScale = 0.4f;
  place(*fishIconGroup_, "images/play/fish_damage.png", 133, 64, 0, 0);
  fishIconRed_ = place(*fishIconGroup_, "images/play/fish_damage_red.png", 133, 64, 0, 0);
  fishIconRed_->alpha = 0;
}

// Length in ms of the animations that follow the fight: the hooked fish's own power interval, or
// 100 without a fish.
double TensionPanel::period() const {
  return state_.hookedFish ? state_.hookedFish->change_time_power : 100;
}

// A point 400 px above the panel's foot in screen terms, worked out afresh on each call, so it
// follows slides and drags.
engine::Point TensionPanel::grip() const {
  return panel_->localToContent({0, -400});
}

// Every path returns true, so touches on the panel go no further, even those that are ignored.
bool TensionPanel::onDrag(const engine::TouchEvent& event) {
  if (state_.leaving) return true;
  engine::Touch& touch = App->touch();
  if (event.phase == engine::TouchPhase::Began) {
    // One finger at a time, and no dragging before the tutorial is done unless debug info is on.
    if (heldFinger_ != -1 || !(user::profile.is_tutorial_done == 1 || dev::isShowDebugInfo)) return true;
    heldFinger_ = event.id;
    touch.setFocus(event.target, event.id);
    // A slide to the edge from the last release may still be running and would pull against the
    // finger.
    keyed_.cancelTween("tensionAlign");
    keyed_.cancelTween("controllerAlign");
    panel_->alpha = controller_->alpha = 0.7f;
    return true;
  }
  if (event.id != heldFinger_) return true;
  if (ends(event)) {
    touch.setFocus(nullptr, event.id);
    heldFinger_ = -1;
    panel_->alpha = controller_->alpha = 1;
    // The saved side is the controller's, not the panel's: a panel dropped right of the centre
    // saves "left".
    db::setTentionAlign(panel_->x > Screen.CENTER_X ? "left" : "right");
    // placeBySavedSide reads the profile, so the profile has to be reloaded after the save and
    // before that call.
    user::loadUdb();
    placeBySavedSide(true);
  } else {
    panel_->x = std::clamp(event.x, Screen.LEFT + 80, Screen.RIGHT - 80);
    // Mirrored about the screen's centre, so a letterboxed wide screen keeps it under the finger.
    controller_->x = Screen.LEFT + Screen.RIGHT - panel_->x;
    // Keeps the distance text and the slack gauge on the panel's inner side, towards the screen's
    // centre.
    const float side = panel_->x > Screen.CENTER_X ? -1.0f : 1.0f;
    number_->x = side * 100;
    marginGauge_->x = side * 100;
  }
  return true;
}

// Any saved value but "right" puts the controller on the left and the panel on the right. The text
// and gauge change sides at once, even when the panel and controller slide.
void TensionPanel::placeBySavedSide(bool animate) {
  const bool controllerLeft = user::profile.tention_align != "right";
  const float panelX = controllerLeft ? Screen.RIGHT - 80 : Screen.LEFT + 80;
  const float controllerX = controllerLeft ? Screen.LEFT + 80 : Screen.RIGHT - 80;
  const float side = controllerLeft ? -1.0f : 1.0f;
  number_->x = marginGauge_->x = side * 100;
  if (!animate) {
    panel_->x = panelX;
    controller_->x = controllerX;
    return;
  }
  keyed_.tween("tensionAlign", panel_, {.time = 200, .easing = engine::Easing::InOutQuad, .x = panelX});
  keyed_.tween("controllerAlign", controller_,
               {.time = 200, .easing = engine::Easing::InOutQuad, .x = controllerX});
}

void TensionPanel::showDistance() {
  if (!state_.playFlags.isActiveTentionGroup) return;
  const double shown = gp::metres(std::max(0, state_.lineDistance));
  const std::string unit = config::setting.unitname == "cm_kg" ? "m" : "yd";
  number_->setText(utils::calcDistance(shown) + "  " + unit);
  // The bar's height stands for the way from the cast distance down to the 1.5 m landing mark.
  // After a 9.5 m cast, a line of 5.5 m gives (5.5 - 1.5) / 8 = 0.5 and puts the marker at -392.5.
  // A span of zero or less, or a line within 1.5 m, keeps it at the foot.
  const double span = gp::metres(state_.castDistance) - 1.5;
  const float f = static_cast<float>(std::max(0.001, span > 0 ? (shown - 1.5) / span : 0.001));
  const float y = kBarBase - kBarHeight * f;
  marker_->y = number_->y = y;
  marginGauge_->y = y - 30;
}

// Slack as a share of 150 cm: 60 cm gives 0.4, more than 150 stays at 1, and zero or less gives
// the floor of 0.01.
float TensionPanel::slackShare() const {
  return std::max(0.01f, std::min(state_.line_margin, 150) / 150.0f);
}

// Redraws the part that belongs to the named figure; other names do nothing.
void TensionPanel::update(const std::string& key) {
  if (key == "line_margin") {
    const float share = slackShare();
    // At the floor share the bar fades out altogether, so no sliver remains when there is no
    // slack.
    keyed_.tween("marginBar", marginBar_,
                 {.time = period(), .xScale = share, .alpha = share <= 0.01f ? 0.0f : 1.0f});
    // Quarter steps, with each limit belonging to the lower level: 75 cm is a share of 0.5 and
    // still level 2.
    const int level = share <= 0.25f ? 1 : share <= 0.5f ? 2 : share <= 0.75f ? 3 : 4;
    if (level != marginLevel_) {
      marginLevel_ = level;
      auto icon = engine::newImage({.width = 50, .height = 50, .parent = marginGauge_.get()},
                                   "images/play/ic_margin" + std::to_string(level) + ".png");
      icon->x = marginIcon_->x, icon->y = marginIcon_->y;
      marginIcon_->removeSelf();
      marginIcon_ = icon;
    }
  } else if (key == "fish_vitality") {
    // Swings from -95 degrees at full vitality through 0 at 50 per cent to 95 at none.
    keyed_.tween("meterNeedle", meterNeedle_,
                 {.time = period(), .rotation = 95 - 190 * state_.fish_vitality / 100.0f});
  }
}

void TensionPanel::showTick(const gp::TickResult& tick) {
  // Comes before the flag check, so the fish icon flashes and shrinks back whether or not the
  // panel is up.
  if (tick.hurt) {
    fishIconRed_->alpha = 1;
    fishIconGroup_->xScale = fishIconGroup_->yScale = 0.6f;
    keyed_.tween("fishIcon", fishIconGroup_,
                 {.time = 800, .easing = engine::Easing::InQuad, .xScale = 0.4f, .yScale = 0.4f});
    keyed_.tween("fishIconRed", fishIconRed_, {.time = 800, .easing = engine::Easing::InQuad, .alpha = 0.0f});
  }
  if (!state_.playFlags.isActiveTentionGroup) return;
  const float share = std::max(0.01f, state_.fish_power / 100.0f);
  keyed_.tween("powerBar", powerBar_, {.time = period(), .yScale = share});
  // White up to half power, then ever redder: 75 per cent gives 0.5 for green and blue, 100 per
  // cent gives 0.
  const float g = state_.fish_power < 50 ? 1.0f : 1.0f - (state_.fish_power - 50) / 100.0f * 2;
  powerBar_->fill = {1, g, g, 1};
}

void TensionPanel::showLineHealth() {
  if (state_.playFlags.isActiveTentionGroup)
    lineBar_->yScale = std::max(0.01f, state_.line_vitality / 100.0f);
}

// The flag is set before the slide starts, so figures that arrive while the panel is rising are
// already drawn.
void TensionPanel::raise() {
  state_.playFlags.isActiveTentionGroup = true;
  keyed_.tween("tensionPanel", panel_,
               {.time = 1000, .easing = engine::Easing::OutBack, .y = Screen.BOTTOM + 10});
  keyed_.tween("lineBar", lineBar_,
               {.time = 600, .easing = engine::Easing::InOutQuad, .yScale = 1.0f, .alpha = 1.0f});
  // Only the alpha is animated here; the bar gets its height from showTick.
  powerBar_->yScale = 0.01f;
  keyed_.tween("powerBar", powerBar_, {.time = 1000, .easing = engine::Easing::InOutQuad, .alpha = 1.0f});
  // The top of the bar, where showDistance puts a line that is still at its cast distance.
  marker_->y = kBarBase - kBarHeight;
  marker_->alpha = 0;
  keyed_.tween("marker", marker_, {.time = 1000, .alpha = 1.0f});
  number_->y = marker_->y;
  marginGauge_->y = marker_->y - 30;
  number_->isVisible = marginGauge_->isVisible = true;
}

void TensionPanel::lower() {
  // The flag falls only when the 1500 ms slide has ended, so the figures keep updating while the
  // panel is in view. The text and gauge below vanish at once.
  keyed_.tween(
      "tensionPanel", panel_,
      {.time = 1500, .easing = engine::Easing::InQuad, .y = Screen.BOTTOM + 730, .onComplete = [this] {
         state_.playFlags.isActiveTentionGroup = false;
       }});
  keyed_.tween("lineBar", lineBar_,
               {.time = 1500, .easing = engine::Easing::InOutQuad, .yScale = 0.01f, .alpha = 0.0f});
  keyed_.tween("powerBar", powerBar_,
               {.time = 1500, .easing = engine::Easing::InOutQuad, .yScale = 0.01f, .alpha = 0.0f});
  number_->isVisible = false;
  marginGauge_->isVisible = false;
}

}  // namespace game::source::play
