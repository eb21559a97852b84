#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/node.h"
#include "game/libs/data.h"
#include "game/libs/db.h"

// What the local store offers of an item, worked out from the item, what the
// player holds and the player's money: the decisions and the texts of the list
// rows and of the item window, with no display of their own.
namespace game::source::store {

// An item of data/item.dat as the store reads it, names in the player's language.
struct StoreItem {
  std::string id{};
  std::string category_id{};
  std::string name{}, desc1{}, desc2{};
  int num = 1;  // pack size: units one buy adds (an empty cell adds one)
  // Absent when the cell is empty: that currency does not sell the item.
  std::optional<std::int64_t> gold{}, diamond{};
  bool is_duplicate = false;  // held as a stack and bought again
  bool is_nodel = false;      // never used up
  bool is_equip = false;      // gear, one equipped per category
  // Badge names of the sizes the gear suits, smallest first ("cls_c" for xs).
  std::vector<std::string> badges{};
  std::optional<double> strength{};  // grams
  bool hasHitper = false;

  static StoreItem from(const data::Row& row);
};

// The player's row of the item in the save, if any.
struct Holding {
  bool owned = false;
  int num = 0;
  bool equipped = false;
};
Holding holdingOf(const std::vector<db::MyItem>& items, std::string_view item_id);

// What the item window offers.
enum class Offer {
  EquippedAlready,  // one of a kind, held and equipped
  OwnedAlready,     // one of a kind, held
  Unlimited,        // a never-used-up item already held
  CanBuy,
  OverCap,  // one more pack would take the stack above itemCap
};
Offer decideOffer(const StoreItem& item, const Holding& holding);
// Held and never to be bought again: the list row shows it dimmed.
bool soldOut(const StoreItem& item, const Holding& holding);

// What one currency's part of the window shows.
enum class Payment {
  Buy,       // the buy button
  Short,     // the red warning: not enough money
  Unpriced,  // nothing: the item has no price in this currency
  Closed,    // the grey button: the item cannot be bought
};
Payment paymentFor(Offer offer, std::optional<std::int64_t> price, std::int64_t money);

struct Message {
  std::string text;
  engine::Color colour;
};
Message offerMessage(Offer offer);

// "x 999" for a held unlimited stack, "x 12" for a held stack, none otherwise.
std::optional<std::string> ownedCountText(const StoreItem& item, const Holding& holding);

// "Krill +20", and for an unlimited pack "Worm x Unlimited" in the list and
// "Worm xUnlimited" in the window.
std::string rowName(const StoreItem& item);
std::string windowName(const StoreItem& item);

// "1,200"; "---" for an unlimited item or a currency that does not sell it.
std::string priceText(const StoreItem& item, std::optional<std::int64_t> price);

// The list row's line under the name: equip it, or it works by being owned;
// none for an item with a bite bonus.
std::optional<std::string> rowRequirement(const StoreItem& item);
// "Strength 3 kg" under it, for gear with a strength.
std::optional<std::string> rowStrength(const StoreItem& item);
// The window's gold line under the descriptions.
std::string windowRequirement(const StoreItem& item);

}  // namespace game::source::store
