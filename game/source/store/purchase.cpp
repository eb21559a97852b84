/*
 * Works out the money left, then writes the item and the money in one transaction, so the save
 * takes both or neither.
 */
#include "game/source/store/purchase.h"

#include "game/libs/db.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"

namespace game::source::store {

std::optional<Paid> buy(const StoreItem& item, Currency currency) {
  const bool inGold = currency == Currency::Gold;
  const std::optional<std::int64_t> price = inGold ? item.gold : item.diamond;
  if (!price) return std::nullopt;
  // With 500 held and a price of 120, total is 380 and change is -120. The caller must already
  // know the money suffices, as paymentFor() tells.
  const Paid paid{currency, (inGold ? user::profile.gold : user::profile.diamond) - *price, -*price};

  db::Transaction change;
  db::addMyItem(item.id, item.num, 0);
  if (inGold) {
    db::setGold(paid.total);
  } else {
    db::setDiamond(paid.total);
  }
  if (!change.commit()) {
    utils::log("store: buying " + item.id + " was not saved; nothing was paid");
    return std::nullopt;
  }
  return paid;
}

}  // namespace game::source::store
