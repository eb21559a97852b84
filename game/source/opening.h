#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "game/source/game_scene.h"

// The title: the animated logo over a slowly panning sea, start and the
// tutorial link, the choice of the rod's control once per start, and the exit
// dialog that the back key opens in every scene.
namespace game::opening {

// How far the title's background reaches past the visible area on each axis;
// never below 0, so the pan never runs the wrong way on a tall screen.
struct Excess {
  float width = 0;
  float height = 0;
};
Excess backgroundExcess(float pictureWidth, float pictureHeight);

// Where the next pan of the background goes from its present x: back to the
// top-left once it reached the far corner, else to the far corner.
struct PanTarget {
  float x = 0;
  float y = 0;
};
PanTarget nextPan(float x, const Excess& excess);

// Starts the tutorial over as one change of the save: its progress goes (the
// gifts stay recorded), the tension panel goes left, the starting gear is
// equipped again and no accessory is worn.
void restartTutorial();

// The exit dialog (the global exitGroup) in the overlay above every scene,
// replacing the one an earlier title built.
void buildGameExit();

}  // namespace game::opening

namespace game::source {

class Opening : public GameScene {
 public:
  static constexpr double kTitleDelayMs = 1000;
  static constexpr double kPanMs = 30000;

  Opening() : GameScene("opening") {}

 private:
  void onCreate(const nlohmann::json& params) override;
  void buildTitle(bool skipBrand);
  void buildPrompt();
  void buildControlChoice();
  void startTitle();
  void showButtons();
  void pan();
  void pulse();
  void onButton(engine::Node& button);
  void openPrompt();
  void closePrompt();
  void openControlChoice(bool tutorial);
  void choose(int usegyro);

  bool isTutorialGo_ = false;  // the tutorial is played in the starting area only
  bool is_tutorial_ = false;
  opening::Excess excess_;

  std::shared_ptr<engine::Image> background_, fish_, logo_, subLogo_, start_, tutorialLink_, mark_, splash_;
  std::shared_ptr<engine::Rect> promptDim_;
  std::shared_ptr<engine::Group> prompt_;
  bool promptOpen_ = false;
  std::shared_ptr<engine::Group> choice_;
  bool choiceOpen_ = false;  // until a control is chosen
};

}  // namespace game::source
