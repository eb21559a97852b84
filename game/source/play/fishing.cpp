// The bite, the nibbling, the miracle flights and the fight as the scene
// shows them; the rules themselves are in bite.cpp and fight.cpp.
#include <algorithm>

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/dev.h"
#include "game/libs/globals.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/source/play/bite.h"
#include "game/source/play/play.h"

namespace game::source::play {

namespace {

namespace gp = game::play;


constexpr float kBarHeight = 457;
constexpr float kBarBase = -164;  // the bars' base in the panel (154 px above the bottom edge)

}  // namespace

void Play::biteCheck() {
  auto& flags = state_.playFlags;
  const int draw = App->random().range(0, 1000);
  const int threshold = gp::biteThreshold(!tutorialDone(), state_.equipment.hitBonus);
  if (gp::bites(draw, threshold, state_)) {
    const int month = user::profile.month;
    if (!noFishLogged_ && !gp::anyFishBites(state_.areaFish, month)) {
      noFishLogged_ = true;
      utils::log("area " + user::profile.area_id + ": no fish bites in month " + std::to_string(month));
    }
    auto forced = dev::forceFishID.find(user::profile.area_id);
    // A flick that set the hook a moment ago keeps a new chance away; checked
    // first so that a forced list is not skipped by it.
    if (!flags.isGyroHook) {
      gp::PickContext context{.month = month,
                              .tutorialRunning = !tutorialDone(),
                              .forcedList = forced == dev::forceFishID.end() ? nullptr : &forced->second};
      if (auto fish = gp::pickFish(state_, context, App->random())) {
        flags.isChance = true;
        state_.hookedFish = std::move(fish);
        holdFishPictures(state_.hookedFish->id);
        runTimer("chancePlay", 100, [this](const engine::TimerEvent&) { nibble(); }, 0);
      }
    }
  }
  const int seconds = static_cast<int>(App->now() / 1000);
  if (seconds > state_.lastHookPrompt + 2) {
    if (flags.isChance) {
      state_.lastHookPrompt = seconds;
      bringUpHookButton();
    } else {
      hideHookButton();
    }
  }
}

void Play::nibble() {
  auto& flags = state_.playFlags;
  const gp::Nibble nibble = gp::nibbleOf(App->random().range(0, 1000));
  if (nibble == gp::Nibble::Dip && gate(133) && !flags.isRequestRod) {
    vibrate();
    flags.isRequestRod = true;
    tween("rodTip", rodTip_, {.time = 60, .easing = engine::Easing::OutQuad, .yScale = 0.95f});
    runTimer("returnRod", App->random().range(70, 120), [this](const engine::TimerEvent&) {
      tween("rodTip", rodTip_, {.time = 120, .easing = engine::Easing::OutQuad, .yScale = 1.0f,
                                .onComplete = [this] { state_.playFlags.isRequestRod = false; }});
    });
  } else if (nibble == gp::Nibble::Leaves) {
    cancelTimer("chancePlay");
    flags.isChance = false;
    state_.hookedFish.reset();
  }
}

// A flight is not cut short by the end of the cast; its picture lives in the
// backdrop and its tween under its own key.
void Play::drawMiracle() {
  if (state_.playFlags.isMiraclePlay) return;
  const data::Row* event = data::getMiracle(App->random());
  if (event == nullptr) return;
  state_.playFlags.isMiraclePlay = true;
  if (auto old = miracle_.lock()) old->removeSelf();
  const int side = App->random().range(1, 2);
  auto picture = engine::newImage({.parent = backdrop_.get()}, "images/play/obj/" + event->text("id") + ".png");
  miracle_ = picture;
  fishShadow_->toFront();
  const std::string type = event->text("type");
  const float left = static_cast<float>(Screen.LEFT), right = static_cast<float>(Screen.RIGHT);
  const float mirror = side == 1 ? 1.0f : -1.0f;
  float fromX = side == 1 ? right + 100 : left - 100, toX = side == 1 ? left - 100 : right + 100;
  float fromY = Screen.CENTER_Y - 250, toY = Screen.CENTER_Y - 250, fromScale = 1, toScale = 1, fromAlpha = 0.8f, toAlpha = 0.8f;
  double time = 40000;
  std::string sound = "fly_by";
  if (type == "plane_takeoff") {
    toX = side == 1 ? Screen.CENTER_X - 500 : Screen.CENTER_X + 500;
    fromY = Screen.CENTER_Y - 50, toY = Screen.CENTER_Y - 500, fromScale = 0.1f, fromAlpha = 0.3f, toAlpha = 1, time = 30000;
  } else if (type == "airship") {
    time = 50000, sound = "old_plane";
  } else if (type == "miniplane_side") {
    fromY = toY = Screen.CENTER_Y - 150, time = 20000, sound = "old_plane";
  } else if (type == "bird") {
    fromX = side == 1 ? right + 200 : left - 200, toX = side == 1 ? left - 200 : right + 200;
    fromScale = toScale = App->random().range(3, 10) / 10.0f;
    time = App->random().range(400, 750);
    fromY = Screen.CENTER_Y + App->random().range(-150, 150), toY = Screen.CENTER_Y + App->random().range(-150, 150);
    sound = "bird";
  }
  picture->x = fromX, picture->y = fromY, picture->alpha = fromAlpha;
  picture->xScale = fromScale * mirror, picture->yScale = fromScale;
  sound::playSound(sound);
  // Its own tween, not a cast's: it outlives the cast, and only leaving the scene stops it.
  TranArr["miracle"] = App->tweens().to(picture, {.time = time, .x = toX, .y = toY, .xScale = toScale * mirror,
                                                  .yScale = toScale, .alpha = toAlpha, .onComplete = [this] {
                                                    state_.playFlags.isMiraclePlay = false;
                                                  }});
}

void Play::bringUpHookButton() {
  if (gyro_ || !gate(133)) return;
  hookButton_->alpha = 0;
  hookButton_->xScale = hookButton_->yScale = 0.01f;
  tween("hookButton", hookButton_, {.time = 200, .easing = engine::Easing::OutBack, .xScale = 1.0f, .yScale = 1.0f,
                                    .alpha = 1.0f});
}

void Play::hideHookButton() {
  if (hookButton_->alpha <= 0) return;
  tween("hookButton", hookButton_, {.time = 200, .xScale = 0.5f, .yScale = 0.5f, .alpha = 0.0f});
}

bool Play::hookButtonUp() const {
  return hookButton_->alpha > 0.5f;
}

void Play::startFight() {
  auto& flags = state_.playFlags;
  if (state_.leaving || flags.isHit || flags.isGameBreak || !flags.isChance || !state_.hookedFish) return;
  gp::HookedFish& fish = *state_.hookedFish;
  gp::rollCatchSize(fish, flags.isMiraclePlay || dev::forceKelpra, state_.equipment.bigBonus, App->random());
  state_.directions = gp::directionList(fish);
  runTimer("successTimer", 1000, [this](const engine::TimerEvent&) { state_.fightSeconds += 1; }, 0);
  hookButton_->alpha = 0;
  if (!gyro_) {
    tween("riseLever", riseLever_, {.time = 300, .delay = 500, .alpha = 1.0f});
    tween("riseGuide", riseGuide_, {.time = 300, .delay = 500, .alpha = 1.0f});
  }
  hideHint();
  vibrate();
  sound::playSound("hit");
  state_.fish_vitality = 100;
  flags.isChance = false;
  flags.isHit = true;
  state_.hitDistance = state_.lineDistance;
  if (fish.size_now == "xl") {
    const std::string key = fish.rank == "s" ? "showSparkBlue" : "showSparkRed";
    const bool blue = fish.rank == "s";
    runTimer(key, 400, [this, blue](const engine::TimerEvent&) {
      sound::playSound("miracle_hit");
      (blue ? sparkBlue_ : sparkRed_)->start(App->now());
    });
  }
  fishShadow_->isVisible = true;
  cancelTimer("chancePlay");
  cancelTimer("playFishing");
  actionHit_->isVisible = true;
  actionHit_->alpha = 1;
  actionHit_->xScale = actionHit_->yScale = 1;
  tween("actionHit", actionHit_, {.time = 350, .easing = engine::Easing::InExpo, .xScale = 20.0f, .yScale = 20.0f,
                                  .alpha = 0.0f, .onComplete = [this] {
                                    actionHit_->isVisible = false;
                                    actionHit_->xScale = actionHit_->yScale = 1;
                                    showHint(130);
                                  }});
  raiseTensionPanel();
  changeDirection();
  runTimer("changeDegreeFish", fish.change_time_degree, [this](const engine::TimerEvent&) { changeDirection(); }, 0);
  powerTick();
  runTimer("changePowerFish", fish.change_time_power, [this](const engine::TimerEvent&) { powerTick(); }, 0);
  sound::playMusic("battle", {.time = 2000});
  markTutorial(133);
}

void Play::changeDirection() {
  if (!state_.playFlags.isHit || state_.playFlags.isGameBreak || state_.directions.empty()) return;
  gp::changeDirection(state_, App->random().range(0, static_cast<int>(state_.directions.size()) - 1));
  if (debug_) debug_->turnArrow();
}

void Play::powerTick() {
  if (!state_.playFlags.isHit || state_.playFlags.isGameBreak || !state_.hookedFish) return;
  applyTick(gp::powerTick(state_, rules(), App->random().range(1, 2)));
}

void Play::applyTick(const gp::TickResult& tick) {
  const double period = state_.hookedFish ? state_.hookedFish->change_time_power : 100;
  if (tick.hurt) {
    if (tick.vibrateHurt) vibrate();
    fishIconRed_->alpha = 1;
    fishIconGroup_->xScale = fishIconGroup_->yScale = 0.6f;
    tween("fishIcon", fishIconGroup_, {.time = 800, .easing = engine::Easing::InQuad, .xScale = 0.4f, .yScale = 0.4f});
    tween("fishIconRed", fishIconRed_, {.time = 800, .easing = engine::Easing::InQuad, .alpha = 0.0f});
  }
  for (const char* key : {"fish_position", "line_margin", "fish_power", "fish_vitality", "line_str_per"})
    updateGauge(key);
  if (state_.playFlags.isActiveTentionGroup) {
    const float share = std::max(0.01f, state_.fish_power / 100.0f);
    tween("powerBar", powerBar_, {.time = period, .yScale = share});
    const float g = state_.fish_power < 50 ? 1.0f : 1.0f - (state_.fish_power - 50) / 100.0f * 2;
    powerBar_->fill = {1, g, g, 1};
  }
  const float distance = static_cast<float>(gp::metres(state_.lineDistance));
  tween("fishShadow", fishShadow_, {.time = period, .x = Screen.CENTER_X + Screen.CENTER_X / 100 * state_.fish_position,
                                    .y = Screen.CENTER_Y + 150 + (250 - distance * 12.5f),
                                    .xScale = distance > 1 ? 2 / distance : 2.0f,
                                    .yScale = distance > 1 ? 2 / distance : 2.0f});
  if (tick.bend) {
    tween("rodBend", rodGroup_, {.time = period, .yScale = 1 - 0.5f * state_.fish_power / 100});
    tween("rodTip", rodTip_, {.time = period, .yScale = 1 - 0.8f * state_.fish_power / 100});
  } else {
    tween("rodBend", rodGroup_, {.time = 1000, .easing = engine::Easing::InOutQuad, .yScale = 1.0f});
    tween("rodTip", rodTip_, {.time = 1000, .easing = engine::Easing::InOutQuad, .yScale = 1.0f});
  }
  const float rest = Screen.CENTER_Y + static_cast<float>(state_.equipment.rodRestHeight);
  if (tick.leanIn) {
    rodTween({.time = 300, .easing = engine::Easing::InOutQuad, .y = rest + 50, .xScale = 1.3f, .yScale = 1.3f,
              .rotation = 5.0f});
  } else if (tick.leanBack) {
    rodTween({.time = 400, .easing = engine::Easing::InOutQuad, .x = Screen.CENTER_X, .y = rest, .xScale = 1.0f,
              .yScale = 1.0f, .rotation = 0.0f});
  }
  showWear(tick.wear);
  if (tick.ending != Ending::None) endFight(false);
}

void Play::showWear(const gp::WearResult& wear) {
  if (!wear.ran) return;
  if (wear.vibrate) vibrate();
  if (state_.playFlags.isActiveTentionGroup) lineBar_->yScale = std::max(0.01f, state_.line_vitality / 100.0f);
  updateGauge("line_vitality");
}

void Play::reelStep() {
  auto& button = state_.equipment.reelAuto ? reelAutoButton_ : reelButton_;
  // A finger kept on the reel through the wind-in and the reset winds
  // nothing: the reel turns only while its button is out with the line.
  const auto& flags = state_.playFlags;
  if (state_.leaving || flags.isGameBreak || !flags.isThrow || !button->isVisible) return;
  if (state_.equipment.reelAuto) {
    tween("reelTurn", button, {.time = 50, .rotation = button->rotation + 10});
  } else {
    button->rotation += 10;
  }
  reelAnimStep();
  gp::ReelResult step = gp::reelStep(state_, rules());
  setDistance(state_.lineDistance);
  updateGauge("line_margin");
  showWear(step.wear);
  if (step.ending != Ending::None) endFight(step.ending == Ending::Landed);
}

void Play::setDistance(Centimetres distance, bool animate) {
  const double shown = gp::metres(std::max(0, distance));
  distanceText_->setText(utils::calcDistance(shown));
  if (!state_.playFlags.isActiveTentionGroup) return;
  const std::string unit = config::setting.unitname == "cm_kg" ? "m" : "yd";
  panelNumber_->setText(utils::calcDistance(shown) + "  " + unit);
  const double span = gp::metres(state_.castDistance) - 1.5;
  const float f = static_cast<float>(std::max(0.001, span > 0 ? (shown - 1.5) / span : 0.001));
  const float y = kBarBase - kBarHeight * f;
  const double period = animate && state_.hookedFish ? state_.hookedFish->change_time_power : 0;
  if (period > 0) {
    tween("marker", marker_, {.time = period, .y = y});
    tween("panelNumber", panelNumber_, {.time = period, .y = y});
    tween("marginGauge", marginGauge_, {.time = period, .y = y - 30});
  } else {
    marker_->y = panelNumber_->y = y;
    marginGauge_->y = y - 30;
  }
}

void Play::updateGauge(const std::string& key) {
  if (debug_) debug_->update(key);
  const double period = state_.hookedFish ? state_.hookedFish->change_time_power : 100;
  if (key == "line_margin") {
    const float share = std::max(0.01f, std::min(state_.line_margin, 150) / 150.0f);
    tween("marginBar", marginBar_, {.time = period, .xScale = share, .alpha = share <= 0.01f ? 0.0f : 1.0f});
    const int level = share <= 0.25f ? 1 : share <= 0.5f ? 2 : share <= 0.75f ? 3 : 4;
    if (level != marginLevel_) {
      marginLevel_ = level;
      auto icon = engine::newImage({.width = 50, .height = 50, .parent = marginGauge_.get()}, "images/play/ic_margin" + std::to_string(level) + ".png");
      icon->x = marginIcon_->x, icon->y = marginIcon_->y;
      marginIcon_->removeSelf();
      marginIcon_ = icon;
    }
    if (!tutorialDone() && NowTutorialID == 145 && share > 0.25f) markTutorial(145);
  } else if (key == "fish_vitality") {
    tween("meterNeedle", meterNeedle_, {.time = period, .rotation = 95 - 190 * state_.fish_vitality / 100.0f});
  }
}

void Play::raiseTensionPanel() {
  state_.playFlags.isActiveTentionGroup = true;
  tween("tensionPanel", tensionPanel_, {.time = 1000, .easing = engine::Easing::OutBack, .y = Screen.BOTTOM + 10});
  tween("lineBar", lineBar_, {.time = 600, .easing = engine::Easing::InOutQuad, .yScale = 1.0f, .alpha = 1.0f});
  powerBar_->yScale = 0.01f;
  tween("powerBar", powerBar_, {.time = 1000, .easing = engine::Easing::InOutQuad, .alpha = 1.0f});
  marker_->y = kBarBase - kBarHeight;
  marker_->alpha = 0;
  tween("marker", marker_, {.time = 1000, .alpha = 1.0f});
  panelNumber_->y = marker_->y;
  marginGauge_->y = marker_->y - 30;
  panelNumber_->isVisible = marginGauge_->isVisible = true;
  setDistance(state_.lineDistance);
  updateGauge("line_margin");
}

void Play::lowerTensionPanel() {
  tween("tensionPanel", tensionPanel_, {.time = 1500, .easing = engine::Easing::InQuad, .y = Screen.BOTTOM + 730,
                                        .onComplete = [this] { state_.playFlags.isActiveTentionGroup = false; }});
  tween("lineBar", lineBar_, {.time = 1500, .easing = engine::Easing::InOutQuad, .yScale = 0.01f, .alpha = 0.0f});
  tween("powerBar", powerBar_, {.time = 1500, .easing = engine::Easing::InOutQuad, .yScale = 0.01f, .alpha = 0.0f});
}

}  // namespace game::source::play
