/*
 * Turns an item's data row, the player's holding and the player's money into what the store allows
 * and says. decideOffer() makes the central choice, and soldOut(), paymentFor() and offerMessage()
 * follow from its result, which keeps the list and the window in agreement. The other functions
 * read rows or build texts, and nothing here writes to the save.
 */
#include "game/source/store/offer.h"

#include <algorithm>
#include <array>

#include "game/libs/config.h"
#include "game/libs/init.h"
#include "game/libs/share.h"
#include "game/libs/utils.h"

namespace game::source::store {

namespace {

constexpr engine::Color kWhite = engine::Color::rgb(255, 255, 255);
constexpr engine::Color kLavender = engine::Color::rgb(164, 164, 255);
using share::kOrange;
using share::kWarning;

std::string text(int id) {
  return utils::getLang("store", id);
}

// Only a cell holding exactly 1 is set; an empty cell or another number counts as false.
bool flag(const data::Row& row, std::string_view column) {
  return row.number(column).value_or(0) == 1;
}

// An empty cell stays absent instead of becoming 0, because paymentFor() would offer a price of 0
// to everyone.
std::optional<std::int64_t> money(const data::Row& row, std::string_view column) {
  std::optional<double> value = row.number(column);
  if (!value) return std::nullopt;
  return static_cast<std::int64_t>(utils::round(*value));
}

// The pack size is tested first, so even an unlimited item shows its bare name when num is 1.
std::string packName(const StoreItem& item, std::string_view unlimitedJoin) {
  if (item.num <= 1) return item.name;
  if (item.is_nodel) return item.name + std::string(unlimitedJoin) + text(20);
  return item.name + " +" + std::to_string(item.num);
}

}  // namespace

StoreItem StoreItem::from(const data::Row& row) {
  const bool japanese = config::setting.lang == "jpn";
  // Picks the column by language: "name" becomes name_jp for "jpn" and name_en for any other
  // setting.
  auto localised = [&](const char* field) {
    return row.text(std::string(field) + (japanese ? "_jp" : "_en"));
  };
  StoreItem item;
  item.id = row.text("id");
  item.category_id = row.text("category_id");
  item.name = localised("name");
  item.desc1 = localised("desc1");
  item.desc2 = localised("desc2");
  item.num = static_cast<int>(utils::round(row.number("num").value_or(1)));
  item.gold = money(row, "gold");
  item.diamond = money(row, "diamond");
  item.is_duplicate = flag(row, "is_duplicate");
  item.is_nodel = flag(row, "is_nodel");
  item.is_equip = flag(row, "is_equip");
  const std::array<std::pair<const char*, const char*>, 5> sizes{
      {{"xs", "cls_c"}, {"s", "cls_b"}, {"m", "cls_a"}, {"l", "cls_s"}, {"xl", "cls_ss"}}};
  for (const auto& [size, badge] : sizes)
    if (flag(row, size)) item.badges.emplace_back(badge);
  item.strength = row.number("strength");
  // Only whether the cell holds a number is kept, so a 0 counts as well.
  item.hasHitper = row.number("hitper").has_value();
  return item;
}

Holding holdingOf(const std::vector<db::MyItem>& items, std::string_view item_id) {
  auto held =
      std::find_if(items.begin(), items.end(), [&](const db::MyItem& row) { return row.item_id == item_id; });
  if (held == items.end()) return {};
  return {.owned = true, .num = held->num, .equipped = held->is_equip == 1};
}

// An item not held can always be bought, whatever its pack size. The unlimited test comes before
// the one for single items, so a held item that is both reads as Unlimited. The cap itself may be
// reached: if it were 100, a pack of 10 could join 90 but not 91.
Offer decideOffer(const StoreItem& item, const Holding& holding) {
  if (holding.owned && item.is_nodel) return Offer::Unlimited;
  if (holding.owned && !item.is_duplicate)
    return holding.equipped ? Offer::EquippedAlready : Offer::OwnedAlready;
  if (holding.owned && holding.num + item.num > init::itemCap) return Offer::OverCap;
  return Offer::CanBuy;
}

// OverCap is left out, since using up part of the stack makes room for a pack again.
bool soldOut(const StoreItem& item, const Holding& holding) {
  Offer offer = decideOffer(item, holding);
  return offer == Offer::EquippedAlready || offer == Offer::OwnedAlready || offer == Offer::Unlimited;
}

// A blocked offer wins over a missing price, so the grey button shows even in a currency that does
// not sell the item. Money equal to the price is enough.
Payment paymentFor(Offer offer, std::optional<std::int64_t> price, std::int64_t money) {
  if (offer != Offer::CanBuy) return Payment::Closed;
  if (!price) return Payment::Unpriced;
  return money >= *price ? Payment::Buy : Payment::Short;
}

Message offerMessage(Offer offer) {
  switch (offer) {
    case Offer::EquippedAlready:
      return {text(150), kLavender};
    case Offer::OwnedAlready:
      return {text(160), kOrange};
    case Offer::Unlimited:
      return {text(170), kLavender};
    case Offer::OverCap: {
      std::string limit = text(180);
      const std::string cap = std::to_string(init::itemCap);
      // Goes on searching behind the number just put in, so inserted text is never searched again.
      for (std::size_t at = limit.find("#s"); at != std::string::npos; at = limit.find("#s", at + cap.size()))
        limit.replace(at, 2, cap);
      return {limit, kWarning};
    }
    case Offer::CanBuy:
      break;
  }
  return {text(70), kWhite};
}

std::optional<std::string> ownedCountText(const StoreItem& item, const Holding& holding) {
  if (!holding.owned || !item.is_duplicate) return std::nullopt;
  if (item.is_nodel) return "x 999";
  return "x " + std::to_string(holding.num);
}

std::string rowName(const StoreItem& item) {
  return packName(item, " x ");
}

std::string windowName(const StoreItem& item) {
  return packName(item, " x");
}

std::string priceText(const StoreItem& item, std::optional<std::int64_t> price) {
  if (item.is_nodel || !price) return "---";
  return utils::number_format(static_cast<double>(*price));
}

std::optional<std::string> rowRequirement(const StoreItem& item) {
  if (item.hasHitper) return std::nullopt;
  return text(item.is_equip ? 60 : 30);
}

std::optional<std::string> rowStrength(const StoreItem& item) {
  if (!item.strength) return std::nullopt;
  return text(40) + " " + utils::calcWeight(*item.strength);
}

// Gear without a strength gives an empty text, which clears what the previous item left in the
// window.
std::string windowRequirement(const StoreItem& item) {
  if (!item.is_equip) return text(30);
  if (!item.strength) return "";
  return " " + text(40) + "  " + utils::calcWeight(*item.strength);
}

}  // namespace game::source::store
