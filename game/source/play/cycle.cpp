// The fishing scene's life and the cycle of one cast: entering, the cast, the
// landing, the end of the cast and the winding in, the reset.
#include <cstdio>

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/db.h"
#include "game/libs/dev.h"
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

// Returns null when the app is gone, when another scene is current, or when the scene under that
// name is not a Play, so a caller must test the result before using it.
Play* currentPlay() {
  if (!App || App->scenes().current() != "source.play") return nullptr;
  return dynamic_cast<Play*>(App->scenes().scene("source.play"));
}

// The build order matters. The sea comes first because the rod takes its fish shadow, the rod
// precedes the controls that hold a reference to it, and the tension panel needs the controls'
// group and held finger. loadEquipment runs near the end because it draws on the equipment column
// and the rod.
void Play::onCreate(const nlohmann::json&) {
  config::loadConfig();
  state_ = PlayState{};
  state_.tripMonth = user::profile.month;
  state_.tripWeek = user::profile.week;
  state_.areaFish = data::getFishArea(user::profile.area_id);

  game::play::ensureDefaultGear();
  sea_ = std::make_unique<SeaAndSky>(view(), state_, keyed_);
  fishShadow_ = sea_->fishShadow();
  buildStatusBar();
  equipColumn_ = engine::newGroup(&view());
  adviceColumn_ = engine::newGroup(&view());
  lineLayer_ = engine::newGroup(&view());
  rod_ = std::make_unique<Rod>(*lineLayer_, view(), state_, keyed_, fishShadow_);
  // Settled once for the life of the scene: the player's setting alone is not enough, the device
  // must have the sensor too.
  const bool gyro = config::setting.usegyro == 1 && App->device().hasGyroscope();
  controls_ = std::make_unique<RodControls>(
      view(), state_, keyed_, *rod_, gyro,
      ControlsHost{.gate = [this](int step) { return gate(step); },
                   .gateEither = [this](int stepA, int stepB) { return gate(stepA, stepB); },
                   .castLine = [this] { castLine(); },
                   .startFight = [this] { startFight(); },
                   .reelStep = [this] { reelStep(); },
                   .showHint = [this](std::optional<double> text) { showHint(text); },
                   .hideHint = [this] { hideHint(); }});
  tensionPanel_ = std::make_unique<TensionPanel>(view(), state_, keyed_, controls_->controller(), controls_->heldFinger());
  buildFooter();
  buildResult();
  buildSparks();
  tackleBox_ = std::make_unique<TackleBox>(view(), state_, keyed_, [this] { loadEquipment(); });
  homeWindow_ = std::make_unique<HomeWindow>(view(), state_, [this] { showHint(); });
  view().insert(share::calendarHeader());
  view().insert(share::header());
  view().insert(tutorial::createTutorial());
  buildDebugOverlay();
  stackLayers();
  loadEquipment();
  tensionPanel_->placeBySavedSide(false);

  keyed_.runTimer("startFooter", 1500, [this](const engine::TimerEvent&) { footer_->slideIn(); });
  keyed_.runTimer("startInfo", kStartDelayMs, [this](const engine::TimerEvent&) {
    if (NowTutorialID == 65) markTutorial(65);
    showHint(90);
  });
  // The permit flag starts out unset with the fresh state and is raised just before the button
  // pops in.
  keyed_.runTimer("startThrowButtun", kStartDelayMs, [this](const engine::TimerEvent&) {
    state_.playFlags.isPermitBtnThrow = true;
    controls_->popInThrowButton();
  });
  if (usesGyro())
    gyroListener_ = App->sensors().onGyroscope([this](const engine::GyroSample& s) { controls_->onGyro(s); });
  sound::playMusic("sea", {.time = 1600});
  db::forwardWeek();
  user::loadUdb();
}

// The shake listener waits until the scene is shown, while the gyroscope listener is added in
// onCreate; removeSensors takes away both.
void Play::onDidShow(const nlohmann::json&) {
  if (usesGyro()) shakeListener_ = App->sensors().onShake([this] { controls_->onShake(); });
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

// Runs on hiding and again on destroy. Emptying the handles makes the second call do nothing, and
// the App test covers a teardown after the app itself has gone.
void Play::removeSensors() {
  if (!App) return;
  if (shakeListener_) App->sensors().remove(shakeListener_);
  if (gyroListener_) App->sensors().remove(gyroListener_);
  shakeListener_ = gyroListener_ = {};
}

bool Play::tutorialDone() const {
  return user::profile.is_tutorial_done == 1;
}

bool Play::gate(int step) const {
  return tutorialDone() || utils::checkTutorialProcess(step);
}

// Passes when either step does. With the tutorial done the first call already answers true, so
// stepB is looked up only while the tutorial runs.
bool Play::gate(int stepA, int stepB) const {
  return gate(stepA) || (!tutorialDone() && utils::checkTutorialProcess(stepB));
}

void Play::markTutorial(int step) {
  if (!tutorialDone() && NowTutorialID == step) db::updateTutorial(step, "done");
}

void Play::vibrate() {
  if (config::setting.vibration == 1) App->device().vibrate(100);
}

// Built afresh from the state on each call, so a change of tackle counts from the next call on.
// The line strength is the one loadEquipment worked out.
game::play::FightRules Play::rules() const {
  return {.lineStrength = fightStrength_,
          .reelSpeed = state_.equipment.reelSpeed,
          .tutorialDone = tutorialDone()};
}

// The new equipment must be in the state before the strength is derived and the column and rod are
// drawn. The tackle box calls this again through its callback.
void Play::loadEquipment() {
  state_.equipment = game::play::loadEquipment();
  fightStrength_ = game::play::lineStrengthFor(state_.equipment);
  drawEquipmentColumn();
  rod_->draw();
}

void Play::castLine() {
  if (state_.leaving) return;
  auto& flags = state_.playFlags;
  flags.isThrow = true;
  hideHint();
  sound::playSound("throw");
  // The equipment's bonus is added to the base count given to this timer; endFight cancels
  // whatever is left of it when the cast ends.
  keyed_.runTimer("execMiracle", 100, [this](const engine::TimerEvent&) { sea_->drawMiracle(); },
             init::defaultMiracleChanceNum + state_.equipment.miracleBonus);
  // Two swings in a row: a quick 60 ms throw, then 300 ms to straighten. The phase becomes Playing
  // only when the first one completes.
  rod_->swing({.time = 60,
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
              rod_->swing({.time = 300, .easing = engine::Easing::InOutQuad, .yScale = 0.7f, .rotation = 0.0f});
            }});
  state_.lineDistance = game::play::kCastStart;
  showDistance();
  // The line flies out one step per tick while the button is held, with the last step cut to
  // kCastMax. A release, or reaching the maximum, is acted on at the next tick, which lands the
  // line instead of adding to it.
  keyed_.runTimer("addDistance", game::play::kCastStepMs, [this](const engine::TimerEvent&) {
    if (state_.playFlags.isTouchBtnThrow && state_.lineDistance < game::play::kCastMax) {
      state_.lineDistance = std::min(game::play::kCastMax, state_.lineDistance + game::play::kCastStep);
      showDistance();
      // Only a distance strictly above kBiteMin sets the flag; a shorter cast leaves it as it was,
      // and resetCast clears it.
      if (state_.lineDistance > game::play::kBiteMin) state_.playFlags.isFishing = true;
    } else {
      landLine();
    }
  }, 0);
}

// addDistance repeats until cancelled, so it is stopped first; otherwise its next tick would land
// the line again. The water phase follows 500 ms later through lineInWater.
void Play::landLine() {
  keyed_.cancelTimer("addDistance");
  hideHint();
  keyed_.runTimer("showHint", 200, [this](const engine::TimerEvent&) { showHint(120); });
  sound::playSound("drop");
  rod_->toRest(300);
  controls_->dropThrowButton();
  markTutorial(123);
  keyed_.runTimer("dropDistance", 500, [this](const engine::TimerEvent&) { lineInWater(); });
}

// Keeps the length of the cast before reeling changes lineDistance; the log reports it later. From
// here the bite check runs every 500 ms and the line is redrawn about 30 times a second, until
// endFight cancels both timers.
void Play::lineInWater() {
  state_.castDistance = state_.lineDistance;
  keyed_.runTimer("playFishing", 500, [this](const engine::TimerEvent&) { biteCheck(); }, 0);
  controls_->popInReelButton();
  keyed_.runTimer("createLine", 33, [this](const engine::TimerEvent&) { rod_->redrawLine(); }, 0);
}

void Play::endFight(bool landed) {
  auto& flags = state_.playFlags;
  controls_->shrinkReelButtons();
  keyed_.cancelTimer("createLine");
  keyed_.cancelTimer("execMiracle");
  controls_->hideHookButton();
  controls_->hideLever();
  // The lines above may run again on a repeated call, but the rest happens once per cast: a second
  // pass would log the cast twice and restart the winding in. resetCast clears the flag for the
  // next cast.
  if (flags.isGameBreak) return;
  flags.isGameBreak = true;
  hideHint();
  tensionPanel_->lower();
  keyed_.cancelTimer("playFishing");
  // With no fish on the hook, a pending chance and its fish are dropped before the ending is
  // worked out and logged.
  if (!flags.isHit) {
    keyed_.cancelTimer("chancePlay");
    flags.isChance = false;
    state_.hookedFish.reset();
  }
  const Ending ending = landed ? Ending::Landed : game::play::failureEnding(state_);
  runEnding(ending);
  logCast(ending);
  keyed_.cancelTimer("successTimer");
  keyed_.cancelTimer("changeDegreeFish");
  keyed_.cancelTimer("changePowerFish");
  rod_->hideLine();
  if (state_.equipment.reelAuto) keyed_.cancelTimer("execWindReel");
  // Winds the line in, gently after a landing and ten times faster otherwise. From 100, a lost
  // cast takes 5 ticks of 20, about 330 ms, and a landed one 50 ticks of 2, about 3.3 s. The
  // ending is captured by value because this function has returned by then.
  keyed_.runTimer("minusDistance", 66, [this, ending](const engine::TimerEvent&) {
    state_.lineDistance -= ending == Ending::Landed ? 2 : 20;
    rod_->turnReel();
    if (ending != Ending::Landed) rod_->turnReel();
    showDistance();
    // The last step may pass zero, as 30 goes to 10 and then to -10, so the test is for anything
    // not above zero; resetCast sets the distance back to exactly 0.
    if (state_.lineDistance > 0) return;
    keyed_.cancelTimer("minusDistance");
    // After a landing the success screen's next button goes back to idle.
    if (ending != Ending::Landed) backToIdle();
  }, 0);
}

// An Empty ending shows no screen of its own; the cast just winds in and goes back to idle.
void Play::runEnding(Ending ending) {
  if (ending == Ending::Landed) return showLanding();
  if (ending == Ending::Snapped || ending == Ending::GotAway) showLoss(ending);
}

// The hint comes before the reset because resetCast may hide it again in favour of the equipment
// notice or the home window.
void Play::backToIdle() {
  showHint(90);
  resetCast();
  controls_->popInThrowButton();
}

// Must run before resetCast, which clears the fish and the numbers. An Empty ending leaves the
// fish fields blank, and the score is 0 unless the fish was landed.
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
  if (dev::traceFight && hooked) {
    std::string draws;
    for (int draw : fightDraws_) draws += (draws.empty() ? "" : ",") + std::to_string(draw);
    char at[40];
    // Seventeen significant digits are enough to read the same double back exactly, so the logged
    // start time loses nothing.
    std::snprintf(at, sizeof at, "%.17g", fightStartMs_);
    utils::log(std::string("fight at=") + at + " draws=" + draws);
  }
  utils::log(line);
}

// Brings the state, gauges, flags and controls back to the start of a cast. The values are set
// before the gauges are refreshed, since those are drawn from the state. After a landing this
// waits for the success screen's next button, so the fish stays available until then.
void Play::resetCast() {
  auto& flags = state_.playFlags;
  state_.lineDistance = state_.line_str_per = state_.line_margin = state_.fish_power = 0;
  state_.fishDirection = state_.castDistance = state_.fish_position = state_.fish_vitality = 0;
  state_.line_vitality = 100;
  state_.riseStock = 0;
  showDistance();
  for (const char* key : {"fish_power", "fish_position", "line_margin", "line_vitality", "fish_vitality", "line_str_per"})
    updateGauge(key);
  flags.isFishing = flags.isThrow = flags.isHit = flags.isGameBreak = false;
  flags.isRiseThuru = flags.isRise = flags.isReel = flags.isChance = false;
  flags.isPermitBtnThrow = true;
  // endFight cancels this timer only when no fish was hit, so it is cancelled here for the other
  // casts.
  keyed_.cancelTimer("chancePlay");
  controls_->shrinkReelButtons();
  state_.throwPhase = game::play::ThrowPhase::Sleep;
  state_.fightSeconds = 0;
  controls_->resetHookButton();
  fishShadow_->isVisible = false;
  state_.hookedFish.reset();
  rod_->reset();
  controls_->hideLever();
  user::loadUdb();
  sound::stopMusic("success", {.time = 500});
  success_->hideBanner();
  // Only one window opens per reset, and the equipment notice goes first. Its flag is cleared as
  // it opens, so a reached daily limit brings up the home window at a later reset.
  if (flags.isEquipChange) {
    hideHint();
    showChangeEquip();
  } else if (state_.catchCount >= init::defaultFishPerDay) {
    hideHint();
    homeWindow_->show(true);
  }
}

// The hint window belongs to the footer's windows; with hints off (every
// start of the game) it never opens.
void Play::showHint(std::optional<double> text) {
  // Hints asked for before the footer is built are dropped.
  if (footer_) footer_->showHint(text);
}

void Play::hideHint() {
  if (footer_) footer_->hideHint();
}

// The empty-tackle notice is one of the footer's windows.
void Play::showChangeEquip() {
  // Cleared as the notice opens, so one change of tackle gives one notice.
  state_.playFlags.isEquipChange = false;
  footer_->showChangeEquip();
}

}  // namespace game::source::play
