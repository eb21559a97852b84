#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/widget/scroll_view.h"
#include "game/source/play/keyed.h"
#include "game/source/play/state.h"

namespace game::source::play {

// The tackle box: tabs by category, the owned items of one category on a
// sideways strip, tap to look and tap again to equip; no changes while the
// line is out. Built hidden below the screen; it rises to 180 px from the top.
//
//   box
//   ├── background (swallows touches), title and close button
//   ├── one tab, icon and name per category
//   ├── category title, the "no changes" text
//   ├── item name, two description lines, its figures, class badges
//   └── strip (scroll view): one cell per item (frame, picture, name, count,
//       the equipped / selected / cannot-equip overlays)
class TackleBox {
 public:
  // `equipmentChanged` reloads what the scene shows of the tackle.
  TackleBox(engine::Group& parent, game::play::PlayState& state, Keyed& keyed,
            std::function<void()> equipmentChanged);

  // Opens on the category last shown.
  void open();
  void close();
  bool up() const { return up_; }
  const std::shared_ptr<engine::Group>& node() const { return box_; }

 private:
  void build(engine::Group& parent);
  void buildList(const std::string& category);
  // Tap on an item of the list: the first tap looks, the second equips.
  void tapItem(const std::string& itemId);
  void showItemTexts(const std::string& itemId);
  void centreItem(const std::string& itemId, double time);

  game::play::PlayState& state_;
  Keyed& keyed_;
  std::function<void()> equipmentChanged_;
  bool up_ = false;
  std::shared_ptr<engine::Group> box_;
  std::shared_ptr<engine::Text> title_, message_, itemTitle_, itemDesc1_, itemDesc2_, itemInfo_;
  std::shared_ptr<engine::Group> classIcons_;
  std::vector<std::pair<std::string, std::shared_ptr<engine::Image>>> tabs_;
  std::vector<std::string> stripItems_;
  std::shared_ptr<engine::ScrollView> strip_;
  std::string selectedItem_;
};

}  // namespace game::source::play
