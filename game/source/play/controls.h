#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/display/image.h"
#include "engine/input/sensors.h"
#include "engine/input/touch.h"
#include "game/source/play/keyed.h"
#include "game/source/play/rod.h"
#include "game/source/play/state.h"

namespace game::source::play {

// After the hook-set the rise lever fades in after this delay; until then it
// is transparent and takes no touch.
inline constexpr double kRiseLeverDelayMs = 500;

// What the rod controls ask of the fishing scene.
struct ControlsHost {
  // While the tutorial runs, a taught control acts only at its step.
  std::function<bool(int step)> gate;
  std::function<bool(int stepA, int stepB)> gateEither;
  std::function<void()> castLine;
  std::function<void()> startFight;
  std::function<void()> reelStep;
  std::function<void(std::optional<double> text)> showHint;
  std::function<void()> hideHint;
};

// The player's hands on the rod: the throw button, the reel buttons (manual
// or automatic, by the equipped reel), the hook button and the rise lever,
// or in gyroscope mode the shake, the flick and the tilt. Each control is a
// picture with its touch handler; the cycle of the cast brings them up and
// takes them away.
//
//   controller (rise guide, rise lever "btn_rise"): above the footer's bar
//   throw button "btn_throw", reel buttons "btn_reel", hook button
//   "btn_hook": all on the reel button's place
//   hit flash
class RodControls {
 public:
  RodControls(engine::Group& parent, game::play::PlayState& state, Keyed& keyed, Rod& rod, bool gyro,
              ControlsHost host);
  ~RodControls();

  bool usesGyro() const { return gyro_; }
  // The one touch the reel, the lever and the tension panel follow between them.
  int& heldFinger() { return heldFinger_; }
  const std::shared_ptr<engine::Group>& controller() const { return controller_; }
  // The layer the tension panel goes under.
  const engine::Node& hitFlash() const { return *actionHit_; }

  // Where the controls are, for a finger.
  engine::Point throwButtonPoint() const;
  engine::Point riseLeverPoint() const;
  bool throwButtonUp() const;
  bool reelButtonUp() const;
  bool reelButtonShown() const;
  bool hookButtonUp() const;

  // The cycle's changes to them.
  void popInThrowButton();
  void dropThrowButton();  // the line lands
  void popInReelButton();  // the line is in the water
  void shrinkReelButtons();
  void spinReel();
  void bringUpHookButton();
  void hideHookButton();
  // Back on the reel button's place, invisible: an early end can cut its
  // flight to the lever short, and with it the tween's completion that brings it back.
  void resetHookButton();
  // The hook-set: the hook button goes at once and, in touch mode, the lever comes up.
  void hookSet();
  void flashHit(std::function<void()> then);
  void hideLever();

  // Gyroscope mode.
  void onShake();
  void onGyro(const engine::GyroSample& sample);

 private:
  // Grows `button` from `fromScale` and nothing to its full size and look.
  void popIn(const char* key, const std::shared_ptr<engine::Image>& button, double ms, float fromScale);
  void build(engine::Group& parent);
  bool onThrowButton(const engine::TouchEvent& event);
  bool onReelButton(const engine::TouchEvent& event);
  bool onHookButton(const engine::TouchEvent& event);
  bool onRiseLever(const engine::TouchEvent& event);
  void pressThrow();
  void releaseThrow();
  void reelPress();
  void reelRelease();
  const std::shared_ptr<engine::Image>& reelButton() const;
  float restY() const;

  game::play::PlayState& state_;
  Keyed& keyed_;
  Rod& rod_;
  bool gyro_;
  ControlsHost host_;
  int heldFinger_ = -1;
  float riseStartY_ = 0;
  std::shared_ptr<engine::Group> controller_;
  std::shared_ptr<engine::Image> throwButton_, reelButton_, reelAutoButton_, hookButton_, riseLever_,
      riseGuide_, actionHit_;
};

}  // namespace game::source::play
