// The tackle box: tabs by category, the owned items of one category on a
// sideways strip, tap to look and tap again to equip; no changes while the
// line is out.
#include <algorithm>

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/utils.h"
#include "game/source/play/play.h"

namespace game::source::play {

namespace {

// Where the box's y comes to rest once open. buildTackleList subtracts it again to turn a screen
// height into a height inside the box.
constexpr float kOpenTop = 180;
constexpr engine::Color kOrange{1, 0.75f, 0, 1};
constexpr engine::Color kYellow{1, 1, 0, 1};
constexpr engine::Color kLightGreen{0.64f, 1, 0.64f, 1};
constexpr engine::Color kInk{0.15f, 0.2f, 0.3f, 1};  // names on the white tabs and cards

// Reads the column in the player's language: with "name" it takes name_jp for "jpn" and name_en
// for every other setting.
std::string named(const data::Row& row, const char* column) {
  return row.text(std::string(column) + (config::setting.lang == "jpn" ? "_jp" : "_en"));
}

// Looks at direct children only and returns the first match, or null. The strip's cells carry
// their item id and the overlays inside them a fixed name, so two lookups reach one overlay.
std::shared_ptr<engine::Node> childWithId(const engine::Group& group, std::string_view id) {
  for (const auto& child : group.children())
    if (child->id == id) return child;
  return nullptr;
}

// One of the overlays ("item_active", "item_select", "item_noequip") of an item on the strip.
std::shared_ptr<engine::Node> itemOverlay(engine::ScrollView& strip, const std::string& itemId, std::string_view overlay) {
  // The item must be on the strip as it now stands: the cell is used without a null check. Cells
  // are built as groups in buildTackleList, which is what the cast below relies on.
  auto cell = childWithId(strip.content(), itemId);
  return childWithId(static_cast<const engine::Group&>(*cell), overlay);
}

engine::Color tabTint(bool current) { return current ? engine::Color{0.5f, 1, 0.5f, 1} : engine::Color{}; }

}  // namespace

// Builds the parts that stay for the whole visit, hidden and below their open position. The strip
// is not among them: buildTackleList makes it anew for each category, and the texts set here are
// placeholders that it and showItemTexts replace.
void Play::buildTackleBox() {
  tackleBox_ = engine::newGroup(&view());
  tackleBox_->y = Screen.CENTER_Y + 500;
  tackleBox_->isVisible = false;
  auto background = engine::newImage({.width = 1080, .height = 920, .parent = tackleBox_.get()}, "images/play/option_bg.png");
  background->x = Screen.CENTER_X;
  // Hung by its top edge, so the box's y is the top of the picture and the children's y values
  // count down from there.
  background->anchorY = 0;
  background->id = "dummy";
  // Swallows touches that miss the buttons, so that they don't reach the scene behind the box.
  background->onTouch = [](const engine::TouchEvent&) { return true; };
  // Shared by the title, the close button and the tabs: once the player has chosen to go home,
  // none of them acts.
  auto notLeaving = [this] { return !state_.leaving; };
  auto closeOnRelease = share::buttonListener([this](engine::Node&) { closeTackleBox(); }, {.open = notLeaving});
  auto title = engine::newImage({.width = 270, .height = 86, .parent = tackleBox_.get()}, "images/play/equip_title.png");
  title->x = Screen.CENTER_X, title->y = 50;
  title->id = "btn_equip_close";
  title->onTouch = closeOnRelease;
  auto close = engine::newImage({.width = 80, .height = 80, .parent = tackleBox_.get()}, "images/btn/btn_close_small.png");
  close->x = static_cast<float>(Screen.RIGHT) - 50, close->y = 50;
  close->id = "btn_equip_close";
  close->onTouch = closeOnRelease;

  const std::size_t n = data::ItemCategory.size();
  for (std::size_t i = 0; i < n; ++i) {
    const data::Row& category = data::ItemCategory[i];
    // The tabs share the width, less 20 px at either side, in equal columns, each tab in the
    // middle of its own. With LEFT 0, a width of 1080 and five categories a column is 208 wide and
    // the first tab stands at 20 + 104 = 124.
    const float x = static_cast<float>(Screen.LEFT) + 20 + (Screen.WIDTH - 40) * (static_cast<float>(i) + 0.5f) / n;
    auto tab = engine::newImage({.width = 158, .height = 153, .parent = tackleBox_.get()}, "images/play/btn_category.png");
    tabs_.emplace_back(category.text("id"), tab);
    tab->x = x, tab->y = 160, tab->xScale = 0.85f;
    tab->id = "btn_equip_category";
    const std::string id = category.text("id");
    auto icon = engine::newImage({.width = 70, .height = 70, .parent = tackleBox_.get()}, "images/item_category/" + id + ".png");
    icon->x = x, icon->y = 150, icon->xScale = icon->yScale = 1.2f;
    // The icon is held by plain pointer, so it has to stay in the box for as long as its tab can
    // be pressed. The tint compares with the category at the time of the call, so a released tab
    // turns green only if it is the current one.
    auto look = [this, id, icon = icon.get()](const std::shared_ptr<engine::Node>& pressed, share::Press press) {
      const bool down = press == share::Press::Down;
      pressed->fill = down ? kOrange : tabTint(id == state_.tackleCategory);
      icon->xScale = icon->yScale = down ? 1.5f : 1.2f;
    };
    tab->onTouch = share::buttonListener([this, id](engine::Node&) { buildTackleList(id); },
                                         {.look = look, .open = notLeaving});
    auto name = engine::newText({.parent = tackleBox_.get()}, {.text = named(category, "name"), .font = Font, .size = 18});
    name->x = x, name->y = 215;
    name->fill = kInk;
  }
  tackleTitle_ = engine::newText({.parent = tackleBox_.get()}, {.text = "Rod", .font = FontNum, .size = 40});
  tackleTitle_->x = Screen.CENTER_X, tackleTitle_->y = 275;
  tackleText_ = engine::newText({.x = Screen.CENTER_X, .y = 460, .parent = tackleBox_.get()}, {.font = Font, .size = 28});
  tackleText_->fill = kYellow;
  itemTitle_ = engine::newText({.x = Screen.CENTER_X, .y = 600, .parent = tackleBox_.get()}, {.text = "Item Name", .font = Font, .size = 32});
  itemTitle_->fill = kOrange;
  itemDesc1_ = engine::newText({.x = Screen.CENTER_X, .y = 650, .parent = tackleBox_.get()}, {.text = "アイテム説明", .font = Font, .size = 24});
  itemDesc2_ = engine::newText({.x = Screen.CENTER_X, .y = 690, .parent = tackleBox_.get()}, {.text = "アイテム説明", .font = Font, .size = 24});
  itemInfo_ = engine::newText({.x = Screen.CENTER_X, .y = 740, .parent = tackleBox_.get()}, {.text = "アイテム仕様", .font = Font, .size = 24});
  itemInfo_->fill = kLightGreen;
  classIcons_ = engine::newGroup(tackleBox_.get());
  classIcons_->y = 800;
}

// Fills the title, descriptions, figures and class badges for one item. An id without a data row
// leaves the texts and badges as they were.
void Play::showItemTexts(const std::string& itemId) {
  const data::Row* item = data::getItem(itemId);
  if (item == nullptr) return;
  for (auto* text : {&itemTitle_, &itemDesc1_, &itemDesc2_, &itemInfo_}) (*text)->isVisible = true;
  itemTitle_->setText(named(*item, "name"));
  itemDesc1_->setText(named(*item, "desc1"));
  itemDesc2_->setText(named(*item, "desc2"));
  const bool equippable = item->number("is_equip").value_or(0) == 1;
  // The strength is asked for first, so an item that has one shows it as a weight even if it can't
  // be equipped. Without a strength, only an item that can't be equipped gets a text here.
  if (auto strength = item->number("strength")) {
    itemInfo_->setText(" " + utils::getLang("play", 360) + "  " + utils::calcWeight(*strength));
  } else if (!equippable) {
    itemInfo_->setText(utils::getLang("play", 370));
  } else {
    itemInfo_->setText("");
  }
  // Equippable items of this category show no figures line, whatever was set above.
  itemInfo_->isVisible = !(equippable && item->text("category_id") == "IC0006");
  classIcons_->removeAll();
  float x = static_cast<float>(Screen.RIGHT) - 50;
  // Laid from the right edge leftwards, largest class first, so they read from small to large. A
  // class that is not set leaves no gap: with only l and s set, cls_s stands 50 px from the edge
  // and cls_b 110 px.
  const std::pair<const char*, const char*> badges[] = {
      {"xl", "cls_ss"}, {"l", "cls_s"}, {"m", "cls_a"}, {"s", "cls_b"}, {"xs", "cls_c"}};
  for (const auto& [flag, badge] : badges) {
    if (item->number(flag).value_or(0) != 1) continue;
    engine::newImage({.x = x, .width = 60, .height = 60, .parent = classIcons_.get()},
                     std::string("images/class/") + badge + ".png");
    x -= 60;
  }
}

// Item i stands at half the width + 220 i; the content moves it to the centre.
void Play::centreItem(const std::string& itemId, double time) {
  auto at = std::find(stripItems_.begin(), stripItems_.end(), itemId);
  if (!tackleStrip_ || at == stripItems_.end()) return;
  // Scrolling is negative because the content moves left: the third item (i = 2) stands 440 px
  // right of the middle and needs -440. The first item needs 0.
  tackleStrip_->scrollToPosition(-220.0f * static_cast<float>(at - stripItems_.begin()), std::nullopt, time);
}

// The list is rebuilt on every opening, before the box is shown, so item counts, the equipped mark
// and the line-out message match the present state.
void Play::openTackleBox() {
  tackleBoxUp_ = true;
  buildTackleList(state_.tackleCategory);
  tackleBox_->isVisible = true;
  sound::playSound("equip_window");
  tween("tackleBox", tackleBox_, {.time = 300, .easing = engine::Easing::OutExpo, .y = kOpenTop});
}

// The box counts as closed at once, though it stays visible until the 300 ms slide has ended. The
// equipment is reloaded without waiting for the slide, and also when nothing was changed.
void Play::closeTackleBox() {
  tackleBoxUp_ = false;
  tween("tackleBox", tackleBox_, {.time = 300, .easing = engine::Easing::InExpo, .y = Screen.CENTER_Y + 500,
                                  .onComplete = [this] { tackleBox_->isVisible = false; }});
  loadEquipment();
}

// Shows one category: a message if there is nothing to choose or the line is out, otherwise a
// fresh strip with the equipped item centred. The category is kept in the state, so the next
// opening starts on it. Runs for a tab press, on opening, after equipping, and when a tap finds
// the line out.
void Play::buildTackleList(const std::string& category) {
  state_.tackleCategory = category;
  for (const auto& [id, tab] : tabs_) tab->fill = tabTint(id == category);
  stripItems_.clear();
  if (const data::Row* row = data::getItemCategory(category)) tackleTitle_->setText(row->text("name_en"));
  // The old strip and its id list go before the early return below, so no cell can be tapped
  // behind the message and centreItem finds nothing to move.
  if (tackleStrip_) tackleStrip_->removeSelf();
  tackleStrip_.reset();
  const std::vector<db::MyItem> items = db::getMyItemCategory(category);
  const auto& flags = state_.playFlags;
  if (items.empty() || flags.isFishing || flags.isThrow) {
    // Text 20 is for an empty category with the line in. A line that is out takes precedence: an
    // empty category then gets text 10 as well.
    tackleMessage_ = utils::getLang("play", items.empty() && !flags.isFishing && !flags.isThrow ? 20 : 10);
    tackleText_->setText(tackleMessage_);
    tackleText_->isVisible = true;
    for (auto* text : {&itemTitle_, &itemDesc1_, &itemDesc2_, &itemInfo_}) (*text)->isVisible = false;
    classIcons_->removeAll();
    return;
  }
  tackleMessage_.clear();
  tackleText_->isVisible = false;
  // Converts a screen height to one in the box. With the centre at 800 the strip's top is 470 in
  // the box, and with the open box at 180 that is 650 on the screen, 150 above the centre.
  const float stripTop = Screen.CENTER_Y - 150 - kOpenTop;
  // Wide enough for the cells and the spacers beyond them. With three items the last cell stands
  // at half the width + 440, its spacer at + 660, and the content ends at + 1100.
  tackleStrip_ = App->newScrollView(
      tackleBox_.get(), {.left = static_cast<float>(Screen.LEFT), .top = stripTop, .width = Screen.WIDTH, .height = 240,
                         .scrollWidth = Screen.WIDTH / 2 + static_cast<float>(items.size() + 2) * 220,
                         .verticalScrollDisabled = true});
  std::string shown = items.front().item_id;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const db::MyItem& held = items[i];
    stripItems_.push_back(held.item_id);
    // Overrides the first item chosen above; if several items of the category are marked as
    // equipped, the last one wins.
    if (held.is_equip == 1) shown = held.item_id;
    const data::Row* item = data::getItem(held.item_id);
    const float x = Screen.WIDTH / 2 + 220 * static_cast<float>(i);
    auto cell = engine::newGroup(&tackleStrip_->content());
    cell->x = x, cell->y = 120;
    // itemOverlay finds the cell by this id.
    cell->id = held.item_id;
    auto background = engine::newImage({.width = 228, .height = 263, .parent = cell.get()}, "images/play/item_bg.png");
    background->xScale = background->yScale = 1.1f;
    background->id = "item";
    auto picture = engine::newImage({.width = 150, .height = 150, .parent = cell.get()}, "images/item/" + held.item_id + ".png");
    picture->y = -20;
    // A rebuild can remove the cell while a press is still being followed. The weak pointer lets
    // the callback skip a picture that is gone and doesn't keep it alive.
    std::weak_ptr<engine::Image> weakPicture = picture;
    auto look = [weakPicture](const std::shared_ptr<engine::Node>&, share::Press press) {
      const bool down = press == share::Press::Down;
      if (auto pic = weakPicture.lock())
        App->tweens().to(pic, {.time = down ? 250.0 : 500.0, .easing = engine::Easing::OutBack,
                               .xScale = down ? 1.3f : 1.0f, .yScale = down ? 1.3f : 1.0f});
    };
    // tapItem plays the click itself.
    background->onTouch = share::buttonListener([this, id = held.item_id](engine::Node&) { tapItem(id); },
                                                {.sound = "", .look = look, .open = [this] { return !state_.leaving; }});
    // An item without a data row still gets its cell and picture, but no name or count.
    if (item) {
      auto name = engine::newText({.parent = cell.get()}, {.text = named(*item, "name"), .font = Font, .size = 20});
      name->y = 90;
      name->fill = kInk;
      // A single item shows no count. Five of one kind show "x 5", or "x --" if the row's is_nodel
      // is 1.
      if (held.num > 1) {
        const bool kept = item->number("is_nodel").value_or(0) == 1;
        auto count = engine::newText({.parent = cell.get()}, {.text = "x " + (kept ? std::string("--") : std::to_string(held.num)),
                                                  .font = FontNum, .size = 22});
        count->x = 70, count->y = 55;
        count->fill = kInk;
      }
    }
    const std::string lang = config::setting.lang == "jpn" ? "_jp" : "_en";
    // Every cell gets all three overlays, hidden, and later code only switches them. The ids are
    // the same in both languages; only the picture names of the last two carry the language.
    for (const auto& [overlay, picture] : {std::pair{"item_active", std::string("item_active")},
                                           {"item_select", "item_select" + lang},
                                           {"item_noequip", "item_noequip" + lang}}) {
      auto image = engine::newImage({.width = 228, .height = 263, .parent = cell.get()}, "images/play/" + picture + ".png");
      image->xScale = image->yScale = 1.1f;
      image->id = overlay;
      image->isVisible = false;
    }
  }
  // The equipped item, or the first when nothing of the category is equipped.
  itemOverlay(*tackleStrip_, shown, "item_active")->isVisible = true;
  // A single item already stands in the middle, so it needs neither spacers nor scrolling.
  if (items.size() >= 2) {
    // Room beyond both ends, so that the first and the last item can reach the centre.
    for (float at : {Screen.WIDTH / 2 - 220, Screen.WIDTH / 2 + 220 * static_cast<float>(items.size())}) {
      auto spacer = engine::newRect({.x = at, .y = 120, .width = 220, .height = 240, .parent = &tackleStrip_->content()});
      spacer->isVisible = false;
      // The spacers only take up room and must not catch touches.
      spacer->isHitTestable = false;
    }
  }
  // The shown item counts as already looked at, since its texts are up. With nothing equipped, a
  // first tap on it therefore equips it if it can be.
  selectedItem_ = shown;
  showItemTexts(shown);
  if (items.size() >= 2) centreItem(shown, 0);
}

// A tap on another item selects it, marks it and centres it; a tap on the selected one equips it,
// provided it is equippable and not yet equipped. An equipped item only shows its texts.
void Play::tapItem(const std::string& itemId) {
  // A box opened before the cast stays live during it: the line is checked at the tap.
  if (state_.playFlags.isFishing || state_.playFlags.isThrow) {
    // The rebuild swaps the strip for the line-out message. The return matters: the overlays used
    // below would no longer be there.
    buildTackleList(state_.tackleCategory);
    return;
  }
  sound::playSound("click");
  const data::Row* item = data::getItem(itemId);
  bool equipped = false;
  for (const db::MyItem& held : state_.equipment.equipped) equipped = equipped || held.item_id == itemId;
  for (const std::string& other : stripItems_) {
    // The tapped item keeps its mark, while the marks of all the others fade out.
    if (other == itemId) continue;
    for (const char* overlay : {"item_select", "item_noequip"})
      tween(other + "/" + overlay, itemOverlay(*tackleStrip_, other, overlay), {.time = 100, .alpha = 0});
  }
  if (selectedItem_ == itemId && !equipped && item && item->number("is_equip").value_or(0) == 1) {
    // Committed before the reload and the rebuild, since the new list takes its equipped mark from
    // the database.
    db::Transaction tx;
    db::updateMyItemEquip(itemId, 1);
    tx.commit();
    sound::playSound("equip");
    loadEquipment();
    buildTackleList(state_.tackleCategory);
    return;
  }
  selectedItem_ = itemId;
  if (!equipped) {
    const bool equippable = item && item->number("is_equip").value_or(0) == 1;
    auto shown = itemOverlay(*tackleStrip_, itemId, equippable ? "item_select" : "item_noequip");
    // A fade from an earlier tap may still be running if the player comes back within 100 ms, and
    // would wipe out the mark set here. The key has to be built just as in the loop above: item
    // id, slash, overlay id.
    cancelTween(itemId + "/" + shown->id);
    shown->isVisible = true;
    // The fade leaves an overlay visible at alpha 0, so both values have to be set to bring it
    // back.
    shown->alpha = 1;
  }
  showItemTexts(itemId);
  centreItem(itemId, 150);
}

}  // namespace game::source::play
