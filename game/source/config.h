#pragma once

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/input/touch.h"
#include "game/libs/config.h"
#include "game/source/game_scene.h"

// "source.config": the settings screen. Five panels slide in: control,
// music volume, vibration, language and units. Every change is stored as it
// is made; the screen itself keeps the texts it was built with.
//
//   view
//   ├── area background, title
//   ├── five panels (caption, track, knob, labels; the music panel: speaker,
//   │   step number or muted icon, slider)
//   ├── back button
//   └── header
namespace game::source {

enum class Side { Left, Right };

// Where a swipe of d (from where the touch began to where it last moved,
// positive to the left) sends a switch's knob: only a swipe longer than 7 %
// of the screen's width, and only towards the other side.
std::optional<Side> switchSwipe(float d, float screenWidth, Side knob);

// The volume slider's knob runs over 20 steps of 19 from 120 left of the
// panel's centre; places are given from that centre.
inline constexpr int kVolumeSteps = 20;
float volumeKnobX(int step);
float clampVolumeKnob(float x);
// The smallest step whose place the knob has not passed.
int volumeStep(float knobX);

// One settings switch: its texts of page "config", which stored value puts
// the knob at the right, and how a side is stored.
struct SettingSwitch {
  int caption;
  int rightLabel;
  int leftLabel;
  bool (*atRight)(const config::Setting&);
  void (*store)(Side);
};

class Config : public GameScene {
 public:
  Config();

 private:
  struct SwitchControl {
    const SettingSwitch* kind = nullptr;
    std::shared_ptr<engine::Image> knob;
    std::shared_ptr<engine::Image> lit;  // the vibration switch's lit track
    Side side = Side::Left;
    bool gliding = false;
    float lastX = 0;  // where the finger last was during this touch
  };
  struct VolumeControl {
    std::shared_ptr<engine::Image> knob;
    std::shared_ptr<engine::Text> number;
    std::shared_ptr<engine::Image> muted;
    std::optional<int> chosen;  // the step the finger moved to during this touch
  };

  void onCreate(const nlohmann::json& params) override;
  // A panel group is centred on its panel.
  std::shared_ptr<engine::Group> buildPanel(int index, int caption);
  void buildSwitch(engine::Group& panel, SwitchControl& control, bool locked);
  void buildVolume(engine::Group& panel);
  void buildBackButton();
  void slideIn(const std::shared_ptr<engine::Node>& node, const std::string& key, double delay, float dx, float dy);
  bool onSwitchTouch(SwitchControl& control, const engine::TouchEvent& event);
  void turnSwitch(SwitchControl& control, Side to);
  bool onVolumeTouch(const engine::TouchEvent& event);
  void showStep(int step);
  void leave();

  std::array<SwitchControl, 4> switches_;
  VolumeControl volume_;
};

}  // namespace game::source
