/*
 * Builds the scene of the local store and keeps its item list up to date. The area's assortment is
 * loaded once; a tab press and a finished purchase both go through buildItemList, which discards
 * the old rows and reads the player's holdings from the database again. A tapped row hands its
 * item and holding to the item window, which reports back with a category and a row number. That
 * row and the scroll position wait in comeback_ until the next rebuild uses them up. The list and
 * rows_ share one numbering, so they must be cleared and filled together.
 */
#include "game/source/store.h"

#include <algorithm>

#include "engine/display/shapes.h"
#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/source/store/layout.h"

namespace game::source {

namespace {

using store::LabelPlace;
using store::placeLabel;
using store::placeText;

constexpr engine::Color kChosenTab = engine::Color::rgb(164, 255, 164);
constexpr engine::Color kGoldPrice = engine::Color::rgb(255, 192, 0);
constexpr engine::Color kHaved = engine::Color::rgb(255, 164, 0);
constexpr engine::Color kActive = engine::Color::rgb(164, 164, 255);

// The tab column and the list: both 970 high, their tops 330 above the centre line.
constexpr float kColumnHeight = 970;
// A column 970 high that starts 330 above the centre ends 640 below it, level with the lower edge
// of the 1280-high area picture.
constexpr float kColumnAboveCentre = 330;

// A tab, from its centre; tabs stand 150 apart down the column.
constexpr float kTabSpacing = 150;
const engine::Placement kTab{.width = 158, .height = 153, .id = "category"};
const engine::Placement kTabIcon{.y = -20, .width = 70, .height = 70};
const LabelPlace kTabName{.y = 40, .size = 25, .xScale = 0.8f, .align = "center", .shadow = 1};

// A list row, from its centre; rows stand 200 apart down the list. A gear's
// strength takes a third text line, so the first two move up.
constexpr float kRowSpacing = 200;
// Rows 187 high at a spacing of 200 leave a gap of 13.
constexpr float kRowHeight = 187;
// Room below the last row, so that it can be scrolled clear of the bottom edge.
constexpr float kListTail = 260;
const engine::Placement kRowBackground{.width = 536, .height = kRowHeight, .id = "list"};
const engine::Placement kRowPicture{.x = -185, .y = -15, .width = 150, .height = 150};
const LabelPlace kRowName{.x = -110, .y = -50, .size = 35, .xScale = 0.8f};
const LabelPlace kRowNameAbove{.x = -110, .y = -63, .size = 35, .xScale = 0.8f};
const LabelPlace kRowRequirement{.x = -90, .y = -10, .size = 24, .xScale = 0.8f};
const LabelPlace kRowRequirementAbove{.x = -90, .y = -25, .size = 24, .xScale = 0.8f};
const LabelPlace kRowStrength{.x = -90, .y = 7, .size = 24, .xScale = 0.8f};
const engine::Placement kRowBadge{.x = 5, .y = -5, .width = 35, .height = 35};
// Takes the place of the badge's usual y of -5 when a strength line is present.
constexpr float kRowBadgeAbove = -25;
constexpr float kRowBadgeSpacing = 40;
const engine::Placement kRowHolding{.x = -185, .y = 35};
const engine::Placement kRowGoldIcon{.x = -70, .y = 52, .width = 50, .height = 50};
const engine::Placement kRowGoldPrice{.x = -45, .y = 53, .anchorX = 0};
const engine::Placement kRowDiamondIcon{.x = 115, .y = 52, .width = 50, .height = 50};
const engine::Placement kRowDiamondPrice{.x = 145, .y = 53, .anchorX = 0};
const engine::Placement kRowCount{.x = -185, .y = 63};
// A name starting at -110 and held to 340 ends by 230, inside the card's right edge at 268.
constexpr float kRowNameWidth = 340;

}  // namespace

void Store::onCreate(const nlohmann::json&) {
  // The items are copied out of the data rows once. Nothing below changes the assortment
  // afterwards, so buildItemList can work with pointers into it.
  for (const data::Row* row : data::getStoreList(user::profile.area_id))
    assortment_.push_back(store::StoreItem::from(*row));

  buildBackground();
  buildTabs();
  // The list gets a permanent layer of its own. Rebuilding it later changes only what is inside,
  // so it stays below the window and the header, which are added after it. The layer and the tabs
  // must both exist before the first buildItemList, which empties the one and tints the other.
  listLayer_ = engine::newGroup(&view());
  buildItemList("IC0001");
  buildBackButton();
  view().insert(share::calendarHeader());
  window_ = std::make_unique<store::ItemWindow>(
      view(), [this](const std::string& category_id, int row) { afterBuying(category_id, row); });
  // Inserted after the item window, so the header bar stays above the window's dim.
  view().insert(share::header());

  sound::stopMusic("home", {.time = 500});
  sound::playMusic("store", {.time = 1600});
}

void Store::buildBackground() {
  engine::newImageIn(
      {.x = Screen.CENTER_X, .y = Screen.CENTER_Y, .width = 1080, .height = 1280, .parent = &view()},
      utils::dataFilepath(), "materials/area/" + user::profile.area_id + "/background.jpg");
  utils::ShadowLabel title;
  placeLabel(view(), title, "Local Store",
             {.x = Screen.CENTER_X, .y = Screen.TOP + 240, .size = 60, .align = "center"}, FontNum);
  auto divider = engine::newImage({.x = Screen.LEFT + 170,
                                   .y = Screen.BOTTOM,
                                   .width = 14,
                                   .height = 966,
                                   .anchorY = 1,
                                   .parent = &view()},
                                  "images/store/vertical_line.png");
  divider->alpha = 0.5f;
}

void Store::buildTabs() {
  const float categories = static_cast<float>(data::ItemCategory.size());
  // The extra 1.5 spacings leave room under the last tab. With six categories the content is 7.5 *
  // 150 = 1125 high, more than the 970 shown, while the last tab's centre is at 80 + 5 * 150 =
  // 830.
  tabColumn_ = App->newScrollView(&view(), {.left = Screen.LEFT + 5,
                                            .top = Screen.CENTER_Y - kColumnAboveCentre,
                                            .width = 180,
                                            .height = kColumnHeight,
                                            .scrollHeight = (categories + 1.5f) * kTabSpacing,
                                            .horizontalScrollDisabled = true});
  const bool japanese = config::setting.lang == "jpn";
  for (const data::Row& category : data::ItemCategory) {
    Tab tab{.category_id = category.text("id"), .group = tabColumn_->insert(engine::newGroup(nullptr))};
    tab.group->x = 90;
    // The number of tabs stored so far serves as this tab's index, so the tab may be stored only
    // after its place is set: the first stands at 80, the third at 380.
    tab.group->y = 80 + kTabSpacing * static_cast<float>(tabs_.size());
    tab.button = engine::newImage(kTab.in(tab.group.get()), "images/store/btn_category.png");
    engine::newImage(kTabIcon.in(tab.group.get()), "images/item_category/" + tab.category_id + ".png");
    utils::ShadowLabel name;
    placeLabel(*tab.group, name, category.text(japanese ? "name_jp" : "name_en"), kTabName);
    // A tab switches the list as the finger lands on it.
    tab.button->onTouch = share::buttonListener(
        [this, category_id = tab.category_id](engine::Node&) { buildItemList(category_id); },
        {.look = share::cardLook(tab.group), .actsOnPress = true});
    // The tab is moved away here and the local one ends with the loop pass, which is why the
    // listener above captured its own copy of the id.
    tabs_.push_back(std::move(tab));
  }
}

void Store::buildItemList(const std::string& category_id) {
  // Read on every rebuild, so that a purchase or a newly equipped item shows in the rows at once.
  const std::vector<db::MyItem> held = db::getMyItemAll();
  for (const Tab& tab : tabs_)
    tab.button->fill = tab.category_id == category_id ? kChosenTab : engine::Color{};

  std::vector<const store::StoreItem*> items;
  for (const store::StoreItem& item : assortment_)
    if (item.category_id == category_id) items.push_back(&item);

  // The old scroll view leaves the display before its handles are dropped. rows_ must be emptied
  // too, because the new rows count from 0 again, and list_ stays null if the category turns out
  // empty.
  listLayer_->removeAll();
  rows_.clear();
  list_.reset();
  if (items.empty()) {
    // Dropped even though it was not used; otherwise the next category opened would start at a
    // scroll position that belongs to this one.
    comeback_.reset();
    showNothingForSale();
    return;
  }

  const float count = static_cast<float>(items.size());
  // Rows are placed by their centres, the first at 100, so the last one's lower edge needs half a
  // height more. For five items that is 100 + 800 + 93.5 = 993.5; with the tail it makes 1253.5,
  // which beats 6.5 * 180 = 1170 as the scroll height.
  const float lastRowBottom = 100 + kRowSpacing * (count - 1) + kRowHeight / 2;
  list_ = App->newScrollView(listLayer_.get(),
                             {.left = Screen.CENTER_X - 180,
                              .top = Screen.CENTER_Y - kColumnAboveCentre,
                              .width = 550,
                              .height = kColumnHeight,
                              .scrollHeight = std::max((count + 1.5f) * 180, lastRowBottom + kListTail),
                              .horizontalScrollDisabled = true});
  for (const store::StoreItem* item : items)
    addRow(*item, store::holdingOf(held, item->id), static_cast<int>(rows_.size()));

  // Set only after a purchase, so a list opened by a tab starts unscrolled. The row number is
  // checked against the new rows before its picture springs up from a tenth of its size, and the
  // reset keeps this from happening twice.
  if (comeback_) {
    list_->scrollToPosition(std::nullopt, comeback_->scrollY);
    if (comeback_->row >= 0 && comeback_->row < static_cast<int>(rows_.size()))
      App->tweens().from(
          rows_[static_cast<std::size_t>(comeback_->row)].picture,
          {.time = 1400, .easing = engine::Easing::OutElastic, .xScale = 0.1f, .yScale = 0.1f});
    comeback_.reset();
  }
}

void Store::showNothingForSale() {
  const std::string nothing = utils::getLang("store", 10);
  const float x = Screen.CENTER_X + 100, y = Screen.CENTER_Y - 280;
  // The black copy is placed first, 3 to the right and 2 down, so that it lies behind the text as
  // a shadow.
  auto copy = placeText({.x = x + 3, .y = y + 2, .parent = listLayer_.get()}, nothing, Font, 35, 0.8f);
  copy->fill = engine::Color::rgb(0, 0, 0);
  placeText({.x = x, .y = y, .parent = listLayer_.get()}, nothing, Font, 35, 0.8f);
}

// Builds one card and appends its Row. `index` must equal the size of rows_ at the call, since it
// sets both the card's place and the entry that a tap looks up.
void Store::addRow(const store::StoreItem& item, const store::Holding& holding, int index) {
  auto card = list_->insert(engine::newGroup(nullptr));
  // Half the list's width of 550; the 536-wide background then leaves 7 free on either side.
  card->x = 275;
  card->y = 100 + kRowSpacing * static_cast<float>(index);
  engine::Group* in = card.get();

  auto background = engine::newImage(kRowBackground.in(in), "images/store/list_bg.png");
  background->onTouch = share::buttonListener(
      [this, index](engine::Node&) {
        // The row is looked up at the moment of the tap. A reference taken while building would
        // break when rows_ grows and moves its elements, but the index stays good.
        const Row& tapped = rows_[static_cast<std::size_t>(index)];
        window_->open(tapped.item, tapped.holding, index);
      },
      {.look = share::cardLook(card)});
  Row row{.item = item,
          .holding = holding,
          .picture = engine::newImage(kRowPicture.in(in), "images/item/" + item.id + ".png")};

  const bool strong = item.strength.has_value();
  // All the shadowed lines of the card are collected here, so that a sold-out row can fade them
  // together below.
  std::vector<utils::ShadowLabel> lines(1);
  placeLabel(*card, lines[0], store::rowName(item), strong ? kRowNameAbove : kRowName);
  utils::fitFont(lines[0], kRowNameWidth);
  if (std::optional<std::string> requirement = store::rowRequirement(item))
    placeLabel(*card, lines.emplace_back(), *requirement, strong ? kRowRequirementAbove : kRowRequirement);
  if (item.is_equip) {
    // Badges run to the right from x = 5, the second at 45 and the third at 85.
    engine::Placement badge = kRowBadge.in(in);
    if (strong) badge.y = kRowBadgeAbove;
    for (const std::string& name : item.badges) {
      engine::newImage(badge, "images/class/mini/" + name + ".png");
      badge.x += kRowBadgeSpacing;
    }
  }
  if (std::optional<std::string> strength = store::rowStrength(item))
    placeLabel(*card, lines.emplace_back(), *strength, kRowStrength);

  if (holding.owned) {
    auto mark = placeText(kRowHolding.in(in), holding.equipped ? "Active" : "Haved", FontNum, 30);
    mark->fill = holding.equipped ? kActive : kHaved;
  }
  auto goldIcon = engine::newImage(kRowGoldIcon.in(in), "images/store/ic_gold.png");
  auto goldPrice = placeText(kRowGoldPrice.in(in), store::priceText(item, item.gold), FontNum, 35);
  goldPrice->fill = kGoldPrice;
  auto diamondIcon = engine::newImage(kRowDiamondIcon.in(in), "images/store/ic_diamond.png");
  auto diamondPrice = placeText(kRowDiamondPrice.in(in), store::priceText(item, item.diamond), FontNum, 35);
  if (std::optional<std::string> count = store::ownedCountText(item, holding))
    placeText(kRowCount.in(in), *count, FontNum, 30, 0.8f)->fill = kHaved;

  // Being sold out only fades the prices and texts. The card keeps its listener, so the item
  // window can still be opened.
  if (store::soldOut(item, holding)) {
    goldIcon->alpha = diamondIcon->alpha = 0.5f;
    goldPrice->alpha = diamondPrice->alpha = 0.3f;
    for (utils::ShadowLabel& line : lines) utils::alphaFont(line, 0.8f, 0.8f);
  }
  rows_.push_back(std::move(row));
}

void Store::afterBuying(const std::string& category_id, int row) {
  // The scroll position has to be read before the rebuild, which throws the list away. Without a
  // list it falls back to 0.
  comeback_ = Comeback{row, list_ ? list_->contentPosition().y : 0};
  buildItemList(category_id);
}

// The button slides in from beyond the bottom-right corner.
void Store::buildBackButton() {
  const float x = Screen.RIGHT - 80, y = Screen.BOTTOM - 80;
  // Starts 200 to the right of and below its resting place and fully transparent; the tween at the
  // end brings it in after a delay of 800.
  auto back = engine::newImage(
      {.x = x + 200, .y = y + 200, .width = 250, .height = 250, .id = "back", .parent = &view()},
      "images/btn/bt_back.png");
  back->alpha = 0;
  back->onTouch = share::buttonListener([this](engine::Node&) { leave(); });
  TranArr["store_back"] = App->tweens().to(
      back, {.time = 200, .delay = 800, .easing = engine::Easing::OutBack, .x = x, .y = y, .alpha = 1.0f});
}

void Store::leave() {
  sound::stopMusic("store", {.time = 500});
  App->gotoScene("source.home", {.effect = engine::SceneEffect::CrossFade, .time = 300});
}

}  // namespace game::source
