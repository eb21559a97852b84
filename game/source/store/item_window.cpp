/*
 * Shows a store item with its offer, takes the payment and, for gear, asks whether to equip it at
 * once. Both windows are built once, hidden, over a shared dim, and open refills the item window
 * for each item. A purchase leads to the equip question or straight to finish, which passes the
 * item's category and row to the owner's callback; a closed window or a failed payment ends
 * without that call. selected_ holds the item on show, equipping_ the one awaiting an answer, and
 * buying_ blocks further taps from the first purchase attempt until the next open.
 */
#include "game/source/store/item_window.h"

#include <utility>

#include "engine/runtime/runtime.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/notice.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/source/store/layout.h"

namespace game::source::store {

// A currency's line: its price ends 10 left of the centre with the icon 30
// before it, the label starts 20 right of the centre; the buy button, its
// grey twin and the warning share the row below.
struct PriceLook {
  Currency currency;
  const char* icon;
  // Both are ids of store texts, not positions.
  int label, warning;
  const char* button;
  // Heights measured from the window's centre.
  float line, buttonY, warningY;
};

namespace {

using share::kTitleGold;
using share::kOrange;
using share::kWarning;

// Offsets from the screen's centre, where both windows stand.
constexpr float kWidth = 700, kHeight = 700;
constexpr float kEquipHeight = 330;
constexpr float kTextWidth = 450;
// The frame is 14 larger than the picture it surrounds, which leaves a margin of 7 on each side.
const engine::Placement kPictureFrame{.x = -240, .y = -185, .width = 164, .height = 164};
const engine::Placement kPicture{.x = -240, .y = -185, .width = 150, .height = 150};
const engine::Placement kOwnedCount{.x = -240, .y = -75};
const LabelPlace kName{.x = -130, .y = -240, .size = 45, .xScale = 0.8f};
const LabelPlace kDesc1{.x = -130, .y = -190, .size = 30, .xScale = 0.75f};
const LabelPlace kDesc2{.x = -130, .y = -155, .size = 30, .xScale = 0.75f};
const engine::Placement kBadge{.x = 300, .y = -100, .width = 48, .height = 48};  // the largest size's
constexpr float kBadgeSpacing = 50;
const LabelPlace kRequirement{.x = -130, .y = -70, .size = 30, .xScale = 0.8f};
const engine::Placement kRule{.y = -45, .width = kWidth - 40, .height = 5};
const LabelPlace kMessage{.y = -5, .size = 35, .xScale = 0.8f, .align = "center"};
const engine::Placement kClose{.x = 310, .y = -310, .width = 80, .height = 80, .id = "btn_confirm_close"};
const engine::Placement kButton{.width = 270, .height = 89};

const PriceLook kGoldLook{
    Currency::Gold, "images/store/ic_gold.png", 80, 90, "btn_confirm_gold", 70, 150, 130};
// The diamond line and button stand 150 below the gold ones. Its button, 89 high, ends at 344.5,
// just inside the window's lower edge at 350.
const PriceLook kDiamondLook{
    Currency::Diamond, "images/store/ic_diamond.png", 100, 110, "btn_confirm_diamond", 220, 300, 270};
constexpr float kPriceEnd = -10, kIconBeforePrice = 30, kLabelStart = 20;

// Each moving part has its own key in TranArr, so cancelling the motion of one leaves the other
// two running.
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

// The group's origin is the screen's centre, so everything put into it is placed by offsets from
// there. It starts hidden until popIn. The title stands 45 below the top edge: for a height of 330
// that is -165 + 45 = -120.
std::shared_ptr<engine::Group> centredWindow(engine::Group& parent, float height, int title) {
  auto window = engine::newGroup(&parent);
  window->x = Screen.CENTER_X;
  window->y = Screen.CENTER_Y;
  window->isVisible = false;
  window->insert(utils::createWindow(kWidth, height));
  utils::ShadowLabel label;
  placeLabel(*window, label, text(title), {.y = -height / 2 + 45, .size = 50, .align = "center"});
  colour(label, kTitleGold);
  return window;
}

std::shared_ptr<engine::Image> addButton(engine::Group& window, const std::string& file,
                                         const engine::Placement& at,
                                         std::function<void(engine::Node&)> action) {
  auto button = engine::newImage(at.in(&window), file);
  button->onTouch = share::buttonListener(std::move(action));
  return button;
}

}  // namespace

ItemWindow::ItemWindow(engine::Group& parent, Finished finished) : finished_(std::move(finished)) {
  // The dim comes first and the windows after it, so both lie above it in the parent.
  dim_ = share::newDim(parent);
  window_ = centredWindow(parent, kHeight, 50);
  buildItemWindow();
  equipWindow_ = centredWindow(parent, kEquipHeight, 120);
  buildEquipWindow();
}

void ItemWindow::buildItemWindow() {
  engine::Group& window = *window_;
  auto frame = engine::newRoundedRect(kPictureFrame.in(&window), 10);
  frame->fill = {0, 0, 0, 0.4f};
  frame->strokeColor = {1, 1, 1, 0.6f};
  frame->strokeWidth = 4;
  // The picture and the badges each get a group, so showPicture can empty them without touching
  // the rest of the window. The texts start blank for the same reason: open fills them in.
  picture_ = engine::newGroup(&window);
  ownedCount_ = placeText(kOwnedCount.in(&window), "", FontNum, 40, 0.8f);
  ownedCount_->fill = kOrange;

  placeLabel(window, name_, "", kName);
  placeLabel(window, desc1_, "", kDesc1);
  placeLabel(window, desc2_, "", kDesc2);
  badges_ = engine::newGroup(&window);
  placeLabel(window, requirement_, "", kRequirement);
  colour(requirement_, kTitleGold);
  engine::newRect(kRule.in(&window))->fill = {1, 128 / 255.0f, 0, 0.7f};
  placeLabel(window, message_, "", kMessage);

  buildPriceLine(gold_, kGoldLook);
  buildPriceLine(diamond_, kDiamondLook);
  engine::newImage(kClose.in(&window), "images/btn/btn_close_small.png")->onTouch =
      share::buttonListener([this](engine::Node&) { onClose(); });
}

// Builds one currency's row and stores in `line` the parts that change per item. The grey button,
// the real one and the warning overlap; showPrice ties each to a different Payment value, so at
// most one of them is visible.
void ItemWindow::buildPriceLine(PriceLine& line, const PriceLook& look) {
  engine::Group& window = *window_;
  line.price = placeText({.x = kPriceEnd, .y = look.line, .anchorX = 1, .parent = &window}, "", FontNum, 50);
  if (look.currency == Currency::Gold) line.price->fill = kTitleGold;
  line.icon = engine::newImage({.y = look.line, .width = 50, .height = 50, .parent = &window}, look.icon);
  utils::ShadowLabel label;
  placeLabel(window, label, text(look.label), {.x = kLabelStart, .y = look.line, .size = 30, .xScale = 0.8f});

  engine::Placement button = kButton.in(&window);
  button.y = look.buttonY;
  line.grey = engine::newImage(button, "images/btn/btn_yes_gray.png");
  line.grey->alpha = 0.3f;
  // Set only after the grey twin is made, so the id belongs to the working button alone.
  button.id = look.button;
  line.buy = addButton(window, "images/btn/btn_yes.png", button,
                       [this, currency = look.currency](engine::Node&) { onBuy(currency); });
  placeLabel(window, line.warning, text(look.warning),
             {.y = look.warningY, .size = 35, .xScale = 0.8f, .align = "center"});
  colour(line.warning, kWarning);
}

// Two lines of question over the yes and no buttons, as in every window.
void ItemWindow::buildEquipWindow() {
  engine::Group& window = *equipWindow_;
  const float top = -kEquipHeight / 2;
  // The offsets count from the window's top edge at -165, which puts the two lines at -50 and -5.
  for (auto [textId, below] : {std::pair{130, 115.0f}, std::pair{140, 160.0f}}) {
    utils::ShadowLabel line;
    placeLabel(window, line, text(textId), {.y = top + below, .size = 35, .xScale = 0.8f, .align = "center"});
    utils::fitFont(line, 650);
  }
  // One placement is altered and used twice. Buttons 270 wide at -140 and 140 leave a gap of 10
  // between them.
  engine::Placement button = kButton.in(&window);
  button.y = kEquipHeight / 2 - 50;
  button.x = -140;
  button.id = "btn_isequip_yes";
  addButton(window, "images/btn/btn_yes.png", button, [this](engine::Node&) { onEquipAnswer(true); });
  button.x = 140;
  button.id = "btn_isequip_no";
  addButton(window, "images/btn/btn_no.png", button, [this](engine::Node&) { onEquipAnswer(false); });
}

// Refills the window for one item and pops it in. It also lifts the lock that the last purchase
// attempt left on the buttons.
void ItemWindow::open(const StoreItem& item, const Holding& holding, int row) {
  buying_ = false;
  showDim(dim_);
  // Keeps a copy of the item, so the caller's rows may be rebuilt while the window is open.
  selected_ = Selection{item, row};

  const Offer offer = decideOffer(item, holding);
  // Each currency is judged by its own price and balance, so one can offer a buy button while the
  // other shows its warning.
  showPrice(gold_, item, paymentFor(offer, item.gold, user::profile.gold));
  showPrice(diamond_, item, paymentFor(offer, item.diamond, user::profile.diamond));
  const Message message = offerMessage(offer);
  relabel(message_, message.text, kMessage, kWidth);
  colour(message_, message.colour);
  const std::optional<std::string> count = ownedCountText(item, holding);
  // Hidden when there is no count to show, so the number of the item opened before does not
  // linger.
  ownedCount_->isVisible = count.has_value();
  ownedCount_->setText(count.value_or(""));

  relabel(name_, windowName(item), kName, kTextWidth);
  utils::changeFont(requirement_, windowRequirement(item));
  relabel(desc1_, item.desc1, kDesc1, kTextWidth);
  relabel(desc2_, item.desc2, kDesc2, kTextWidth);
  showPicture(item);
  popIn(window_, kWindowKey);
}

void ItemWindow::showPrice(PriceLine& line, const StoreItem& item, Payment payment) {
  line.price->setText(priceText(item, line.currency == Currency::Gold ? item.gold : item.diamond));
  // Must follow setText, as the price's width depends on its digits. A price 100 wide at scale 1
  // puts the icon's centre at -10 - 100 - 30 = -140.
  line.icon->x = kPriceEnd - line.price->width * line.price->xScale - kIconBeforePrice;
  line.buy->isVisible = payment == Payment::Buy;
  line.grey->isVisible = payment == Payment::Closed;
  utils::visibleFont(line.warning, payment == Payment::Short);
}

// Gear shows the sizes it suits at the right end, smallest at the left.
void ItemWindow::showPicture(const StoreItem& item) {
  picture_->removeAll();
  engine::newImage(kPicture.in(picture_.get()), "images/item/" + item.id + ".png");
  // Emptied before the check for gear; otherwise an item without sizes would keep the badges of
  // the one shown before.
  badges_->removeAll();
  if (!item.is_equip) return;
  engine::Placement badge = kBadge.in(badges_.get());
  // Walks the list backwards from the right end: of three badges the last stands at 300, the
  // middle one at 250 and the first at 200.
  for (auto name = item.badges.rbegin(); name != item.badges.rend(); ++name, badge.x -= kBadgeSpacing)
    engine::newImage(badge, "images/class/mini/" + *name + ".png");
}

// Ignores a tap when an attempt has already been made or nothing is selected, so a second tap
// while the window closes cannot pay twice.
void ItemWindow::onBuy(Currency currency) {
  if (buying_ || !selected_) return;
  buying_ = true;
  const Paid paid = buy(selected_->item, currency);
  // Every outcome but Done closes the window and leaves the list as it was. Only a shortage of
  // money is also explained to the player.
  if (paid.outcome != wallet::Outcome::Done) {
    dismiss();
    if (paid.outcome == wallet::Outcome::Short) {
      wallet::show(currency);
      notice::tellShort(currency);
    }
    return;
  }
  sound::playSound("thanks");
  wallet::show(currency, paid.change);
  popOut(window_, kWindowKey);
  if (selected_->item.is_equip) {
    // The selection is copied for the equip question. The dim stays up, since the second window
    // takes over from the first, and finish waits for the answer.
    equipping_ = selected_;
    popIn(equipWindow_, kEquipKey);
    return;
  }
  hideDim(dim_);
  finish(*selected_);
}

void ItemWindow::onClose() {
  // Once a purchase has begun, that path closes the window itself, so the close button does
  // nothing.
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
    // Written before finish, whose callback makes the store read the holdings again; in the other
    // order the new row would still show the old state. A "no" skips only this step: the item
    // stays bought and the list is rebuilt all the same.
    db::updateMyItemEquip(answered.item.id, 1);
  }
  popOut(equipWindow_, kEquipKey);
  hideDim(dim_);
  finish(answered);
}

// Takes the selection by value because callers pass *selected_, which the reset destroys before
// the callback reads the category.
void ItemWindow::finish(Selection selection) {
  selected_.reset();
  finished_(selection.item.category_id, selection.row);
}

}  // namespace game::source::store
