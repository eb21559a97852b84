#include "game/source/play/autoplay.h"

#include <memory>

#include "engine/runtime/runtime.h"
#include "game/libs/dev.h"
#include "game/libs/globals.h"
#include "game/libs/utils.h"
#include "game/source/play/play.h"

namespace game::source::play {

namespace {

constexpr int kFinger = 7;             // autoplay's own finger, apart from the script's
constexpr double kGiveUpWaitMs = 60000;  // no bite in a minute: wind in and cast again

// The visible node with this touch id, searched from the top of the view.
std::shared_ptr<engine::Node> findVisible(const engine::Group& group, const std::string& id) {
  const auto& children = group.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const auto& node = *it;
    if (!node->isVisible || node->alpha < 0.1f) continue;
    if (node->id == id) return node;
    if (node->isGroup()) {
      if (auto found = findVisible(static_cast<const engine::Group&>(*node), id)) return found;
    }
  }
  return nullptr;
}

class Autoplay {
 public:
  explicit Autoplay(int casts) : castsLeft_(casts) {}

  engine::Runtime::AutoplayTurn frame();

 private:
  enum class Phase { Idle, Holding, Waiting, Fighting, WindingIn };
  enum class Held { None, Throw, Reel, Rise };

  // A cast already under way is played on from where it stands.
  void takeOver(const Play& play);
  void press(Held what, engine::Point at);
  void lift();
  bool tapIfShown(Play& play, const std::string& id);
  void cast(Play& play);
  void wait(Play& play);
  void fight(Play& play);

  int castsLeft_;
  bool started_ = false;
  Phase phase_ = Phase::Idle;
  Held held_ = Held::None;
  engine::Point fingerAt_{};
  double holdUntil_ = 0;
  double waitingSince_ = 0;
  double biteSeenAt_ = -1;  // when the bite first showed; -1 while none shows
  bool tapPending_ = false;
  float reelWiggle_ = 6;
  double reelProgressAt_ = 0;
  game::play::Centimetres reelFrom_ = 0;
  FightPlayer hands_;
};

void Autoplay::press(Held what, engine::Point at) {
  lift();
  App->touch().press(kFinger, at.x, at.y);
  held_ = what;
  fingerAt_ = at;
}

void Autoplay::lift() {
  if (held_ == Held::None) return;
  App->touch().release(kFinger, fingerAt_.x, fingerAt_.y);
  held_ = Held::None;
}

bool Autoplay::tapIfShown(Play& play, const std::string& id) {
  auto node = findVisible(play.view(), id);
  if (!node) return false;
  lift();
  const engine::Bounds box = node->contentBounds();
  const engine::Point centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
  App->touch().press(kFinger, centre.x, centre.y);
  App->touch().release(kFinger, centre.x, centre.y);
  return true;
}

void Autoplay::takeOver(const Play& play) {
  const auto& flags = play.state().playFlags;
  if (flags.isGameBreak) {
    phase_ = Phase::WindingIn;
  } else if (flags.isHit) {
    phase_ = Phase::Fighting;
  } else if (flags.isThrow) {
    phase_ = Phase::Waiting;
    waitingSince_ = App->now();
  }
}

engine::Runtime::AutoplayTurn Autoplay::frame() {
  const engine::Runtime::AutoplayTurn kPlaying{}, kDone{.done = true, .refusal = {}};
  Play* play = currentPlay();
  if (play == nullptr || play->state().leaving) {
    lift();
    if (play == nullptr) utils::log("autoplay: the fishing scene is not on screen");
    return kDone;
  }
  if (!started_) {
    // The tutorial's steps are the script's to play, not autoplay's.
    if (!play->tutorialDone())
      return {.refusal = "autoplay needs the tutorial done or skipped (--dev skipTutorial=true)"};
    started_ = true;
    takeOver(*play);
  }
  if (findVisible(play->view(), "btn_home_yes")) {
    lift();
    return kDone;  // the trip's limit: the player can only go home now
  }
  // The tutorial's steps after a landing hold the success screen: the cast
  // is over and the script closes them.
  if (phase_ == Phase::WindingIn && isTutorialOpen) {
    lift();
    return kDone;
  }
  // Like a player, the windows a cast brings up are closed and the reward
  // taken; so are the tutorial's steps that open during the cast.
  if (tapIfShown(*play, "btn_success_next") || tapIfShown(*play, "btn_change_equip_close")) return kPlaying;
  if (phase_ != Phase::Idle && isTutorialOpen && tapIfShown(*play, "btn_yes")) return kPlaying;
  if (tapPending_) {
    lift();
    tapPending_ = false;
  }
  const auto& flags = play->state().playFlags;
  switch (phase_) {
    case Phase::Idle:
      if (castsLeft_ == 0) return kDone;
      cast(*play);
      break;
    case Phase::Holding:
      if (play->usesGyro() && play->state().throwPhase == game::play::ThrowPhase::Ready && !flags.isThrow)
        App->sensors().shake();
      if (App->now() >= holdUntil_ && flags.isThrow) {
        lift();
        phase_ = Phase::Waiting;
        waitingSince_ = App->now();
      }
      break;
    case Phase::Waiting:
      wait(*play);
      break;
    case Phase::Fighting:
      fight(*play);
      break;
    case Phase::WindingIn:
      if (play->throwButtonUp()) {
        --castsLeft_;
        phase_ = Phase::Idle;
      }
      break;
  }
  if (flags.isGameBreak && phase_ != Phase::WindingIn) {
    lift();
    App->sensors().setSteadyRate(0);
    phase_ = Phase::WindingIn;
  }
  return kPlaying;
}

void Autoplay::cast(Play& play) {
  if (!play.throwButtonUp()) return;
  press(Held::Throw, play.throwButtonPoint());
  holdUntil_ = App->now() + (dev::autoplayCastHoldMs > 0 ? dev::autoplayCastHoldMs
                                                          : App->random().range(kCastHoldMinMs, kCastHoldMaxMs));
  phase_ = Phase::Holding;
}

void Autoplay::wait(Play& play) {
  const auto& state = play.state();
  if (state.playFlags.isHit) {
    phase_ = Phase::Fighting;
    hands_ = FightPlayer{};
    return;
  }
  if (state.playFlags.isChance && held_ != Held::Reel) {
    // The bite shows as the hook button or, without it, as the rod tip's dip.
    const bool biteShows = play.usesGyro() ? state.playFlags.isRequestRod : play.hookButtonUp();
    if (biteShows && biteSeenAt_ < 0) biteSeenAt_ = App->now();
    if (biteSeenAt_ < 0 || App->now() - biteSeenAt_ < kReactionMs) return;
    biteSeenAt_ = -1;
    if (play.usesGyro()) {
      App->sensors().flick(App->now());
    } else if (play.hookButtonUp()) {
      press(Held::Throw, play.throwButtonPoint());  // the hook button stands where the throw button was
      tapPending_ = true;
    }
    return;
  }
  biteSeenAt_ = -1;
  if (App->now() - waitingSince_ > kGiveUpWaitMs && play.reelButtonUp()) fight(play);
}

void Autoplay::fight(Play& play) {
  // Before the hook-set only an empty line is wound in.
  const bool watches = play.state().playFlags.isHit && !dev::autoplayHoldsReel;
  const FightMove move = watches ? hands_.move(App->now(), play.state()) : FightMove{.reel = true};
  if (play.usesGyro()) App->sensors().setSteadyRate(move.rise ? engine::Sensors::kTiltRate : 0);
  if (move.rise && !play.usesGyro()) {
    if (held_ != Held::Rise) {
      engine::Point lever = play.riseLeverPoint();
      press(Held::Rise, lever);
      App->touch().move(kFinger, lever.x, lever.y + 50);
      fingerAt_.y += 50;
    }
    return;
  }
  if (!move.reel || !play.reelButtonUp()) {
    lift();
    return;
  }
  const game::play::Centimetres distance = play.state().lineDistance;
  if (held_ != Held::Reel || distance < reelFrom_) {
    reelProgressAt_ = App->now();
    reelFrom_ = distance;
  } else if (App->now() - reelProgressAt_ > kReelStallMs) {
    lift();
    return;
  }
  if (held_ != Held::Reel) press(Held::Reel, play.throwButtonPoint());
  reelWiggle_ = -reelWiggle_;
  App->touch().move(kFinger, fingerAt_.x + reelWiggle_, fingerAt_.y);
}

}  // namespace

FightMove FightPlayer::move(double nowMs, const game::play::PlayState& state) {
  if (nowMs < nextLookMs_) return move_;
  nextLookMs_ = nowMs + kReactionMs;
  // Health lost since the last look means the fish was forced: ease off.
  const bool forced = state.line_vitality < lineSeen_ || state.fish_vitality < fishSeen_;
  lineSeen_ = state.line_vitality;
  fishSeen_ = state.fish_vitality;
  move_.reel = state.line_margin > 0 || (state.fish_power < 60 && !forced);
  // Raising the rod stores slack for free reeling once it comes down again.
  move_.rise = !move_.reel && !forced && state.riseStock < game::play::kRiseStockMax && state.fish_power < 85;
  return move_;
}

std::function<engine::Runtime::AutoplayTurn()> startAutoplay(int casts) {
  auto autoplay = std::make_shared<Autoplay>(casts);
  return [autoplay] { return autoplay->frame(); };
}

}  // namespace game::source::play
