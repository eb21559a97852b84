#pragma once

#include <memory>
#include <string>

#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/input/touch.h"
#include "game/source/play/fight.h"
#include "game/source/play/keyed.h"
#include "game/source/play/state.h"

namespace game::source::play {

// The tension panel of a fight: it rises at the hook-set and goes down at
// the end of the cast; between, its gauges follow the fight's figures. The
// player drags it to the other side of the screen, and the controller (the
// rise lever) mirrors it; the side is saved.
//
//   panel "tention" (its background takes the drag)
//   ├── fish-health meter and needle
//   ├── line-health bar, pull bar
//   ├── distance marker with the distance number and the slack gauge
//   │   (frame, bar, level icon) beside it
//   └── hurt fish icon (flashes red)
class TensionPanel {
 public:
  // `heldFinger`: the one touch the reel, the lever and the panel follow
  // between them (-1 none).
  TensionPanel(engine::Group& parent, game::play::PlayState& state, Keyed& keyed,
               std::shared_ptr<engine::Node> controller, int& heldFinger);

  // Where the saved side puts the panel and the controller.
  void placeBySavedSide(bool animate);
  // Up at the hook-set; its gauges follow from then on.
  void raise();
  // Down, with the distance number and the slack gauge hidden.
  void lower();
  // The marker at the line's share of the cast, from the state.
  void showDistance();
  // The gauge of one figure of the state ("line_margin", "fish_vitality", ...).
  void update(const std::string& key);
  // One power tick: the hurt flash and the pull bar.
  void showTick(const game::play::TickResult& tick);
  void showLineHealth();
  // Share of the slack gauge that is full.
  float slackShare() const;
  // Where a finger takes it.
  engine::Point grip() const;
  const std::shared_ptr<engine::Group>& node() const { return panel_; }

 private:
  void build(engine::Group& parent);
  bool onDrag(const engine::TouchEvent& event);
  double period() const;

  game::play::PlayState& state_;
  Keyed& keyed_;
  std::shared_ptr<engine::Node> controller_;
  int& heldFinger_;
  std::shared_ptr<engine::Group> panel_, marginGauge_, fishIconGroup_;
  std::shared_ptr<engine::Image> lineBar_, powerBar_, marker_, marginBar_, meterNeedle_, fishIconRed_,
      marginIcon_;
  std::shared_ptr<engine::Text> number_;
  int marginLevel_ = 1;
};

}  // namespace game::source::play
