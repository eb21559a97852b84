#pragma once

#include <functional>

#include "engine/runtime/runtime.h"
#include "game/source/play/state.h"

// The script command `autoplay N`: N casts played as a sensible player would,
// through the same touches and sensors a player uses, reading the scene's
// state rather than the screen.
namespace game::source::play {

// How long a player takes to answer what the screen shows.
inline constexpr double kReactionMs = 250;
// A held reel that winds nothing in this long is let go and pressed again.
inline constexpr double kReelStallMs = 3000;
// How long the player holds the throw button, drawn evenly from this range (ms).
inline constexpr int kCastHoldMinMs = 1200, kCastHoldMaxMs = 3000;

// What a player does with a hooked fish at this moment.
struct FightMove {
  bool reel = false;
  bool rise = false;
};

// A player's hands in a fight. The player sees only what the tension panel
// shows (the pull bar, the slack gauge, the line-health bar, the fish-health
// needle; not the tension against the line's strength) and changes the move
// at a human's pace, once per reaction time, keeping it in between.
class FightPlayer {
 public:
  // The move at `nowMs` (any clock that only goes forward).
  FightMove move(double nowMs, const game::play::PlayState& state);

 private:
  double nextLookMs_ = -1;
  FightMove move_;
  int lineSeen_ = 100, fishSeen_ = 100;
};

// Starts playing `casts` casts in the fishing scene, the first being a cast
// already under way; the result is played once a frame. It refuses while the
// tutorial runs.
std::function<engine::Runtime::AutoplayTurn()> startAutoplay(int casts);

}  // namespace game::source::play
