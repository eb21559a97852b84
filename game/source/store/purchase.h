#pragma once

#include <cstdint>
#include <optional>

#include "game/source/store/offer.h"

// The store's writes to the save.
namespace game::source::store {

enum class Currency { Gold, Diamond };

// The money left after a buy and the change (minus the price), for the counter.
struct Paid {
  Currency currency = Currency::Gold;
  std::int64_t total = 0;
  std::int64_t change = 0;
};

// Pays one pack out of the profile's money and adds it to the player's items,
// stored unequipped, as one change of the save. Nothing changes, and none is
// returned, when the item has no price in that currency or the save refuses
// the change. The caller shows the new total and reloads the profile.
std::optional<Paid> buy(const StoreItem& item, Currency currency);

}  // namespace game::source::store
