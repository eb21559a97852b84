// The bite, the nibbling and the fight as the scene plays them; the rules
// themselves are in bite.cpp and fight.cpp.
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



}  // namespace

// Draws a number from 0 to 1000 against a threshold that depends on the tutorial and the tackle's
// hit bonus. A draw that bites is not enough by itself: pickFish must also return a fish before
// isChance is set, and startFight refuses to run without it. The same call then brings up or hides
// the hook button.
void Play::biteCheck() {
  auto& flags = state_.playFlags;
  const int draw = App->random().range(0, 1000);
  const int threshold = gp::biteThreshold(!tutorialDone(), state_.equipment.hitBonus);
  if (gp::bites(draw, threshold, state_)) {
    const int month = user::profile.month;
    // noFishLogged_ keeps this to one log line, however often the check finds the area empty.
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
        sea_->holdFishPictures(state_.hookedFish->id);
        // Repeats every 100 ms until nibble lets the fish go or startFight cancels it under the
        // same key.
        keyed_.runTimer("chancePlay", 100, [this](const engine::TimerEvent&) { nibble(); }, 0);
      }
    }
  }
  const int seconds = static_cast<int>(App->now() / 1000);
  // Whole seconds are compared, so after a prompt at second 10 the next can come at 13. Hiding
  // leaves lastHookPrompt alone, so from then on every check without a chance hides the button
  // again.
  if (seconds > state_.lastHookPrompt + 2) {
    if (flags.isChance) {
      state_.lastHookPrompt = seconds;
      controls_->bringUpHookButton();
    } else {
      controls_->hideHookButton();
    }
  }
}

void Play::nibble() {
  auto& flags = state_.playFlags;
  const gp::Nibble nibble = gp::nibbleOf(App->random().range(0, 1000));
  // isRequestRod holds off a second dip until the rod's callback clears it, so two dips cannot
  // overlap.
  if (nibble == gp::Nibble::Dip && gate(133) && !flags.isRequestRod) {
    vibrate();
    flags.isRequestRod = true;
    rod_->dipTip(App->random().range(70, 120), [this] { state_.playFlags.isRequestRod = false; });
  } else if (nibble == gp::Nibble::Leaves) {
    // The chance and the fish go together. The hook button may stay up until a later biteCheck
    // hides it, but startFight turns the call away meanwhile.
    keyed_.cancelTimer("chancePlay");
    flags.isChance = false;
    state_.hookedFish.reset();
  }
}

// Turns a chance into a fight. The guard turns away a second call, since isChance is cleared and
// isHit set below, and it ensures there is a fish to dereference. Order matters: changeDirection
// returns at once unless directions and isHit are set, and powerTick needs isHit.
void Play::startFight() {
  auto& flags = state_.playFlags;
  if (state_.leaving || flags.isHit || flags.isGameBreak || !flags.isChance || !state_.hookedFish) return;
  gp::HookedFish& fish = *state_.hookedFish;
  gp::rollCatchSize(fish, flags.isMiraclePlay || dev::forceKelpra, state_.equipment.bigBonus, App->random());
  fightStartMs_ = App->now();
  // The record opens with the fish's own figure; fightDraw appends to it while tracing is on.
  fightDraws_ = {fish.fishPer};
  state_.directions = gp::directionList(fish);
  keyed_.runTimer("successTimer", 1000, [this](const engine::TimerEvent&) { state_.fightSeconds += 1; }, 0);
  controls_->hookSet();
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
    keyed_.runTimer(key, 400, [this, blue](const engine::TimerEvent&) {
      sound::playSound("miracle_hit");
      (blue ? sparkBlue_ : sparkRed_)->start(App->now());
    });
  }
  fishShadow_->isVisible = true;
  // If this timer ran on, nibble could draw Leaves and reset hookedFish in the middle of the
  // fight.
  keyed_.cancelTimer("chancePlay");
  keyed_.cancelTimer("playFishing");
  controls_->flashHit([this] { showHint(130); });
  tensionPanel_->raise();
  showDistance();
  updateGauge("line_margin");
  // The first change and the first tick are made directly, because each timer fires only after a
  // full interval.
  changeDirection();
  keyed_.runTimer("changeDegreeFish", fish.change_time_degree, [this](const engine::TimerEvent&) { changeDirection(); }, 0);
  powerTick();
  keyed_.runTimer("changePowerFish", fish.change_time_power, [this](const engine::TimerEvent&) { powerTick(); }, 0);
  sound::playMusic("battle", {.time = 2000});
  markTutorial(133);
}

void Play::changeDirection() {
  if (!state_.playFlags.isHit || state_.playFlags.isGameBreak || state_.directions.empty()) return;
  // Both ends of the draw count, so four directions give 0 to 3. The empty list is turned away
  // above, as its upper end would be -1.
  gp::changeDirection(state_, fightDraw(0, static_cast<int>(state_.directions.size()) - 1));
  if (debug_) debug_->turnArrow();
}

void Play::powerTick() {
  if (!state_.playFlags.isHit || state_.playFlags.isGameBreak || !state_.hookedFish) return;
  applyTick(gp::powerTick(state_, rules(), fightDraw(1, 2)));
}

int Play::fightDraw(int low, int high) {
  const int draw = App->random().range(low, high);
  if (dev::traceFight) fightDraws_.push_back(draw);
  return draw;
}

// Shows the outcome of one tick: the gauges read the new values from state_, while the tick
// carries what just happened. The shadow and the bend move for one power interval, so they arrive
// about when the next tick is due; 100 ms serves when there is no fish.
void Play::applyTick(const gp::TickResult& tick) {
  const double period = state_.hookedFish ? state_.hookedFish->change_time_power : 100;
  if (tick.hurt && tick.vibrateHurt) vibrate();
  for (const char* key : {"fish_position", "line_margin", "fish_power", "fish_vitality", "line_str_per"})
    updateGauge(key);
  tensionPanel_->showTick(tick);
  const float distance = static_cast<float>(gp::metres(state_.lineDistance));
  // The shadow sinks down the screen and grows as the fish nears: at 20 m it lies at CENTER_Y +
  // 150 with scale 0.1, at 4 m at CENTER_Y + 350 with scale 0.5. From 1 m inwards the scale stays
  // at 2, which also avoids dividing by zero.
  keyed_.tween("fishShadow", fishShadow_, {.time = period, .x = Screen.CENTER_X + Screen.CENTER_X / 100 * state_.fish_position,
                                    .y = Screen.CENTER_Y + 150 + (250 - distance * 12.5f),
                                    .xScale = distance > 1 ? 2 / distance : 2.0f,
                                    .yScale = distance > 1 ? 2 / distance : 2.0f});
  rod_->bend(tick.bend, period);
  const float rest = Screen.CENTER_Y + static_cast<float>(state_.equipment.rodRestHeight);
  if (tick.leanIn) {
    rod_->swing({.time = 300, .easing = engine::Easing::InOutQuad, .y = rest + 50, .xScale = 1.3f, .yScale = 1.3f,
              .rotation = 5.0f});
  } else if (tick.leanBack) {
    rod_->swing({.time = 400, .easing = engine::Easing::InOutQuad, .x = Screen.CENTER_X, .y = rest, .xScale = 1.0f,
              .yScale = 1.0f, .rotation = 0.0f});
  }
  showWear(tick.wear);
  // Comes last, so that the final tick's gauges and wear are shown before the fight ends.
  if (tick.ending != Ending::None) endFight(false);
}

void Play::showWear(const gp::WearResult& wear) {
  if (!wear.ran) return;
  if (wear.vibrate) vibrate();
  tensionPanel_->showLineHealth();
  updateGauge("line_vitality");
}

void Play::reelStep() {
  // A finger kept on the reel through the wind-in and the reset winds
  // nothing: the reel turns only while its button is out with the line.
  const auto& flags = state_.playFlags;
  // isHit is not asked for, so the line can also be wound in with no fish on it.
  if (state_.leaving || flags.isGameBreak || !flags.isThrow || !controls_->reelButtonShown()) return;
  controls_->spinReel();
  rod_->turnReel();
  gp::ReelResult step = gp::reelStep(state_, rules());
  showDistance();
  updateGauge("line_margin");
  showWear(step.wear);
  if (step.ending != Ending::None) endFight(step.ending == Ending::Landed);
}

void Play::showDistance() {
  distanceText_->setText(utils::calcDistance(gp::metres(std::max(0, state_.lineDistance))));
  tensionPanel_->showDistance();
}

void Play::updateGauge(const std::string& key) {
  if (debug_) debug_->update(key);
  tensionPanel_->update(key);
  // Tested after the panel has taken the new margin, and only while tutorial step 145 is the
  // current one.
  if (key == "line_margin" && !tutorialDone() && NowTutorialID == 145 && tensionPanel_->slackShare() > 0.25f)
    markTutorial(145);
}

}  // namespace game::source::play
