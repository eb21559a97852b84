#pragma once

#include <cstdint>
#include <optional>

#include "game/libs/db.h"

// The player's gold and diamonds. They live in the save, not in memory: a
// payment or a credit is one statement against the stored value, never a new
// total worked out from the profile in memory, so two copies of the game on
// one save, or a profile read before another change, cannot lose or make
// money. Both run inside the caller's transaction, and one that does not go
// through makes the whole transaction roll back. After the commit the caller
// shows the change (show), which reloads the profile from the save.
//
//   db::Transaction change;
//   wallet::Outcome paid = wallet::pay(wallet::Currency::Gold, 80);
//   db::addMyItem(id, 1, 0);
//   if (change.commit()) wallet::show(wallet::Currency::Gold, -80);
//   else if (paid == wallet::Outcome::Short) notice::tellShort(wallet::Currency::Gold);
namespace game::wallet {

enum class Currency { Gold, Diamond };

enum class Outcome {
  Done,     // the save holds the change
  Short,    // the save holds less than the amount: nothing was paid
  Refused,  // the save refused the write (the player is told by the save's notice)
};

// Takes the amount from the stored money when it holds that much. A negative
// amount is refused; 0 changes nothing.
Outcome pay(Currency currency, std::int64_t amount);
// Adds the amount to the stored money; a total that would pass the largest
// whole number the save holds stays at it instead of wrapping round.
Outcome credit(Currency currency, std::int64_t amount);

// Commits the caller's transaction and says how its change went: Done, the
// payment's own outcome when that stopped it (Short), or Refused.
Outcome settle(db::Transaction& change, Outcome paid = Outcome::Done);

// The money of a profile in one currency.
std::int64_t held(const db::Udb& player, Currency currency);
// a + b, stopping at the largest (or smallest) whole number instead of wrapping.
std::int64_t saturatedSum(std::int64_t a, std::int64_t b);

// After a committed change: reloads the profile from the save and shows its
// total on the counter, with the change floating up from it. Without a change
// the counter only catches up with the save (after a Short payment).
void show(Currency currency, std::optional<std::int64_t> change = std::nullopt);

}  // namespace game::wallet
