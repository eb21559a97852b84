#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "game/libs/utils.h"
#include "game/source/store/offer.h"
#include "game/source/store/purchase.h"

namespace game::source::store {

struct PriceLook;  // where a currency's line stands and what it shows

// The store's item window, where an item is bought in gold or in diamonds,
// and the question whether to equip the gear just bought. Both pop up over
// one dim layer. Each window acts once per opening: the first buy (or the
// first answer) locks it until it opens again, so a second finger during
// the pop-out cannot pay twice or answer twice.
class ItemWindow {
 public:
  // Called once a buy is over (after the equip answer for gear) with the
  // item's category and its row: the list is to show what changed.
  using Finished = std::function<void(const std::string& category_id, int row)>;

  // Builds the dim layer and both windows, hidden, on top of `parent`.
  ItemWindow(engine::Group& parent, Finished finished);

  void open(const StoreItem& item, const Holding& holding, int row);

 private:
  // One currency's line of the window: its price and what it lets the player do.
  struct PriceLine {
    Currency currency;
    std::shared_ptr<engine::Text> price{};
    std::shared_ptr<engine::Image> icon{};
    std::shared_ptr<engine::Image> buy{};
    std::shared_ptr<engine::Image> grey{};
    utils::ShadowLabel warning{};
  };
  struct Selection {
    StoreItem item;
    int row = 0;
  };

  void buildItemWindow();
  void buildPriceLine(PriceLine& line, const PriceLook& look);
  void buildEquipWindow();
  void showPrice(PriceLine& line, const StoreItem& item, Payment payment);
  void showPicture(const StoreItem& item);
  void onBuy(Currency currency);
  void onClose();
  void dismiss();
  void onEquipAnswer(bool equip);
  void finish(Selection selection);

  Finished finished_;
  std::shared_ptr<engine::Rect> dim_;
  std::shared_ptr<engine::Group> window_;
  std::shared_ptr<engine::Group> equipWindow_;
  std::shared_ptr<engine::Group> picture_;
  std::shared_ptr<engine::Group> badges_;
  std::shared_ptr<engine::Text> ownedCount_;
  utils::ShadowLabel name_, desc1_, desc2_, requirement_, message_;
  PriceLine gold_{Currency::Gold}, diamond_{Currency::Diamond};

  std::optional<Selection> selected_;
  std::optional<Selection> equipping_;  // a copy taken as the equip question opened
  bool buying_ = false;
};

}  // namespace game::source::store
