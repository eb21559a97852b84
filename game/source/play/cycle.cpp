// The fishing scene's life and the cycle of one cast: entering, the cast, the
// landing, the end of the cast and the winding in, the reset, going home.
#include <cstdio>

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/init.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/tutorial.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/source/play/gear.h"
#include "game/source/play/play.h"

namespace game::source::play {

Play* currentPlay() {
  if (!App || App->scenes().current() != "source.play") return nullptr;
  return dynamic_cast<Play*>(App->scenes().scene("source.play"));
}

void Play::onCreate(const nlohmann::json&) {
  config::loadConfig();
  state_ = PlayState{};
  state_.tripMonth = user::profile.month;
  state_.tripWeek = user::profile.week;
  state_.areaFish = data::getFishArea(user::profile.area_id);
  gyro_ = config::setting.usegyro == 1 && App->device().hasGyroscope();

  game::play::ensureDefaultGear();
  buildBackdrop();
  buildStatusBar();
  equipColumn_ = engine::newGroup(&view());
  adviceColumn_ = engine::newGroup(&view());
  lineLayer_ = engine::newGroup(&view());
  buildRod();
  buildTensionPanel();
  buildControls();
  buildFooter();
  buildResult();
  buildSparks();
  buildTackleBox();
  buildHomeWindow();
  view().insert(share::calendarHeader());
  view().insert(share::header());
  view().insert(tutorial::createTutorial());
  buildDebugOverlay();
  stackLayers();
  loadEquipment();
  placeByAlign(false);

  runTimer("startFooter", 1500, [this](const engine::TimerEvent&) { footer_->slideIn(); });
  runTimer("startInfo", kStartDelayMs, [this](const engine::TimerEvent&) {
    if (NowTutorialID == 65) markTutorial(65);
    showHint(90);
  });
  runTimer("startThrowButtun", kStartDelayMs, [this](const engine::TimerEvent&) {
    state_.playFlags.isPermitBtnThrow = true;
    popInThrowButton();
  });
  if (gyro_) gyroListener_ = App->sensors().onGyroscope([this](const engine::GyroSample& s) { onGyro(s); });
  sound::playMusic("sea", {.time = 1600});
  db::forwardWeek();
  user::loadUdb();
}

void Play::onDidShow(const nlohmann::json&) {
  if (gyro_) shakeListener_ = App->sensors().onShake([this] { onShake(); });
}

// Leaving: nothing of the cast may act any more, and the sensors stop at
// once rather than after the cross-fade.
void Play::onWillHide() {
  state_.leaving = true;
  removeSensors();
}

void Play::destroy() {
  removeSensors();
}

void Play::removeSensors() {
  if (!App) return;
  if (shakeListener_) App->sensors().remove(shakeListener_);
  if (gyroListener_) App->sensors().remove(gyroListener_);
  shakeListener_ = gyroListener_ = {};
}

void Play::runTimer(const std::string& key, double delay, std::function<void(const engine::TimerEvent&)> fire,
                    int iterations) {
  cancelTimer(key);
  TimerArr[key] = startTimer(
      delay,
      [this, fire = std::move(fire)](const engine::TimerEvent& event) {
        if (!state_.leaving) fire(event);
      },
      iterations);
}

void Play::cancelTimer(const std::string& key) {
  auto found = TimerArr.find(key);
  if (found == TimerArr.end()) return;
  utils::timerCancel(found->second);
  TimerArr.erase(found);
}

void Play::tween(const std::string& key, const std::shared_ptr<engine::Node>& node, engine::TweenOptions options) {
  cancelTween(key);
  if (options.onComplete) {
    options.onComplete = [this, then = std::move(options.onComplete)] {
      if (!state_.leaving) then();
    };
  }
  TranArr[key] = App->tweens().to(node, std::move(options));
}

void Play::cancelTween(const std::string& key) {
  auto found = TranArr.find(key);
  if (found == TranArr.end()) return;
  utils::transitionCancel(found->second);
  TranArr.erase(found);
}

bool Play::tutorialDone() const {
  return user::profile.is_tutorial_done == 1;
}

bool Play::gate(int step) const {
  return tutorialDone() || utils::checkTutorialProcess(step);
}

bool Play::gate(int stepA, int stepB) const {
  return gate(stepA) || (!tutorialDone() && utils::checkTutorialProcess(stepB));
}

void Play::markTutorial(int step) {
  if (!tutorialDone() && NowTutorialID == step) db::updateTutorial(step, "done");
}

void Play::vibrate() {
  if (config::setting.vibration == 1) App->device().vibrate(100);
}

game::play::FightRules Play::rules() const {
  return {.lineStrength = fightStrength_,
          .reelSpeed = state_.equipment.reelSpeed,
          .tutorialDone = tutorialDone()};
}

void Play::loadEquipment() {
  state_.equipment = game::play::loadEquipment();
  fightStrength_ = game::play::lineStrengthFor(state_.equipment);
  drawEquipmentColumn();
  drawRodAndReel();
}

void Play::castLine() {
  if (state_.leaving) return;
  auto& flags = state_.playFlags;
  flags.isThrow = true;
  hideHint();
  sound::playSound("throw");
  runTimer("execMiracle", 100, [this](const engine::TimerEvent&) { drawMiracle(); },
             init::defaultMiracleChanceNum + state_.equipment.miracleBonus);
  rodTween({.time = 60,
            .easing = engine::Easing::OutQuad,
            .x = Screen.CENTER_X,
            .y = Screen.CENTER_Y + static_cast<float>(state_.equipment.rodRestHeight),
            .xScale = 1.0f,
            .yScale = 0.6f,
            .rotation = -5.0f,
            .alpha = 1.0f,
            .onComplete = [this] {
              showHint(110);
              state_.throwPhase = game::play::ThrowPhase::Playing;
              rodTween({.time = 300, .easing = engine::Easing::InOutQuad, .yScale = 0.7f, .rotation = 0.0f});
            }});
  state_.lineDistance = game::play::kCastStart;
  setDistance(state_.lineDistance);
  runTimer("addDistance", game::play::kCastStepMs, [this](const engine::TimerEvent&) {
    if (state_.playFlags.isTouchBtnThrow && state_.lineDistance < game::play::kCastMax) {
      state_.lineDistance = std::min(game::play::kCastMax, state_.lineDistance + game::play::kCastStep);
      setDistance(state_.lineDistance);
      if (state_.lineDistance > game::play::kBiteMin) state_.playFlags.isFishing = true;
    } else {
      landLine();
    }
  }, 0);
}

void Play::landLine() {
  cancelTimer("addDistance");
  hideHint();
  runTimer("showHint", 200, [this](const engine::TimerEvent&) { showHint(120); });
  sound::playSound("drop");
  rodToRest(300);
  tween("throwButton", throwButton_, {.time = 500, .easing = engine::Easing::InQuad, .xScale = 0.1f, .yScale = 0.1f,
                                      .alpha = 0.0f, .onComplete = [this] { throwButton_->isVisible = false; }});
  markTutorial(123);
  runTimer("dropDistance", 500, [this](const engine::TimerEvent&) { lineInWater(); });
}

void Play::lineInWater() {
  state_.castDistance = state_.lineDistance;
  runTimer("playFishing", 500, [this](const engine::TimerEvent&) { biteCheck(); }, 0);
  auto& button = state_.equipment.reelAuto ? reelAutoButton_ : reelButton_;
  button->isVisible = true;
  button->xScale = button->yScale = 0.1f;
  button->alpha = 0;
  tween(state_.equipment.reelAuto ? "reelAutoButton" : "reelButton", button, {.time = 500, .easing = engine::Easing::OutBack, .xScale = 1.0f, .yScale = 1.0f,
                               .alpha = 1.0f});
  runTimer("createLine", 33, [this](const engine::TimerEvent&) { redrawLine(); }, 0);
}

void Play::endFight(bool landed) {
  auto& flags = state_.playFlags;
  shrinkReelButtons();
  cancelTimer("createLine");
  cancelTimer("execMiracle");
  hideHookButton();
  riseLever_->alpha = riseGuide_->alpha = 0;
  if (flags.isGameBreak) return;
  flags.isGameBreak = true;
  hideHint();
  lowerTensionPanel();
  cancelTimer("playFishing");
  panelNumber_->isVisible = false;
  marginGauge_->isVisible = false;
  if (!flags.isHit) {
    cancelTimer("chancePlay");
    flags.isChance = false;
    state_.hookedFish.reset();
  }
  const Ending ending = landed ? Ending::Landed : game::play::failureEnding(state_);
  runEnding(ending);
  logCast(ending);
  cancelTimer("successTimer");
  cancelTimer("changeDegreeFish");
  cancelTimer("changePowerFish");
  if (fishingLine_) fishingLine_->isVisible = false;
  if (state_.equipment.reelAuto) cancelTimer("execWindReel");
  runTimer("minusDistance", 66, [this, ending](const engine::TimerEvent&) {
    state_.lineDistance -= ending == Ending::Landed ? 2 : 20;
    reelAnimStep();
    if (ending != Ending::Landed) reelAnimStep();
    setDistance(state_.lineDistance);
    if (state_.lineDistance > 0) return;
    cancelTimer("minusDistance");
    if (ending == Ending::Landed) {
      landedWoundIn();
    } else {
      backToIdle();
    }
  }, 0);
}

void Play::runEnding(Ending ending) {
  if (ending == Ending::Landed) return showLanding();
  if (ending == Ending::Snapped || ending == Ending::GotAway) showLoss(ending);
}

// After a landing the success screen's next button goes back to idle.
void Play::landedWoundIn() {}

void Play::backToIdle() {
  showHint(90);
  resetCast();
  popInThrowButton();
}

void Play::logCast(Ending ending) const {
  const auto& fish = state_.hookedFish;
  const bool hooked = fish.has_value() && ending != Ending::Empty;
  char line[320];
  std::snprintf(line, sizeof line,
                "cast ending=%s fish=%s cast=%.2f hit=%.2f seconds=%d health=%d length=%s weight=%s size=%s "
                "score=%lld",
                game::play::endingName(ending), hooked ? fish->id.c_str() : "",
                game::play::metres(state_.castDistance), game::play::metres(state_.hitDistance),
                state_.fightSeconds, state_.fish_vitality, hooked ? std::to_string(fish->length).c_str() : "",
                hooked ? std::to_string(fish->weight).c_str() : "", hooked ? fish->size_now.c_str() : "",
                ending == Ending::Landed ? state_.catchScore : 0LL);
  utils::log(line);
}

void Play::resetCast() {
  auto& flags = state_.playFlags;
  state_.lineDistance = state_.line_str_per = state_.line_margin = state_.fish_power = 0;
  state_.fishDirection = state_.castDistance = state_.fish_position = state_.fish_vitality = 0;
  state_.line_vitality = 100;
  state_.riseStock = 0;
  setDistance(0);
  for (const char* key : {"fish_power", "fish_position", "line_margin", "line_vitality", "fish_vitality", "line_str_per"})
    updateGauge(key);
  flags.isFishing = flags.isThrow = flags.isHit = flags.isGameBreak = false;
  flags.isRiseThuru = flags.isRise = flags.isReel = flags.isChance = false;
  flags.isPermitBtnThrow = true;
  cancelTimer("chancePlay");
  shrinkReelButtons();
  state_.throwPhase = game::play::ThrowPhase::Sleep;
  state_.fightSeconds = 0;
  // An early end can cut the hook button's flight to the lever short, and
  // with it the tween's completion that brings it back.
  cancelTween("hookButton");
  hookButton_->x = throwButton_->x;
  hookButton_->y = throwButton_->y;
  hookButton_->alpha = 0;
  hookButton_->xScale = hookButton_->yScale = 1;
  fishShadow_->isVisible = false;
  state_.hookedFish.reset();
  cancelTween("rod");
  rodView_->x = Screen.CENTER_X;
  rodView_->y = Screen.CENTER_Y + static_cast<float>(state_.equipment.rodRestHeight);
  rodView_->xScale = rodView_->yScale = 1;
  rodView_->alpha = 1;
  rodView_->rotation = 0;
  rodGroup_->xScale = rodGroup_->yScale = 1;
  rodTip_->yScale = 1;
  riseLever_->alpha = riseGuide_->alpha = 0;
  user::loadUdb();
  sound::stopMusic("success", {.time = 500});
  success_->hideBanner();
  if (flags.isEquipChange) {
    hideHint();
    showChangeEquip();
  } else if (state_.catchCount >= init::defaultFishPerDay) {
    hideHint();
    showHomeConfirm(true);
  }
}

void Play::popInThrowButton() {
  throwButton_->isVisible = true;
  throwButton_->alpha = 0;
  throwButton_->xScale = throwButton_->yScale = 0.1f;
  tween("throwButton", throwButton_,
        {.time = 500, .easing = engine::Easing::OutBack, .xScale = 1.0f, .yScale = 1.0f, .alpha = 1.0f});
}

void Play::showHomeConfirm(bool forced) {
  if (state_.leaving) return;
  hideHint();
  share::showDim(dim_, "play_dim");
  homeBody_->setText(utils::getLang("play", forced ? 260 : 250));
  homeClose_->isVisible = !forced;
  share::popIn(homeWindow_, "homeWindow");
}

void Play::hideHomeConfirm() {
  share::hideDim(dim_, "play_dim");
  share::popOut(homeWindow_, "homeWindow");
}

bool Play::homeConfirmShowing() const {
  return homeWindow_->isVisible && homeWindow_->alpha >= 0.1f;
}

void Play::goHomeYes() {
  if (homeYesDone_) return;
  homeYesDone_ = true;
  state_.leaving = true;
  sound::playSound("click");
  sound::playSound("door");
  hideHomeConfirm();
  db::resetTodayFish();
  sound::stopMusic("sea", {.time = 500});
  App->gotoScene("source.indicate",
                 {.effect = engine::SceneEffect::CrossFade,
                  .time = 300,
                  .params = {{"page", "source.home"},
                             {"text", nlohmann::json::array({utils::getLang("play", 390)})},
                             {"showtime", 3000},
                             {"stopMusicName", "battle"}}});
}

// The hint window belongs to the footer's windows; with hints off (every
// start of the game) it never opens.
void Play::showHint(std::optional<double> text) {
  if (text) hintText_ = *text;
  if (footer_) footer_->showHint(text);
}

void Play::hideHint() {
  if (footer_) footer_->hideHint();
}

// The empty-tackle notice is one of the footer's windows.
void Play::showChangeEquip() {
  state_.playFlags.isEquipChange = false;
  footer_->showChangeEquip();
}

}  // namespace game::source::play
