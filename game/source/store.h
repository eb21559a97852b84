#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/widget/scroll_view.h"
#include "game/source/game_scene.h"
#include "game/source/store/item_window.h"
#include "game/source/store/offer.h"

namespace game::source {

// "source.store": the current area's local store. Category tabs in a column
// at the left, the items of the chosen category in a scrolling list beside
// them; a tap on an item opens the item window, where it is bought.
//
//   view
//   ├── area picture, title, divider
//   ├── tab column (scroll view): one group per category
//   ├── item list (scroll view): one group per item, or the "nothing here" text
//   ├── back button
//   ├── date and currency panel
//   ├── dim, item window, equip window
//   └── header bar
class Store : public GameScene {
 public:
  Store() : GameScene("store") {}

  // Shows the items of a category, with what the player holds read anew.
  void buildItemList(const std::string& category_id);

 private:
  struct Tab {
    std::string category_id{};
    std::shared_ptr<engine::Group> group{};
    std::shared_ptr<engine::Image> button{};
  };
  struct Row {
    store::StoreItem item{};
    store::Holding holding{};
    std::shared_ptr<engine::Image> picture{};
  };
  // Where the list comes back to after a buy, and whose picture pops.
  struct Comeback {
    int row = 0;
    float scrollY = 0;
  };

  void onCreate(const nlohmann::json& params) override;
  void buildBackground();
  void buildTabs();
  void buildBackButton();
  void showNothingForSale();
  void addRow(const store::StoreItem& item, const store::Holding& holding, int index);
  void afterBuying(const std::string& category_id, int row);
  void leave();

  std::vector<store::StoreItem> assortment_;
  std::vector<Tab> tabs_;
  std::shared_ptr<engine::ScrollView> tabColumn_;
  std::shared_ptr<engine::Group> listLayer_;
  std::shared_ptr<engine::ScrollView> list_;
  std::vector<Row> rows_;
  std::optional<Comeback> comeback_;
  std::unique_ptr<store::ItemWindow> window_;
};

}  // namespace game::source
