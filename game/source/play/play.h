#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/input/sensors.h"
#include "engine/widget/emitter.h"
#include "game/source/fish_figure.h"
#include "game/source/game_scene.h"
#include "game/source/play/controls.h"
#include "game/source/play/debug.h"
#include "game/source/play/fight.h"
#include "game/source/play/footer.h"
#include "game/source/play/home_window.h"
#include "game/source/play/keyed.h"
#include "game/source/play/result.h"
#include "game/source/play/rod.h"
#include "game/source/play/sea_and_sky.h"
#include "game/source/play/success_screen.h"
#include "game/source/play/state.h"
#include "game/source/play/tacklebox.h"
#include "game/source/play/tension_panel.h"

// "source.play": one fishing trip. Play coordinates the cast's cycle over one
// PlayState (state.h) that every part reads; each part owns its nodes and
// their touch handlers and shares the scene's keyed timers and tweens (Keyed):
//
//   SeaAndSky      sea_and_sky.h    the weather, the sea, the waves, the fish's shadow, miracle flights
//   Rod            rod.h            the rod and reel, the fishing line
//   RodControls    controls.h       throw, reel and hook buttons, the rise lever, the gyroscope
//   TensionPanel   tension_panel.h  the fight's gauges and their drag to either side
//   Footer         footer.h         footer buttons, hint, tackle advice, empty-tackle notice, today's catches
//   TackleBox      tacklebox.h      the tackle box
//   SuccessScreen, LossMessage  success_screen.h  the ending of a cast on screen (its records: result.h)
//   HomeWindow     home_window.h    the go-home window
//   DebugOverlay   debug.h          the tuning overlay
//
// Play itself: the scene's life and the cycle (cycle.cpp), the bite and the
// fight as the scene plays them (fishing.cpp), the status bar, the equipment
// column and the sparks (view.cpp), and the parts' hosts (footer.cpp, result.cpp).
//
//   view
//   ├── backdrop (SeaAndSky): sky, sea, waves, shimmer, miracle flight, fish shadow
//   ├── status bar (weather, temperature, distance), equipment column, advice column
//   ├── line layer, rod view (Rod)
//   ├── throw button, reel buttons, hook button (RodControls), tension panel, hit flash
//   ├── footer layer: footer bar, rise lever (RodControls), footer windows
//   ├── tackle box (under the footer), result layer, sparks
//   ├── dim, go-home window
//   ├── calendar header, header, tutorial overlay
//   └── debug overlay
namespace game::source::play {

using game::play::Centimetres;
using game::play::Ending;
using game::play::PlayState;

class Play : public GameScene {
 public:
  static constexpr double kStartDelayMs = 2000;

  Play() : GameScene("play") {}
  void destroy() override;

  // The state of the trip and the cast, as autoplay's player and the tests read it.
  PlayState& state() { return state_; }
  const PlayState& state() const { return state_; }

  // Where the controls are, for a finger (the script's or autoplay's).
  engine::Point throwButtonPoint() const { return controls_->throwButtonPoint(); }
  engine::Point riseLeverPoint() const { return controls_->riseLeverPoint(); }
  bool reelButtonUp() const { return controls_->reelButtonUp(); }
  bool hookButtonUp() const { return controls_->hookButtonUp(); }
  bool throwButtonUp() const { return controls_->throwButtonUp(); }
  bool usesGyro() const { return controls_->usesGyro(); }
  bool tutorialDone() const;

 private:
  // The cycle of one cast.
  void castLine();
  void resetCast();
  void endFight(bool landed);
  void startFight();
  void reelStep();
  void powerTick();
  void changeDirection();
  void loadEquipment();

  // The hint window; without a text it shows its current one.
  void showHint(std::optional<double> text = std::nullopt);
  void hideHint();
  void showChangeEquip();

  void onCreate(const nlohmann::json& params) override;
  void onDidShow(const nlohmann::json& params) override;
  void onWillHide() override;
  void removeSensors();

  // While the tutorial runs, a taught control acts only at its step.
  bool gate(int step) const;
  bool gate(int stepA, int stepB) const;
  void markTutorial(int step);
  void vibrate();
  game::play::FightRules rules() const;

  // cycle.cpp
  void landLine();
  void lineInWater();
  void backToIdle();
  // The endings' records and the success screen, at the end of a cast.
  void runEnding(Ending ending);
  void logCast(Ending ending) const;

  // fishing.cpp
  void biteCheck();
  void nibble();
  void applyTick(const game::play::TickResult& tick);
  // A draw of the fight, kept for the fight's trace.
  int fightDraw(int low, int high);
  void showWear(const game::play::WearResult& wear);
  // The line's length on the status bar and the tension panel.
  void showDistance();
  void updateGauge(const std::string& key);

  // view.cpp
  void buildStatusBar();
  void buildDebugOverlay();
  void buildSparks();
  void stackLayers();
  void drawEquipmentColumn();

  // footer.cpp, result.cpp
  void buildFooter();
  void buildResult();
  void showLanding();
  void showLoss(Ending ending);

  PlayState state_;
  Keyed keyed_{view(), state_};
  engine::SensorListener shakeListener_{}, gyroListener_{};
  bool noFishLogged_ = false;
  double fightStartMs_ = 0;       // the clock at the hook-set
  std::vector<int> fightDraws_;  // in the order drawn, the catch size first
  double fightStrength_ = 1;  // g, the line strength the fight uses for this equipment

  std::shared_ptr<engine::Group> statusBar_, equipColumn_, adviceColumn_, lineLayer_, resultLayer_, footerLayer_;
  std::shared_ptr<engine::Text> distanceText_;
  std::shared_ptr<engine::Image> fishShadow_;  // the sea's, moved by the fight
  std::shared_ptr<engine::Emitter> sparkRed_, sparkBlue_;
  std::unique_ptr<FishFigure> fishFigure_;  // the landed fish on the success screen

  std::unique_ptr<SeaAndSky> sea_;
  std::unique_ptr<Rod> rod_;
  std::unique_ptr<RodControls> controls_;
  std::unique_ptr<TensionPanel> tensionPanel_;
  std::unique_ptr<Footer> footer_;
  std::unique_ptr<TackleBox> tackleBox_;
  std::unique_ptr<SuccessScreen> success_;
  std::unique_ptr<LossMessage> lossMessage_;
  std::unique_ptr<HomeWindow> homeWindow_;
  std::unique_ptr<DebugOverlay> debug_;
};

// The fishing scene on screen, or nullptr.
Play* currentPlay();

}  // namespace game::source::play
