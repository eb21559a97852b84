#pragma once

#include <cstdint>

#include "game/libs/wallet.h"
#include "game/source/store/offer.h"

// The store's writes to the save.
namespace game::source::store {

using wallet::Currency;

// How a buy went and, once done, the change to the money (minus the price).
struct Paid {
  wallet::Outcome outcome = wallet::Outcome::Refused;
  std::int64_t change = 0;
};

// Pays one pack out of the money the save holds and adds it to the player's
// items, stored unequipped, as one change of the save. Anything but Done
// changes nothing: the save holds less than the price (Short), or the item
// has no price in that currency or the save refused the change (Refused).
// The caller shows the new total (wallet::show).
Paid buy(const StoreItem& item, Currency currency);

}  // namespace game::source::store
