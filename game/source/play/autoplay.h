#pragma once

#include <functional>

#include "game/source/play/state.h"

// The script command `autoplay N`: N casts played as a sensible player would,
// through the same touches and sensors a player uses, reading the scene's
// state rather than the screen.
namespace game::source::play {

// What a player does with a hooked fish at this moment.
struct FightMove {
  bool reel = false;
  bool rise = false;
};
// Reel while there is slack and the tension is clear of the line's limit;
// raise the rod when the pull is low and the slack short.
FightMove fightMove(const game::play::PlayState& state);

// Starts playing `casts` casts in the fishing scene; the result is polled once
// a frame, plays that frame, and is true once autoplay is done.
std::function<bool()> startAutoplay(int casts);

}  // namespace game::source::play
