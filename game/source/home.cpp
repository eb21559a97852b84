/*
 * Builds the home screen and settles the two money matters on it: the fee for going fishing and
 * the daily bonus. The game::home functions work out fees, due days and presents from table rows
 * and player data, and the Home methods turn the results into pictures, windows and scene changes.
 * onCreate reads the fees once, builds the parts and ends in enter, which may start a forced
 * return to the map and open the bonus window. Taps arrive in onButton or claim, where
 * confirmationOpen_, feePaid_ and bonusOpen_ decide whether a window's tap still counts.
 */
#include "game/source/home.h"

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/globals.h"
#include "game/libs/init.h"
#include "game/libs/notice.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/tutorial.h"
#include "game/libs/user.h"
#include "game/source/indicate.h"

namespace game::home {

namespace {

std::string replaced(std::string text, std::string_view mark, const std::string& value) {
  // The search goes on behind the inserted value, so a value that itself contains the mark is not
  // replaced again.
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

// Keeps a cell without a number apart from a cell of 0: the first means the currency is not
// offered, the second that it costs nothing. Fractions are cut off, so 12.7 becomes 12.
std::optional<std::int64_t> fee(const data::Row& area, std::string_view column) {
  if (auto value = area.number(column)) return static_cast<std::int64_t>(*value);
  return std::nullopt;
}

}  // namespace

bool Fees::isFree() const {
  // A missing cell counts as 0 here, so an area with no fee cells at all is free, although canPay
  // says no to both currencies there.
  return gold.value_or(0) == 0 && diamond.value_or(0) == 0;
}

Fees fishingFees(std::string_view area_id) {
  const data::Row* area = data::getArea(area_id);
  // An area without a row is free, so it neither charges the player nor forces a return to the
  // map.
  if (!area) return {0, 0};
  return {fee(*area, "play_gold"), fee(*area, "play_diamond")};
}

bool canPay(const Fees& fees, Currency currency, const db::Udb& player) {
  std::optional<std::int64_t> cost = fees.in(currency);
  return cost && wallet::held(player, currency) >= *cost;
}

bool mustReturnToMap(const Fees& fees, const db::Udb& player) {
  // One payable currency is enough to stay. With a fee of 100 gold and no diamond cell, a player
  // with 99 gold must return however many diamonds are held.
  return !fees.isFree() && !canPay(fees, Currency::Gold, player) && !canPay(fees, Currency::Diamond, player);
}

wallet::Outcome payFishingFee(const Fees& fees, Currency currency) {
  const bool free = fees.isFree();
  // From here on a fee that is not free has a value in the chosen currency, which the dereference
  // below relies on.
  if (!free && !fees.in(currency)) return wallet::Outcome::Refused;
  // Opened before the payment and the reset of today's fish, so both happen inside it; settle gets
  // the open transaction together with the payment's outcome.
  db::Transaction change;
  const wallet::Outcome paid = free ? wallet::Outcome::Done : wallet::pay(currency, *fees.in(currency));
  db::resetTodayFish();
  return wallet::settle(change, paid);
}

// Gives the bonus day to pay out now, or nothing while the tutorial is unfinished or when today is
// already recorded. Without a record it is day 1; after day 4 on another date it is day 5, and
// skipped dates do not set the count back.
std::optional<int> bonusDayDue(const std::optional<db::Bonus>& last, std::string_view today,
                               int is_tutorial_done) {
  if (is_tutorial_done != 1) return std::nullopt;
  if (!last) return 1;
  if (last->md == today) return std::nullopt;
  return last->day + 1;
}

Present presentFor(int day) {
  // These amounts hold only for a day without a row. A row replaces both, and its empty cells
  // count as 0.
  std::int64_t gold = init::bonus30Gold, diamond = init::bonus30Diamond;
  if (const data::Row* row = data::getTodayBonus(day)) {
    gold = static_cast<std::int64_t>(row->number("gold").value_or(0));
    diamond = static_cast<std::int64_t>(row->number("diamond").value_or(0));
  }
  // One currency is paid per day and gold goes first: a row with 100 gold and 5 diamonds gives 100
  // gold only. With neither, the empty text tells openBonus that nothing is paid.
  if (gold > 0) return {gold, 0, replaced(utils::getLang("home", 180), "#s", utils::number_format(gold))};
  if (diamond > 0)
    return {0, diamond, replaced(utils::getLang("home", 190), "#s", utils::number_format(diamond))};
  return {};
}

std::string greeting(int draw, int day) {
  // Draws 1 to 5 pick the texts 80, 90, 100, 110 and 120; 70 itself is the bonus window's title.
  return replaced(utils::getLang("home", 70 + 10 * draw), "#s", utils::number_format(day));
}

bool claimBonus(int day, const Present& present) {
  db::Transaction change;
  if (present.gold > 0) {
    wallet::credit(Currency::Gold, present.gold);
  } else if (present.diamond > 0) {
    wallet::credit(Currency::Diamond, present.diamond);
  }
  // Recorded even when the present is empty, so that the count moves on to the next day. It shares
  // the transaction with the credit, and the result is whether the commit worked.
  db::addLastBonus(day);
  return change.commit();
}

}  // namespace game::home

namespace game::source {

namespace {

using home::Currency;

using share::kTitleGold;
using share::kWarning;
constexpr float kSlide = 400;        // how far the pictures slide in
constexpr float kCornerSlide = 200;  // how far the corner buttons slide in
constexpr float kDimAlpha = 128.0f / 255.0f;
constexpr float kBlockAlpha = 0.2f;  // the dim layer of the forced return

// The tutorial step that teaches going fishing.
constexpr int kFishingStep = 65;

// Final places on the 720 x 1280 content area; the pictures start kSlide further out.
const engine::Placement kAreaPicture{.x = 160, .y = 340, .width = 859, .height = 678};
const engine::Placement kAreaButton{.x = 180, .y = 300, .width = 295, .height = 164, .id = "area"};
const engine::Placement kStorePicture{.x = 620, .y = 860, .width = 616, .height = 508};
const engine::Placement kStoreButton{.x = 600, .y = 890, .width = 295, .height = 164, .id = "store"};
const engine::Placement kLibraryPicture{.x = 90, .y = 840, .width = 543, .height = 537};
const engine::Placement kLibraryButton{.x = 160, .y = 840, .width = 295, .height = 164, .id = "library"};
const engine::Placement kFishingButton{.x = 510, .y = 630, .width = 456, .height = 209, .id = "fishing"};

// The windows, around their centre at the screen's centre.
const engine::Placement kWindow{.x = 360, .y = 640};
// Window parts are measured from the window's centre: at x 310 a button 80 wide reaches to 350,
// the edge of a window 700 wide.
const engine::Placement kConfirmClose{
    .x = 310, .y = -225, .width = 80, .height = 80, .id = "confirm_btn_close"};
const engine::Placement kBonusClose{.x = 310, .y = -195, .width = 80, .height = 80, .id = "btn_bonus_close"};
const engine::Placement kBonusYes{.y = 175, .width = 270, .height = 89, .id = "btn_bonus_yes"};
constexpr float kGoldLineY = -30, kDiamondLineY = 120;
constexpr float kFreeDiamondLineY = 30, kFreePayY = 170;

// A shadowed label of the windows: white, squeezed to 0.8 wide from size 35 up.
utils::ShadowLabel label(engine::Group& group, const std::string& text, float x, float y, float size,
                         float anchorX = 0.5f) {
  utils::ShadowLabel made;
  utils::trimFont(group, made, text, x, y, Font, size, 2, "center");
  utils::anchorFont(made, anchorX, 0.5f);
  // Only the sizes 35 and 45 are squeezed; the titles at 50 keep their full width.
  if (size == 35 || size == 45) utils::scaleFont(made, 0.8f, 1);
  return made;
}

void colour(utils::ShadowLabel& text, engine::Color c) {
  utils::colorFont(text, c.r, c.g, c.b);
}

// Moves to the given pose in 250 ms on a press and in 500 ms on a release; the caller passes scale
// 1 and rotation 0 to bring the node back upright.
void lean(const std::shared_ptr<engine::Node>& node, float scale, float rotation, bool pressed) {
  App->tweens().to(node, {.time = pressed ? 250.0 : 500.0,
                          .easing = engine::Easing::OutBack,
                          .xScale = scale,
                          .yScale = scale,
                          .rotation = rotation});
}

std::shared_ptr<engine::Group> newWindow(engine::Group& parent, float width, float height) {
  auto window = engine::newGroup(&parent);
  engine::place(window, kWindow);
  // Stays hidden until openConfirmation or openBonus pops it in.
  window->isVisible = false;
  window->insert(utils::createWindow(width, height));
  return window;
}

}  // namespace

void Home::onCreate(const nlohmann::json&) {
  config::loadConfig();
  // Read before the windows are built, because buildFeeLine writes these amounts into its labels.
  // The forced return and the payment use the same copy.
  fees_ = home::fishingFees(user::profile.area_id);

  // An area the data does not know has no pictures to show.
  if (data::getArea(user::profile.area_id))
    engine::newImageIn({.x = 360, .y = 640, .width = 1080, .height = 1280, .parent = &view()},
                       utils::dataFilepath(), "materials/area/" + user::profile.area_id + "/background.jpg");
  buildDestinations();
  buildCorners();
  view().insert(share::calendarHeader());
  // One dim layer serves both windows and the forced return, so it must exist before enter runs.
  dim_ = share::newDim(view(), kDimAlpha);
  buildConfirmation();
  view().insert(tutorial::createTutorial());
  buildBonusWindow();
  view().insert(share::header());

  enter();
}

void Home::buildDestinations() {
  // The buttons are filled in below, once all three pictures exist. The last value is the tilt
  // under a press; fishing has no picture, which the look handler checks for.
  area_ = {engine::newImage(kAreaPicture.in(&view()), "images/home/area_img.png"), nullptr, 2};
  store_ = {engine::newImage(kStorePicture.in(&view()), "images/home/store_img.png"), nullptr, 2};
  library_ = {engine::newImage(kLibraryPicture.in(&view()), "images/home/library_img.png"), nullptr, -2};
  area_.button = engine::newImage(kAreaButton.in(&view()), "images/home/area_tx.png");
  store_.button = engine::newImage(kStoreButton.in(&view()), "images/home/store_tx.png");
  library_.button = engine::newImage(kLibraryButton.in(&view()), "images/home/library_tx.png");
  fishing_ = {nullptr, engine::newImage(kFishingButton.in(&view()), "images/home/fishing_tx.png"), -2};

  // The pointers lead to members, so the handlers may keep d after the loop for as long as this
  // Home lives.
  for (Destination* d : {&area_, &store_, &library_, &fishing_}) {
    // A picture card grows with its button and both lean the same way.
    auto look = [d](const std::shared_ptr<engine::Node>&, share::Press press) {
      const bool pressed = press == share::Press::Down;
      if (d->picture) lean(d->picture, pressed ? 1.05f : 1, pressed ? d->tilt : 0, pressed);
      lean(d->button, pressed ? 1.2f : 1, pressed ? d->tilt : 0, pressed);
    };
    // The two lambdas have different types, so both are wrapped in std::function for the
    // conditional. Fishing also opens at its tutorial step, while the other three wait for the
    // whole tutorial.
    auto open = d == &fishing_ ? std::function<bool()>([this] { return fishingAllowed(); })
                               : std::function<bool()>([this] { return tutorialDone(); });
    d->button->onTouch =
        share::buttonListener([this](engine::Node& b) { onButton(b); }, {.look = look, .open = open});
    d->button->alpha = 0;
    App->tweens().to(d->button,
                     {.time = 1500, .delay = 50, .easing = engine::Easing::OutQuad, .alpha = 1.0f});
  }
  struct Entrance {
    std::shared_ptr<engine::Image> picture;
    float from;
    double at;
  };
  for (const Entrance& e : {Entrance{area_.picture, -kSlide, 500}, Entrance{store_.picture, kSlide, 600},
                            Entrance{library_.picture, -kSlide, 700}}) {
    // The placed x is the goal, so it is saved before the shift. The area picture goes from 160 -
    // 400 = -240 back to 160, the store picture from 1020 back to 620; the delays bring the cards
    // in one after another.
    const float finalX = e.picture->x;
    e.picture->x += e.from;
    e.picture->alpha = 0;
    App->tweens().to(
        e.picture,
        {.time = 200, .delay = e.at, .easing = engine::Easing::OutBack, .x = finalX, .alpha = 1.0f});
  }
}

void Home::buildCorners() {
  const float y = Screen.BOTTOM - 80;
  // Makes a corner button kSlide-like out of place and slides it in diagonally: the config button
  // starts at LEFT - 120, BOTTOM + 120 and ends at LEFT + 80, BOTTOM - 80.
  auto corner = [this, y](const char* file, const char* id, float x, float fromX, double at) {
    auto button = engine::newImage(
        {.x = x + fromX, .y = y + kCornerSlide, .width = 250, .height = 250, .id = id, .parent = &view()},
        file);
    button->alpha = 0;
    button->onTouch = share::buttonListener([this](engine::Node& b) { onButton(b); },
                                            {.open = [this] { return tutorialDone(); }});
    App->tweens().to(
        button, {.time = 200, .delay = at, .easing = engine::Easing::OutBack, .x = x, .y = y, .alpha = 1.0f});
    return button;
  };
  config_ = corner("images/btn/bt_config.png", "config", Screen.LEFT + 80, -kCornerSlide, 300);
  back_ = corner("images/btn/bt_back.png", "back", Screen.RIGHT - 80, kCornerSlide, 400);
}

void Home::buildConfirmation() {
  confirmation_ = newWindow(view(), 700, 520);
  engine::Group& window = *confirmation_;
  // The window is 520 high around its centre, so its top is at -260 and the title stands 45 below
  // that.
  utils::ShadowLabel title = label(window, utils::getLang("home", 10), 0, -260 + 45, 50);
  colour(title, kTitleGold);
  label(window, utils::getLang("home", 20), 0, -140, 35);
  // buildFeeLine adds to confirmation_, so the window has to be set before these calls.
  goldLine_ = buildFeeLine(Currency::Gold, kGoldLineY);
  diamondLine_ = buildFeeLine(Currency::Diamond, kDiamondLineY);

  auto close = engine::newImage(kConfirmClose.in(&window), "images/btn/btn_close_small.png");
  // The flag drops as soon as the window starts to close, so a tap during the pop-out does
  // nothing.
  close->onTouch = share::buttonListener([this](engine::Node& b) { onButton(b); },
                                         {.open = [this] { return tutorialDone() && confirmationOpen_; }});
}

// The label stands right of the centre, the amount with its icon left of it,
// the pay button under both and the shortage text in the button's place.
Home::FeeLine Home::buildFeeLine(Currency currency, float y) {
  const bool gold = currency == Currency::Gold;
  engine::Group& window = *confirmation_;
  FeeLine line;
  line.label = label(window, utils::getLang("home", gold ? 30 : 50), 20, y, 35, 0);
  utils::trimFont(window, line.amount,
                  utils::number_format(static_cast<double>(fees_.in(currency).value_or(0))), -10, y, FontNum,
                  50, 2, "right");
  utils::anchorFont(line.amount, 1, 0.5f);
  // Placed from the measured amount, whose right end is at -10: for an amount 120 wide the icon
  // sits at -10 - 120 - 30 = -160.
  line.icon = engine::newImage(
      {.x = -10 - utils::widthFont(line.amount) - 30, .y = y, .width = 50, .height = 50, .parent = &window},
      gold ? "images/store/ic_gold.png" : "images/store/ic_diamond.png");
  line.pay = engine::newImage({.y = y + 80,
                               .width = 270,
                               .height = 89,
                               .id = gold ? "confirm_btn_gold" : "confirm_btn_diamond",
                               .parent = &window},
                              "images/btn/btn_yes.png");
  line.pay->onTouch =
      share::buttonListener([this](engine::Node& b) { onButton(b); },
                            {.open = [this] { return fishingAllowed() && confirmationOpen_; }});
  // Overlaps the pay button's place; openConfirmation shows at most one of the two.
  line.shortage = label(window, utils::getLang("home", gold ? 40 : 60), 0, y + 60, 35);
  colour(line.shortage, kWarning);
  return line;
}

void Home::buildBonusWindow() {
  bonusWindow_ = newWindow(view(), 700, 450);
  engine::Group& window = *bonusWindow_;
  utils::ShadowLabel title = label(window, utils::getLang("home", 70), 0, -225 + 45, 50);
  colour(title, kTitleGold);
  greeting_ = label(window, "", 0, -100, 35);
  label(window, utils::getLang("home", 140), 0, -60, 35);
  // openBonus puts the day's present here, or hides the label on a day that pays nothing.
  present_ = label(window, "ダイヤモンド + 10 個", 20, 5, 45);
  colour(present_, kTitleGold);
  // Both icons share one place because at most one is shown. Their x is set in openBonus, as it
  // depends on the width of the present's text.
  auto icon = [&window](const char* file) {
    auto image = engine::newImage({.y = 5, .width = 50, .height = 50, .parent = &window}, file);
    image->xScale = image->yScale = 1.8f;
    return image;
  };
  bonusGold_ = icon("images/store/ic_gold.png");
  bonusDiamond_ = icon("images/store/ic_diamond.png");
  label(window, utils::getLang("home", 150), 0, 70, 35);

  // Closing the window also takes the bonus: both buttons lead to claim, which lets only the first
  // tap through.
  auto claimOnce = [this](engine::Node&) { claim(); };
  engine::newImage(kBonusClose.in(&window), "images/btn/btn_close_small.png")->onTouch =
      share::buttonListener(claimOnce, {.sound = ""});
  engine::newImage(kBonusYes.in(&window), "images/btn/btn_yes.png")->onTouch =
      share::buttonListener(claimOnce, {.sound = ""});
}

void Home::enter() {
  // The home music stays off on this path; cancelForcedReturn starts it if the player may stay
  // after all.
  if (home::mustReturnToMap(fees_, user::profile)) {
    forcedReturn_ = true;
    share::showDim(dim_, "home_dim", kBlockAlpha);
    TimerArr["home_force_return"] = startTimer(kForcedReturnMs, [](const engine::TimerEvent&) {
      App->gotoScene(
          "source.area",
          {.effect = engine::SceneEffect::CrossFade, .time = 300, .params = {{"isForceReturn", true}}});
    });
  } else {
    sound::playMusic("home", {.time = 1500});
  }
  // Checked even under a forced return, since the bonus can supply the money that was lacking. The
  // window then raises the dim layer from the weaker blocking alpha.
  if (std::optional<int> day =
          home::bonusDayDue(db::getLastBonus(), db::todayText(), user::profile.is_tutorial_done)) {
    share::showDim(dim_, "home_dim");
    openBonus(*day);
  }
}

bool Home::tutorialDone() const {
  return user::profile.is_tutorial_done == 1;
}

bool Home::fishingAllowed() const {
  // Lets the fishing and pay buttons work at the tutorial step that teaches them, while those
  // behind tutorialDone stay shut.
  return tutorialDone() || utils::checkTutorialProcess(kFishingStep);
}

void Home::onButton(engine::Node& button) {
  const std::string& id = button.id;
  if (id == "area" || id == "store" || id == "library" || id == "config") {
    // The button ids double as scene names: "store" opens "source.store". Renaming one changes
    // where the tap leads.
    leaveFor("source." + id);
  } else if (id == "fishing") {
    share::showDim(dim_, "home_dim");
    openConfirmation();
  } else if (id == "confirm_btn_close") {
    if (!confirmationOpen_) return;
    share::hideDim(dim_, "home_dim");
    closeConfirmation();
  } else if (id == "confirm_btn_gold" || id == "confirm_btn_diamond") {
    if (!confirmationOpen_ || feePaid_) return;
    // Set before the payment so that a second tap cannot pay again; payAndGo clears it only when
    // the payment fails.
    feePaid_ = true;
    share::hideDim(dim_, "home_dim");
    closeConfirmation();
    payAndGo(id == "confirm_btn_gold" ? Currency::Gold : Currency::Diamond);
  } else if (id == "back") {
    sound::stopMusic("home", {.time = 1000});
    openLoadingScreen({.page = "source.opening",
                       .text = {utils::getLang("home", 240)},
                       .showtime = 2000,
                       .effecttime = 2000,
                       .stopMusicName = "home",
                       .skipBrand = true});
  }
}

void Home::leaveFor(const std::string& scene) {
  App->gotoScene(scene, {.effect = engine::SceneEffect::CrossFade, .time = 300});
}

void Home::openConfirmation() {
  const bool free = fees_.isFree();
  for (auto [line, currency] :
       {std::pair{&goldLine_, Currency::Gold}, std::pair{&diamondLine_, Currency::Diamond}}) {
    // A currency the area has no fee cell for is not offered at all.
    const bool offered = free || fees_.in(currency).has_value();
    // Worked out at each opening, because a claimed bonus may have changed what the player holds.
    // With a fee of 100 gold, no diamond cell and 50 gold held, the gold line shows its shortage
    // text and the diamond line is hidden.
    const bool payable = home::canPay(fees_, currency, user::profile);
    utils::visibleFont(line->label, offered);
    utils::visibleFont(line->amount, offered);
    line->icon->isVisible = offered;
    line->pay->isVisible = offered && payable;
    utils::visibleFont(line->shortage, offered && !payable && !free);
  }
  if (free) {
    utils::changeFont(goldLine_.label, utils::getLang("home", 160));
    utils::changeFont(diamondLine_.label, utils::getLang("home", 170));
    utils::pointFont(diamondLine_.label, utils::xFont(diamondLine_.label), kFreeDiamondLineY);
    utils::pointFont(diamondLine_.amount, utils::xFont(diamondLine_.amount), kFreeDiamondLineY);
    diamondLine_.icon->y = kFreeDiamondLineY;
    // A free area needs one button, so the diamond one serves for both lines and moves below them.
    // Its tap arrives as a diamond payment, but payFishingFee ignores the currency when nothing is
    // due.
    goldLine_.pay->isVisible = false;
    diamondLine_.pay->isVisible = true;
    diamondLine_.pay->y = kFreePayY;
  }
  // Fitted after the texts are final. The labels start at x 20, so 320 more ends at 340, inside
  // the window's edge at 350.
  utils::fitFont(goldLine_.label, 320);
  utils::fitFont(diamondLine_.label, 320);
  confirmationOpen_ = true;
  share::popIn(confirmation_, "home_confirm");
}

void Home::closeConfirmation() {
  // Cleared before the animation, so the window's buttons are dead while it pops out.
  confirmationOpen_ = false;
  share::popOut(confirmation_, "home_confirm");
}

void Home::payAndGo(Currency currency) {
  const wallet::Outcome paid = home::payFishingFee(fees_, currency);
  if (paid != wallet::Outcome::Done) {
    utils::log("home: the fishing fee was not saved; the player stays at home");
    if (paid == wallet::Outcome::Short) {
      wallet::show(currency);
      notice::tellShort(currency);
    }
    // The window is already closed here; clearing the flag lets the player open it again and
    // retry.
    feePaid_ = false;
    return;
  }
  if (fees_.isFree()) {
    user::loadUdb();
  } else {
    sound::playSound("thanks");
    // The fee has a value at this point, since payFishingFee refuses a currency without one and a
    // free area took the other branch.
    wallet::show(currency, -*fees_.in(currency));
  }
  sound::playSound("door");
  std::vector<std::string> texts;
  for (int id : {200, 210, 220, 230}) texts.push_back(utils::getLang("home", id));
  openLoadingScreen(
      {.page = "source.play", .text = texts, .showtime = 2000, .effecttime = 2000, .stopMusicName = "home"});
}

void Home::openBonus(int day) {
  bonusDay_ = day;
  bonusPresent_ = home::presentFor(day);
  utils::changeFont(greeting_, home::greeting(App->random().range(1, 5), day));
  // A day that pays nothing announces nothing.
  const bool pays = !bonusPresent_.text.empty();
  // The label is hidden but keeps its old text on such a day; both icons are then hidden as well.
  utils::visibleFont(present_, pays);
  if (pays) utils::changeFont(present_, bonusPresent_.text);
  bonusGold_->isVisible = bonusPresent_.gold > 0;
  bonusDiamond_->isVisible = bonusPresent_.gold <= 0 && bonusPresent_.diamond > 0;
  // Measured after the text has changed, so that the icon stays left of it: a width of 300 gives
  // 10 - 150 - 40 = -180.
  const float iconX = 10 - utils::widthFont(present_) / 2 - 40;
  bonusGold_->x = bonusDiamond_->x = iconX;
  bonusOpen_ = true;
  share::popIn(bonusWindow_, "home_bonus");
}

void Home::claim() {
  if (!bonusOpen_) return;
  // Cleared before anything is paid, so a second tap on either button returns above.
  bonusOpen_ = false;
  sound::playSound("thanks");
  sound::playSound("get_diamond");
  // A failed save is only logged: no gain is shown, but the window still closes and the steps
  // below run as usual.
  if (!home::claimBonus(bonusDay_, bonusPresent_)) {
    utils::log("home: the daily bonus was not saved");
  } else if (bonusPresent_.gold > 0) {
    wallet::show(Currency::Gold, bonusPresent_.gold);
  } else if (bonusPresent_.diamond > 0) {
    wallet::show(Currency::Diamond, bonusPresent_.diamond);
  }
  // Comes before the check below, which reads user::profile to see whether the fee can now be
  // paid.
  user::loadUdb();
  share::popOut(bonusWindow_, "home_bonus");
  // With a fee of 100 gold and 60 held, a bonus of 30 leaves 90, so the screen stays blocked and
  // the timer runs on; a bonus of 50 makes 110 and ends the forced return.
  if (forcedReturn_ && home::mustReturnToMap(fees_, user::profile)) {
    // The forced return keeps the screen blocked until the world map opens.
    utils::transitionCancel(TranArr["home_dim"]);
    TranArr["home_dim"] = App->tweens().to(dim_, {.time = 50, .alpha = kBlockAlpha});
    return;
  }
  if (forcedReturn_) cancelForcedReturn();
  share::hideDim(dim_, "home_dim");
}

// The bonus has made the fee payable: the player stays and may go fishing.
void Home::cancelForcedReturn() {
  forcedReturn_ = false;
  // Without this the timer started in enter would still open the map.
  TimerArr["home_force_return"] = utils::timerCancel(TimerArr["home_force_return"]);
  sound::playMusic("home", {.time = 1500});
}

}  // namespace game::source
