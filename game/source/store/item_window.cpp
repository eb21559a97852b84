#include "game/source/store/item_window.h"

#include <utility>

#include "engine/runtime/runtime.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/source/store/layout.h"

namespace game::source::store {

namespace {

constexpr engine::Color kTitleGold = engine::Color::rgb(255, 192, 0);
constexpr engine::Color kOrange = engine::Color::rgb(255, 164, 0);
constexpr engine::Color kWarning = engine::Color::rgb(255, 96, 96);

constexpr float kWidth = 700, kHeight = 700;
constexpr float kEquipHeight = 330;
constexpr float kTextLeft = -130;
constexpr float kTextWidth = 450;

const char* const kDimKey = "store_dim";
const char* const kWindowKey = "store_item_window";
const char* const kEquipKey = "store_equip_window";

std::string text(int id) {
  return utils::getLang("store", id);
}

void colour(utils::ShadowLabel& label, engine::Color colour) {
  utils::colorFont(label, colour.r, colour.g, colour.b);
}

// A window may be asked to open while it is still closing (and the dim to
// show while it is still fading out): the newer motion replaces the older,
// whose ending would hide it again.
void popIn(const std::shared_ptr<engine::Node>& window, const std::string& key) {
  TranArr[key] = utils::transitionCancel(TranArr[key]);
  share::popIn(window, key);
}
void popOut(const std::shared_ptr<engine::Node>& window, const std::string& key) {
  TranArr[key] = utils::transitionCancel(TranArr[key]);
  share::popOut(window, key);
}
void showDim(const std::shared_ptr<engine::Node>& dim) {
  TranArr[kDimKey] = utils::transitionCancel(TranArr[kDimKey]);
  share::showDim(dim, kDimKey);
}
void hideDim(const std::shared_ptr<engine::Node>& dim) {
  TranArr[kDimKey] = utils::transitionCancel(TranArr[kDimKey]);
  share::hideDim(dim, kDimKey);
}

std::shared_ptr<engine::Group> centredWindow(engine::Group& parent, float height) {
  auto window = engine::newGroup(&parent);
  window->x = static_cast<float>(Screen.CENTER_X);
  window->y = static_cast<float>(Screen.CENTER_Y);
  window->isVisible = false;
  window->insert(utils::createWindow(kWidth, height));
  return window;
}

void addTitle(engine::Group& window, int textId, float height) {
  utils::ShadowLabel title;
  placeLabel(window, title, text(textId), 0, -height / 2 + 45, Font, 50, 1, "center");
  colour(title, kTitleGold);
}

std::shared_ptr<engine::Image> addButton(engine::Group& window, const std::string& file,
                                         const std::string& id, float x, float y,
                                         std::function<void(engine::Node&)> action) {
  auto button = placeImage(window, file, 270, 89, x, y);
  button->id = id;
  button->onTouch = share::buttonListener(std::move(action));
  return button;
}

}  // namespace

ItemWindow::ItemWindow(engine::Group& parent, Finished finished) : finished_(std::move(finished)) {
  dim_ = share::newDim(parent);
  window_ = centredWindow(parent, kHeight);
  buildItemWindow();
  equipWindow_ = centredWindow(parent, kEquipHeight);
  buildEquipWindow();
}

void ItemWindow::buildItemWindow() {
  engine::Group& window = *window_;
  addTitle(window, 50, kHeight);

  auto frame = engine::newRoundedRect(&window, -240, -185, 164, 164, 10);
  frame->fill = {0, 0, 0, 0.4f};
  frame->strokeColor = {1, 1, 1, 0.6f};
  frame->strokeWidth = 4;
  picture_ = engine::newGroup(&window);
  ownedCount_ = placeText(window, "", FontNum, 40, -240, -75, 0.8f);
  ownedCount_->fill = kOrange;

  placeLabel(window, name_, "", kTextLeft, -240, Font, 45, 0.8f, "left");
  placeLabel(window, desc1_, "", kTextLeft, -190, Font, 30, 0.75f, "left");
  placeLabel(window, desc2_, "", kTextLeft, -155, Font, 30, 0.75f, "left");
  badges_ = engine::newGroup(&window);
  placeLabel(window, requirement_, "", kTextLeft, -70, Font, 30, 0.8f, "left");
  colour(requirement_, kTitleGold);
  auto rule = engine::newRect(&window, 0, -45, kWidth - 40, 5);
  rule->fill = {1, 128 / 255.0f, 0, 0.7f};
  placeLabel(window, message_, "", 0, -5, Font, 35, 0.8f, "center");

  buildPriceLine(gold_, {.line = 70, .button = 150, .warning = 130});
  buildPriceLine(diamond_, {.line = 220, .button = 300, .warning = 270});

  auto close = placeImage(window, "images/btn/btn_close_small.png", 80, 80, 310, -310);
  close->id = "btn_confirm_close";
  close->onTouch = share::buttonListener([this](engine::Node&) { onClose(); });
}

void ItemWindow::buildPriceLine(PriceLine& line, PriceRows rows) {
  engine::Group& window = *window_;
  const bool gold = line.currency == Currency::Gold;
  const float y = rows.line;
  line.price = placeText(window, "", FontNum, 50, -10, y);
  line.price->anchorX = 1;
  if (gold) line.price->fill = kTitleGold;
  line.icon =
      placeImage(window, gold ? "images/store/ic_gold.png" : "images/store/ic_diamond.png", 50, 50, 0, y);
  utils::ShadowLabel label;
  placeLabel(window, label, text(gold ? 80 : 100), 20, y, Font, 30, 0.8f, "left");

  line.grey = placeImage(window, "images/btn/btn_yes_gray.png", 270, 89, 0, rows.button);
  line.grey->alpha = 0.3f;
  line.buy = addButton(window, "images/btn/btn_yes.png", gold ? "btn_confirm_gold" : "btn_confirm_diamond", 0,
                       rows.button, [this, currency = line.currency](engine::Node&) { onBuy(currency); });
  placeLabel(window, line.warning, text(gold ? 90 : 110), 0, rows.warning, Font, 35, 0.8f, "center");
  colour(line.warning, kWarning);
}

void ItemWindow::buildEquipWindow() {
  engine::Group& window = *equipWindow_;
  addTitle(window, 120, kEquipHeight);
  const float top = -kEquipHeight / 2;
  for (auto [textId, y] : {std::pair{130, top + 115}, std::pair{140, top + 160}}) {
    utils::ShadowLabel line;
    placeLabel(window, line, text(textId), 0, y, Font, 35, 0.8f, "center");
    utils::fitFont(line, 650);
  }
  const float buttons = kEquipHeight / 2 - 50;
  addButton(window, "images/btn/btn_yes.png", "btn_isequip_yes", -140, buttons,
            [this](engine::Node&) { onEquipAnswer(true); });
  addButton(window, "images/btn/btn_no.png", "btn_isequip_no", 140, buttons,
            [this](engine::Node&) { onEquipAnswer(false); });
}

void ItemWindow::open(const StoreItem& item, const Holding& holding, int row) {
  buying_ = false;
  showDim(dim_);
  selected_ = Selection{item, row};

  const Offer offer = decideOffer(item, holding);
  showPrice(gold_, item, paymentFor(offer, item.gold, user::profile.gold));
  showPrice(diamond_, item, paymentFor(offer, item.diamond, user::profile.diamond));
  const Message message = offerMessage(offer);
  relabel(message_, message.text, 0.8f, kWidth);
  colour(message_, message.colour);
  const std::optional<std::string> count = ownedCountText(item, holding);
  ownedCount_->isVisible = count.has_value();
  ownedCount_->setText(count.value_or(""));

  relabel(name_, windowName(item), 0.8f, kTextWidth);
  utils::changeFont(requirement_, windowRequirement(item));
  relabel(desc1_, item.desc1, 0.75f, kTextWidth);
  relabel(desc2_, item.desc2, 0.75f, kTextWidth);
  showPicture(item);
  popIn(window_, kWindowKey);
}

void ItemWindow::showPrice(PriceLine& line, const StoreItem& item, Payment payment) {
  line.price->setText(priceText(item, line.currency == Currency::Gold ? item.gold : item.diamond));
  line.icon->x = line.price->x - line.price->width * line.price->xScale - 30;
  line.buy->isVisible = payment == Payment::Buy;
  line.grey->isVisible = payment == Payment::Closed;
  utils::visibleFont(line.warning, payment == Payment::Short);
}

// Gear shows the sizes it suits at the right end, smallest at the left.
void ItemWindow::showPicture(const StoreItem& item) {
  picture_->removeAll();
  placeImage(*picture_, "images/item/" + item.id + ".png", 150, 150, -240, -185);
  badges_->removeAll();
  if (!item.is_equip) return;
  float x = 300;
  for (auto badge = item.badges.rbegin(); badge != item.badges.rend(); ++badge, x -= 50)
    placeImage(*badges_, "images/class/mini/" + *badge + ".png", 48, 48, x, -100);
}

void ItemWindow::onBuy(Currency currency) {
  if (buying_ || !selected_) return;
  buying_ = true;
  sound::playSound("thanks");
  const std::optional<Paid> paid = buy(selected_->item, currency);
  if (!paid) {
    dismiss();
    return;
  }
  if (paid->currency == Currency::Gold) {
    share::setGold(paid->total, paid->change);
  } else {
    share::setDiamond(paid->total, paid->change);
  }
  user::loadUdb();
  popOut(window_, kWindowKey);
  if (selected_->item.is_equip) {
    equipping_ = selected_;
    popIn(equipWindow_, kEquipKey);
    return;
  }
  hideDim(dim_);
  finish(*selected_);
}

void ItemWindow::onClose() {
  if (!buying_) dismiss();
}

void ItemWindow::dismiss() {
  popOut(window_, kWindowKey);
  hideDim(dim_);
  selected_.reset();
}

// The first answer uses up the copy, so a second one finds nothing to do.
void ItemWindow::onEquipAnswer(bool equip) {
  if (!equipping_) return;
  const Selection answered = *std::exchange(equipping_, std::nullopt);
  if (equip) {
    sound::playSound("equip");
    db::updateMyItemEquip(answered.item.id, 1);
  }
  popOut(equipWindow_, kEquipKey);
  hideDim(dim_);
  finish(answered);
}

void ItemWindow::finish(Selection selection) {
  selected_.reset();
  finished_(selection.item.category_id, selection.row);
}

}  // namespace game::source::store
