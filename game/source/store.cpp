#include "game/source/store.h"

#include <algorithm>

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

using store::placeImage;
using store::placeLabel;
using store::placeText;

constexpr engine::Color kChosenTab = engine::Color::rgb(164, 255, 164);
constexpr engine::Color kGoldPrice = engine::Color::rgb(255, 192, 0);
constexpr engine::Color kHaved = engine::Color::rgb(255, 164, 0);
constexpr engine::Color kActive = engine::Color::rgb(164, 164, 255);

constexpr float kTabSpacing = 150;
constexpr float kRowSpacing = 200;
constexpr float kRowHeight = 187;
// Room below the last row, so that it can be scrolled clear of the bottom edge.
constexpr float kListTail = 260;
constexpr float kColumnHeight = 970;

float centerX() {
  return static_cast<float>(Screen.CENTER_X);
}
float centerY() {
  return static_cast<float>(Screen.CENTER_Y);
}

// Tabs and rows answer a touch by growing a little; a scroll, or a finger
// that slides off, lets them shrink back without acting.
struct CardFeel {
  std::function<void()> pressed = [] {};
  std::function<void()> tapped = [] {};
};

void settle(const std::shared_ptr<engine::Node>& card, engine::Easing easing) {
  App->tweens().to(card, {.time = 500, .easing = easing, .xScale = 1.0f, .yScale = 1.0f});
}

engine::TouchListener cardListener(std::weak_ptr<engine::Node> card, CardFeel feel) {
  return [card = std::move(card), feel = std::move(feel)](const engine::TouchEvent& event) {
    auto grown = card.lock();
    if (!grown || !event.target) return false;
    engine::Touch& touch = App->touch();
    const bool held = touch.focus(event.id) == event.target;
    switch (event.phase) {
      case engine::TouchPhase::Began:
        touch.setFocus(event.target, event.id);
        App->tweens().to(grown,
                         {.time = 250, .easing = engine::Easing::OutBack, .xScale = 1.05f, .yScale = 1.05f});
        feel.pressed();
        break;
      case engine::TouchPhase::Moved:
        if (held && !inBounds(event)) {
          settle(grown, engine::Easing::OutBack);
          touch.setFocus(nullptr, event.id);
        }
        break;
      case engine::TouchPhase::Cancelled:
        settle(grown, engine::Easing::OutBack);
        break;
      case engine::TouchPhase::Ended:
        if (held) {
          touch.setFocus(nullptr, event.id);
          settle(grown, engine::Easing::OutQuad);
          feel.tapped();
        }
        break;
    }
    return true;
  };
}

}  // namespace

void Store::create(const nlohmann::json&) {
  Page = "store";
  previous_ = App->scenes().current();
  for (const data::Row* row : data::getStoreList(user::profile.area_id))
    assortment_.push_back(store::StoreItem::from(*row));

  buildBackground();
  buildTabs();
  listLayer_ = engine::newGroup(&view());
  buildItemList("IC0001");
  buildBackButton();
  view().insert(share::calendarHeader());
  window_ = std::make_unique<store::ItemWindow>(
      view(), [this](const std::string& category_id, int row) { afterBuying(category_id, row); });
  view().insert(share::header());

  sound::stopMusic("home", {.time = 500});
  sound::playMusic("store", {.time = 1600});
}

void Store::didShow(const nlohmann::json&) {
  if (!previous_.empty() && previous_ != "source.store") App->removeScene(previous_);
}

void Store::willHide() {
  utils::transitionCancelArray();
  utils::timerCancelArray();
}

void Store::buildBackground() {
  const std::string area = "materials/area/" + user::profile.area_id + "/background.jpg";
  auto picture = engine::newImageIn(&view(), utils::dataFilepath(), area, 1080, 1280);
  picture->x = centerX();
  picture->y = centerY();
  utils::ShadowLabel title;
  placeLabel(view(), title, "Local Store", centerX(), static_cast<float>(Screen.TOP) + 240, FontNum, 60, 1,
             "center");
  auto divider =
      placeImage(view(), "images/store/vertical_line.png", 14, 966, static_cast<float>(Screen.LEFT) + 170,
                 static_cast<float>(Screen.BOTTOM) - 966 / 2.0f);
  divider->alpha = 0.5f;
}

void Store::buildTabs() {
  const float categories = static_cast<float>(data::ItemCategory.size());
  tabColumn_ = App->newScrollView(&view(), {.left = static_cast<float>(Screen.LEFT) + 5,
                                            .top = centerY() - 330,
                                            .width = 180,
                                            .height = kColumnHeight,
                                            .scrollHeight = (categories + 1.5f) * kTabSpacing,
                                            .horizontalScrollDisabled = true});
  const bool japanese = config::setting.lang == "jpn";
  for (const data::Row& category : data::ItemCategory) {
    Tab tab{.category_id = category.text("id"), .group = engine::newGroup(nullptr)};
    tabColumn_->insert(tab.group);
    tab.group->x = 90;
    tab.group->y = 80 + kTabSpacing * static_cast<float>(tabs_.size());
    tab.button = placeImage(*tab.group, "images/store/btn_category.png", 158, 153, 0, 0);
    tab.button->id = "category";
    placeImage(*tab.group, "images/item_category/" + tab.category_id + ".png", 70, 70, 0, -20);
    utils::ShadowLabel name;
    placeLabel(*tab.group, name, category.text(japanese ? "name_jp" : "name_en"), 0, 40, Font, 25, 0.8f,
               "center", 1);
    tab.button->onTouch = cardListener(tab.group, {.pressed = [this, category_id = tab.category_id] {
                                         sound::playSound("click");
                                         buildItemList(category_id);
                                       }});
    tabs_.push_back(std::move(tab));
  }
}

void Store::buildItemList(const std::string& category_id) {
  const std::vector<db::MyItem> held = db::getMyItemAll();
  for (const Tab& tab : tabs_)
    tab.button->fill = tab.category_id == category_id ? kChosenTab : engine::Color{};

  std::vector<const store::StoreItem*> items;
  for (const store::StoreItem& item : assortment_)
    if (item.category_id == category_id) items.push_back(&item);

  listLayer_->removeAll();
  rows_.clear();
  list_.reset();
  if (items.empty()) {
    comeback_.reset();
    showNothingForSale();
    return;
  }

  const float count = static_cast<float>(items.size());
  const float lastRowBottom = 100 + kRowSpacing * (count - 1) + kRowHeight / 2;
  list_ = App->newScrollView(listLayer_.get(),
                             {.left = centerX() - 180,
                              .top = centerY() - 330,
                              .width = 550,
                              .height = kColumnHeight,
                              .scrollHeight = std::max((count + 1.5f) * 180, lastRowBottom + kListTail),
                              .horizontalScrollDisabled = true});
  for (const store::StoreItem* item : items)
    addRow(*item, store::holdingOf(held, item->id), static_cast<int>(rows_.size()));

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
  const float x = centerX() + 100, y = centerY() - 280;
  auto copy = placeText(*listLayer_, nothing, Font, 35, x + 3, y + 2, 0.8f);
  copy->fill = engine::Color::rgb(0, 0, 0);
  placeText(*listLayer_, nothing, Font, 35, x, y, 0.8f);
}

void Store::addRow(const store::StoreItem& item, const store::Holding& holding, int index) {
  Row row{.item = item, .holding = holding, .group = list_->insert(engine::newGroup(nullptr))};
  engine::Group& card = *row.group;
  card.x = 275;
  card.y = 100 + kRowSpacing * static_cast<float>(index);

  auto background = placeImage(card, "images/store/list_bg.png", 536, kRowHeight, 0, 0);
  background->id = "list";
  background->onTouch = cardListener(row.group, {.tapped = [this, index] {
                                       sound::playSound("click");
                                       const Row& tapped = rows_[static_cast<std::size_t>(index)];
                                       window_->open(tapped.item, tapped.holding, index);
                                     }});
  row.picture = placeImage(card, "images/item/" + item.id + ".png", 150, 150, -185, -15);

  // A strength makes three lines of text out of two.
  const bool strong = item.strength.has_value();
  std::vector<utils::ShadowLabel> lines(1);
  placeLabel(card, lines[0], store::rowName(item), -110, strong ? -63 : -50, Font, 35, 0.8f, "left");
  utils::fitFont(lines[0], 340);
  if (std::optional<std::string> requirement = store::rowRequirement(item))
    placeLabel(card, lines.emplace_back(), *requirement, -90, strong ? -25 : -10, Font, 24, 0.8f, "left");
  if (item.is_equip) {
    for (std::size_t i = 0; i < item.badges.size(); ++i)
      placeImage(card, "images/class/mini/" + item.badges[i] + ".png", 35, 35, 5 + 40 * static_cast<float>(i),
                 strong ? -25 : -5);
  }
  if (std::optional<std::string> strength = store::rowStrength(item))
    placeLabel(card, lines.emplace_back(), *strength, -90, 7, Font, 24, 0.8f, "left");

  if (holding.owned) {
    auto mark = placeText(card, holding.equipped ? "Active" : "Haved", FontNum, 30, -185, 35);
    mark->fill = holding.equipped ? kActive : kHaved;
  }
  auto goldIcon = placeImage(card, "images/store/ic_gold.png", 50, 50, -70, 52);
  auto goldPrice = placeText(card, store::priceText(item, item.gold), FontNum, 35, -45, 53);
  goldPrice->anchorX = 0;
  goldPrice->fill = kGoldPrice;
  auto diamondIcon = placeImage(card, "images/store/ic_diamond.png", 50, 50, 115, 52);
  auto diamondPrice = placeText(card, store::priceText(item, item.diamond), FontNum, 35, 145, 53);
  diamondPrice->anchorX = 0;
  if (std::optional<std::string> count = store::ownedCountText(item, holding)) {
    auto shown = placeText(card, *count, FontNum, 30, -185, 63, 0.8f);
    shown->fill = kHaved;
  }

  if (store::soldOut(item, holding)) {
    goldIcon->alpha = diamondIcon->alpha = 0.5f;
    goldPrice->alpha = diamondPrice->alpha = 0.3f;
    for (utils::ShadowLabel& line : lines) utils::alphaFont(line, 0.8f, 0.8f);
  }
  rows_.push_back(std::move(row));
}

void Store::afterBuying(const std::string& category_id, int row) {
  comeback_ = Comeback{row, list_ ? list_->contentPosition().y : 0};
  buildItemList(category_id);
}

void Store::buildBackButton() {
  const float x = static_cast<float>(Screen.RIGHT) - 80, y = static_cast<float>(Screen.BOTTOM) - 80;
  auto back = placeImage(view(), "images/btn/bt_back.png", 250, 250, x + 200, y + 200);
  back->id = "back";
  back->alpha = 0;
  back->onTouch = share::buttonListener([this](engine::Node&) { leave(); });
  TranArr["store_back"] = App->tweens().to(
      back, {.time = 200, .delay = 800, .easing = engine::Easing::OutBack, .x = x, .y = y, .alpha = 1.0f});
}

void Store::leave() {
  if (leaving_) return;
  leaving_ = true;
  sound::stopMusic("store", {.time = 500});
  App->gotoScene("source.home", {.effect = engine::SceneEffect::CrossFade, .time = 300});
}

}  // namespace game::source
