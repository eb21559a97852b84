#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch.h"
#include "game/source/play/state.h"

namespace game::source::play {

// The tuning overlay of the fishing scene: the debug icon "debug", the panel
// "debug_panel" of fight read-outs with the fish's direction dial and the
// banner toggle "no_show_kelpra", and the warp button "btn_warp" in
// "debug_buttons". Nothing of it shows unless the developer switches ask for it.
class DebugOverlay {
 public:
  // `warp`: called when the warp button is pressed while a fish is hooked,
  // after the line distance has been set.
  DebugOverlay(engine::Group& parent, game::play::PlayState& state, std::function<void()> warp);

  // The read-out of a fight value ("fish_power", "line_margin", ...) from the state.
  void update(const std::string& key);
  // The dial's arrow to the hooked fish's direction.
  void turnArrow();
  bool hideBigBanner() const { return hideBigBanner_; }
  // The debug icon's press: slides the panel and the buttons in or out.
  void toggle();


  static constexpr float kWarpDistanceCm = 149;

 private:
  void buildPanel(engine::Group& parent);
  void buildButtons(engine::Group& parent);
  void slide(double time);
  void showBannerToggle();
  bool onBannerToggle(const engine::TouchEvent& event);
  bool onWarp(const engine::TouchEvent& event);

  game::play::PlayState& state_;
  std::function<void()> warp_;
  bool hideBigBanner_ = false;
  std::shared_ptr<engine::Image> icon_, arrow_, warpButton_;
  std::shared_ptr<engine::Group> panel_, buttons_;
  std::shared_ptr<engine::Text> bannerToggle_;
  std::map<std::string, std::shared_ptr<engine::Text>> readouts_;
};

}  // namespace game::source::play
