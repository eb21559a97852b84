/*
 * Buys one pack of an item by wrapping the payment and the added stock in one transaction, then
 * reports the outcome and the signed change of money.
 */
#include "game/source/store/purchase.h"

#include "game/libs/db.h"
#include "game/libs/utils.h"

namespace game::source::store {

Paid buy(const StoreItem& item, Currency currency) {
  const std::optional<std::int64_t> price = currency == Currency::Gold ? item.gold : item.diamond;
  if (!price) return {};
  db::Transaction change;
  const wallet::Outcome paid = wallet::pay(currency, *price);
  // Runs whatever pay returned: settle receives that outcome and decides about both writes
  // together.
  db::addMyItem(item.id, item.num, 0);
  const wallet::Outcome outcome = wallet::settle(change, paid);
  if (outcome != wallet::Outcome::Done) {
    utils::log("store: buying " + item.id + " was not saved; nothing was paid");
    return {outcome};
  }
  return {outcome, -*price};
}

}  // namespace game::source::store
