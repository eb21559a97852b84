#pragma once

#include <functional>
#include <string>

#include "engine/display/node.h"
#include "game/libs/db.h"
#include "game/libs/wallet.h"

// The window that tells the player what the save did not do: a write it
// refused and why, a payment its money did not cover, a run on a save in
// memory that keeps nothing. Every header build makes one, hidden, above the
// scene's own windows, and it shows at once over a dim layer, as the
// no-network notice does. A notice asked for while no header stands is shown
// by the next one built.
namespace game::notice {

struct Lines {
  std::string title;
  std::string line1;
  std::string line2;
};

// Builds the hidden window into `parent`. Either of its buttons closes it and
// then calls `closed`, when given.
void build(engine::Group& parent, std::function<void()> closed = {});

// Shows the window with these lines (page "share", or the caller's).
void show(const Lines& lines);
bool showing();

// A write the save refused: said at most once per header build, so once a
// scene however many writes fail.
void tellRefusal(db::Refusal cause);
// The save held less of the currency than the screen showed: nothing was paid.
void tellShort(wallet::Currency currency);
// No save file could be used: this run keeps nothing.
void tellInMemory();

}  // namespace game::notice
