/*
 * Runs the world map where the player picks a fishing area, pays for the flight in gold or
 * diamonds and leaves for the loading scene. The functions in game::area read prices and write to
 * the save, while the scene below them draws and handles touches. A tapped card sets selected_ and
 * builds a ticket; its fly button copies the route into flight_ and swaps the ticket for the pay
 * window. Payment, new area and week are committed in one transaction, and only after that does
 * takeOff start the animation and the scene change. A forced return skips ticket and fare and
 * flies to the default area. Once flying_ is set, further taps on the pay and return buttons do
 * nothing.
 */
#include "game/source/area.h"

#include <algorithm>

#include "engine/display/text.h"
#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/globals.h"
#include "game/libs/init.h"
#include "game/libs/notice.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"

namespace game::area {

// An absent amount and a zero amount mean different things. A row with gold 80 and no diamond
// gives {80, none}, so diamonds are not offered at all; a row with neither column filled gives {0,
// 0}, which is free in both currencies.
Price priceOf(const data::Row& row, std::string_view gold_column, std::string_view diamond_column) {
  std::optional<double> gold = row.number(gold_column), diamond = row.number(diamond_column);
  if (!gold && !diamond) return {0, 0};
  auto whole = [](std::optional<double> amount) -> std::optional<std::int64_t> {
    if (!amount) return std::nullopt;
    // Rounded before the cast, because the cast alone cuts off the fraction and would turn 79.9
    // into 79.
    return static_cast<std::int64_t>(utils::round(*amount));
  };
  return {whole(gold), whole(diamond)};
}

// The lookup has a direction, from one area to the other. A pair without a route costs nothing
// instead of being barred: the ticket then shows 0 in both currencies.
Price tripFare(std::string_view from_area_id, std::string_view to_area_id) {
  const data::Row* route = data::getTripCost(from_area_id, to_area_id);
  if (!route) return {0, 0};
  return priceOf(*route, "gold", "diamond");
}

// Serves area rows and fish rows alike, as both are read through the same two name columns. Every
// language other than "jpn" gets the English name.
std::string nameOf(const data::Row& row) {
  return row.text(config::setting.lang == "jpn" ? "name_jp" : "name_en");
}

// Half of what the map overhangs the screen: 2174 on a screen 720 wide gives 727 to either side. A
// screen wider than the map gives 0, which holds the map still and keeps the lower bound in
// setOffset from rising above the upper one, which std::clamp does not allow.
float dragLimit(float mapWidth, float screenWidth) {
  return std::max(0.0f, (mapWidth - screenWidth) / 2);
}

// Fills one column from top to bottom before it starts the next, with places relative to the
// list's origin. Secret fish are not named: however many the area has, they share one closing
// line. A fish id without a fish row is passed over and leaves no gap, since places are counted
// from the lines already added.
std::vector<FishLine> fishLines(std::string_view area_id) {
  std::vector<FishLine> lines;
  auto next = [&lines](std::string text) {
    const int n = static_cast<int>(lines.size());
    // The division must stay between integers. Line kFishPerColumn is then the top of the second
    // column; a division of floats would push each line a little further right than the one above
    // it.
    lines.push_back({std::move(text), static_cast<float>(n / kFishPerColumn) * kFishColumnGap,
                     static_cast<float>(n % kFishPerColumn) * kFishLineGap});
  };
  bool hasSecret = false;
  for (const data::Row* row : data::getFishArea(area_id)) {
    if (row->number("secret").value_or(0) == 1) {
      hasSecret = true;
      continue;
    }
    if (const data::Row* fish = data::getFish(row->text("fish_id"))) next(nameOf(*fish));
  }
  if (hasSecret) next(utils::getLang("area", 50));
  return lines;
}

// Without a destination, or in a currency the fare lacks, it returns Refused before a transaction
// is opened. Otherwise all three writes share one transaction: a payment that fails marks it for
// rollback, so the area and week written after it are undone too. settle then passes on the
// payment's own outcome, which lets the caller tell Short from Refused.
wallet::Outcome payFlight(const Flight& flight, Currency currency) {
  if (flight.destination.empty() || !flight.fare.in(currency)) return wallet::Outcome::Refused;
  db::Transaction change;
  const wallet::Outcome paid = wallet::pay(currency, *flight.fare.in(currency));
  db::setArea(flight.destination);
  db::forwardWeek();
  return wallet::settle(change, paid);
}

// The same writes as a paid flight without the payment, so the free return moves the week forward
// as well. False means that the commit failed and the player stays where the save had them.
bool flyToStart() {
  db::Transaction change;
  db::setArea(init::defaultAreaID);
  db::forwardWeek();
  return change.commit();
}

}  // namespace game::area

namespace game::source {

namespace {

using area::Currency;

constexpr engine::Color kWhite = engine::Color::rgb(255, 255, 255);
using share::kOrange;
using share::kTitleGold;
using share::kWarning;
constexpr engine::Color kHalfBlack = engine::Color::rgb(0, 0, 0, 128);
const std::string kTitle = "Move Area";

// The map's points are screen positions with the map at rest: its picture
// centred on the 720-wide content area, 80 below the centre line. The map
// group keeps them as they are and moves only sideways.
constexpr float kMapWidth = 2174, kMapHeight = 1119;
const engine::Placement kMapPicture{.x = 360, .y = 720, .width = kMapWidth, .height = kMapHeight};
constexpr float kCurrentRaise = 30, kCurrentScale = 1.2f;
constexpr float kLeaderBelow = 75, kLeaderHalf = 80;

// A card, around its centre.
const engine::Placement kGlow{.width = 251, .height = 300};
const engine::Placement kCardBase{.width = 209, .height = 262};
const engine::Placement kCardPhoto{.width = 149, .height = 202};
const engine::Placement kCardFlag{.x = -66, .y = 95, .width = 64, .height = 64};
const engine::Placement kCardPin{.x = 10, .y = -90, .width = 88, .height = 88};
// The name is narrowed to the width two neighbouring cards leave it, and
// the country stands a little lower than its 210 so that the name's
// descenders clear it on the raised current card.
constexpr float kCardNameY = 165, kCardCountryY = 216, kCardNameMaxWidth = 230;

// The ticket, around its centre 70 below the screen's centre. Its texts
// start at the middle; the fish list starts 40 further left so that its
// second column still fits on the screen.
constexpr float kTicketY = 710, kTicketHeight = 800;
const engine::Placement kTicketPhoto{.x = -215, .y = -160};
constexpr float kTicketTilt = 10;
const engine::Placement kTicketCard{.width = 350, .height = 450};
const engine::Placement kTicketThumb{.width = 290, .height = 390};
constexpr float kAreaPictureWidth = 342, kAreaPictureHeight = 482;
constexpr float kTextLeft = 0, kAmountRight = 320;
constexpr float kNameY = -340, kCountryY = -285, kRuleY = -255;
constexpr float kFareY = -215, kPlayY = -125, kFishHeadingY = -48, kPriceLineGap = 45;
const engine::Placement kFishList{.x = -40, .y = -20};
constexpr float kNameMaxWidth = 150 / 0.78f;
const engine::Placement kTicketClose{.x = 310, .y = -365, .width = 80, .height = 80, .id = "btn_close"};
const engine::Placement kFly{.x = 180, .y = 350, .width = 270, .height = 79, .id = "btn_go"};

// The pay window, around the screen's centre, laid out as home's fishing
// confirmation: per currency a line, its shortage text 60 and its pay
// button 80 below it.
constexpr float kPayHeight = 520;
constexpr float kPromptY = -140, kGoldLineY = -30, kDiamondLineY = 120;
constexpr float kShortageBelow = 60, kPayButtonBelow = 80;
constexpr float kPayAmountRight = -10, kPayLabelLeft = 20, kIconLeftOfAmount = 30;
const engine::Placement kPayClose{.x = 310, .y = -225, .width = 80, .height = 80, .id = "confirm_btn_close"};

// The forced return's window, around the screen's centre.
constexpr float kReturnHeight = 280, kReturnLineY = -25;
const engine::Placement kReturnGo{.y = 90, .width = 270, .height = 89, .id = "btn_return_go"};

constexpr float kWindowWidth = 700, kWindowTitleBelowTop = 45;
const engine::Placement kBack{.width = 250, .height = 250, .id = "back"};
constexpr float kBackSlide = 200;

// The flight: the airplane's path, from below left to beyond the top right.
constexpr double kFlashMs = 1300, kAirplaneMs = 2000, kLeaveAfterMs = 1500;

// The world map's buttons settle back without overshoot.
void mapButtonLook(const std::shared_ptr<engine::Node>& button, share::Press press) {
  // Pressing keeps the look shared by all buttons; only the release differs.
  if (press == share::Press::Down) {
    utils::buttonActive(button, true);
    return;
  }
  button->fill = kWhite;
  // The press tween may still be growing the button when the finger lifts. It is registered under
  // this same key, so it is cancelled first; otherwise two tweens would drive the scale at once.
  utils::transitionCancel(TranArr["btn_anm"]);
  TranArr["btn_anm"] = App->tweens().to(
      button, {.time = 500, .easing = engine::Easing::OutQuad, .xScale = 1.0f, .yScale = 1.0f});
}

const share::ButtonFeel kMapButton{.look = mapButtonLook};

// A shadowed label: `anchorX` 0 puts its left edge at x, 1 its right edge.
utils::ShadowLabel label(engine::Group& group, const std::string& text, float x, float y,
                         const std::string& font, float size, float xScale, float anchorX = 0.5f,
                         engine::Color colour = kWhite) {
  utils::ShadowLabel made;
  utils::trimFont(group, made, text, x, y, font, size, 2, "center");
  utils::anchorFont(made, anchorX, 0.5f);
  utils::scaleFont(made, xScale, 1);
  utils::colorFont(made, colour.r, colour.g, colour.b);
  return made;
}

// A window's title, in gold, 45 below the frame's top.
void windowTitle(engine::Group& window, const std::string& text, float height) {
  // The window's origin is its centre, so the top edge lies at minus half the height: for the pay
  // window, 520 high, the title stands at -260 + 45 = -215.
  label(window, text, 0, -height / 2 + kWindowTitleBelowTop, Font, 50, 1, 0.5f, kTitleGold);
}

// The group's origin sits on the screen's centre, so everything put into a window is placed by its
// offset from there. It starts hidden because the scene builds its windows long before they are
// needed.
std::shared_ptr<engine::Group> newWindow(engine::Group& parent, float height) {
  auto window = engine::newGroup(&parent);
  window->x = Screen.CENTER_X;
  window->y = Screen.CENTER_Y;
  window->isVisible = false;
  window->insert(utils::createWindow(kWindowWidth, height));
  return window;
}

const char* iconOf(Currency currency) {
  return currency == Currency::Gold ? "images/store/ic_gold.png" : "images/store/ic_diamond.png";
}

engine::Color amountColour(Currency currency) {
  return currency == Currency::Gold ? kTitleGold : kWhite;
}

// One amount of the ticket, right-aligned, with its icon in front; the
// diamond line is read "or" after the gold one.
void ticketAmount(engine::Group& ticket, Currency currency, std::int64_t amount, float y, bool afterGold) {
  utils::ShadowLabel text = label(ticket, utils::number_format(static_cast<double>(amount)), kAmountRight, y,
                                  FontNum, 40, 0.8f, 1, amountColour(currency));
  // The number is drawn first because icon and "or" are placed by its measured width. A number 100
  // wide ends at 320 and starts at 220, which puts the icon's centre at 190 and the left edge of
  // "or" at 130.
  const float left = kAmountRight - utils::widthFont(text);
  engine::newImage({.x = left - kIconLeftOfAmount, .y = y, .width = 50, .height = 50, .parent = &ticket},
                   iconOf(currency));
  if (afterGold) label(ticket, "or", left - 90, y, Font, 30, 0.8f, 0);
}

// A heading and the price under it: gold, then "or" diamonds. A currency the
// price lacks has no line.
void priceBlock(engine::Group& ticket, const std::string& heading, const area::Price& price, float y) {
  label(ticket, heading, kTextLeft, y, Font, 35, 0.8f, 0);
  if (price.gold) ticketAmount(ticket, Currency::Gold, *price.gold, y, false);
  // Diamonds stay on the second line even when there is no gold; only the "or" is dropped. The
  // fare thus takes the lines -215 and -170, and the next block starts at -125.
  if (price.diamond)
    ticketAmount(ticket, Currency::Diamond, *price.diamond, y + kPriceLineGap, price.gold.has_value());
}

nlohmann::json loadingParams() {
  return {{"page", "source.home"},   {"text", nlohmann::json::array({utils::getLang("area", 10)})},
          {"showtime", 3000},        {"effecttime", 3000},
          {"stopMusicName", "area"}, {"load_data", true},
          {"remove_fish", false}};
}

}  // namespace

// The order of the build calls is the order of the layers, later ones lying on top: map, buttons
// and title, the dim layer, the ticket, the windows, then the flight. Moving a call changes what
// covers what.
void Area::onCreate(const nlohmann::json& params) {
  forceReturn_ = valueOr<bool>(params, "isForceReturn", false);
  buildMap();
  buildBackButton();
  utils::ShadowLabel title;
  utils::trimFont(view(), title, kTitle, Screen.CENTER_X, Screen.TOP + 240, FontNum, 60, 2, "center");
  view().insert(share::calendarHeader());
  dim_ = share::newDim(view());
  // Tickets are built on demand, long after the windows. This empty group holds their place, so a
  // new ticket lands above the dim layer but under the pay window.
  ticketLayer_ = engine::newGroup(&view());
  buildPayWindow();
  buildReturnWindow();
  buildFlight();
  view().insert(share::header(kTitle));

  if (forceReturn_) {
    sound::playSound("airport");
    share::showDim(dim_, "area_dim");
    share::popIn(returnWindow_, "area_return");
  } else {
    sound::stopMusic("home", {.time = 500});
  }
  sound::playMusic("area", {.time = 1600});
}

void Area::onDidShow(const nlohmann::json&) {
  // The card and its glow exist only when the profile's area is in the table. Without them
  // glowCurrentCard would dereference a null pointer, so its timer is not started.
  if (currentCard_)
    TimerArr["area_glow"] = startTimer(
        600, [this](const engine::TimerEvent&) { glowCurrentCard(); }, 0);
  TimerArr["area_drift"] = startTimer(
      1500, [this](const engine::TimerEvent&) { driftCards(); }, 0);
}

// Only the picture listens for drags, yet the whole group moves, so pins, lines and cards travel
// with it.
void Area::buildMap() {
  map_ = engine::newGroup(&view());
  auto picture = engine::newImage(kMapPicture.in(map_.get()), "images/area/worldmap_half.jpg");
  picture->onTouch = [this](const engine::TouchEvent& event) { return dragMap(event); };
  limit_ = area::dragLimit(kMapWidth, Screen.WIDTH);

  const data::Row* current = data::getArea(user::profile.area_id);
  // The current area is recognised by address, which works only while getArea points into
  // data::Areas itself; a copied row would never match. All markers are built before the first
  // card so that no leader line runs across a card.
  for (const data::Row& row : data::Areas) buildMarker(row, &row == current);
  cards_.reserve(data::Areas.size());
  for (const data::Row& row : data::Areas) buildCard(row, &row == current);
  // The map opens shifted by the area's default_x, held within the drag limit like any drag. With
  // no current area it opens centred.
  setOffset(current ? static_cast<float>(current->number("default_x").value_or(0)) : 0);
}

// The pin on the map and the leader line from under the card to it, each
// over a half-black copy 2 px down and right.
void Area::buildMarker(const data::Row& area, bool current) {
  const float pinX = static_cast<float>(area.number("point_x").value_or(0));
  const float pinY = static_cast<float>(area.number("point_y").value_or(0));
  const float cardX = static_cast<float>(area.number("photo_x").value_or(0));
  // Taken from photo_y without the raise of the current card, so that card lifts 30 away from its
  // line while the line stays in place.
  const float lineY = static_cast<float>(area.number("photo_y").value_or(0)) + kLeaderBelow;
  // Decides which end of the horizontal stretch leads on to the pin. With photo_x 300 and "left"
  // the line runs from 380 to 220 and then to the pin; otherwise it runs from 220 to 380 first.
  const float towardsPin = area.text("align") == "left" ? -1.0f : 1.0f;
  const std::vector<engine::Point> leader{
      {cardX - towardsPin * kLeaderHalf, lineY}, {cardX + towardsPin * kLeaderHalf, lineY}, {pinX, pinY}};
  const engine::Color colour = current ? kWhite : kOrange;
  // The shifted pass comes first so that the coloured ring and line are drawn over their shadow.
  for (const float shift : {2.0f, 0.0f}) {
    const engine::Color stroke = shift > 0 ? kHalfBlack : colour;
    auto ring = engine::newCircle({.x = pinX + shift, .y = pinY + shift, .parent = map_.get()}, 10);
    ring->fill.a = 0;
    ring->strokeWidth = 5;
    ring->strokeColor = stroke;
    auto line = engine::newLine({.x = shift, .y = shift, .parent = map_.get()}, leader);
    line->strokeWidth = 5;
    line->strokeColor = stroke;
  }
}

void Area::buildCard(const data::Row& area, bool current) {
  const std::string id = area.text("area_id");
  Card card{.area_id = id,
            .group = engine::newGroup(map_.get()),
            .restX = static_cast<float>(area.number("photo_x").value_or(0)),
            .restY = static_cast<float>(area.number("photo_y").value_or(0)) - (current ? kCurrentRaise : 0),
            .restScale = current ? kCurrentScale : 1.0f};
  // card is moved into cards_ at the end. This pointer stays valid, because the move hands on the
  // shared_ptr and leaves the group itself where it is.
  engine::Group* group = card.group.get();
  group->x = card.restX;
  group->y = card.restY;
  group->xScale = group->yScale = card.restScale;
  // The glow goes in before the card's base so that it shows only around the edges. These two
  // members are what glowCurrentCard animates.
  if (current) {
    glow_ = engine::newImage(kGlow.in(group), "images/area/card_base_grow.png");
    currentCard_ = card.group;
  }
  auto base = engine::newImage(kCardBase.in(group), "images/area/card_base_mini.png");
  // A card grows a little under the finger and opens its ticket when let go on it.
  base->onTouch = share::buttonListener(
      [this, id](engine::Node&) {
        if (const data::Row* tapped = data::getArea(id)) openTicket(*tapped);
      },
      {.look =
           share::cardLook(card.group, {.growMs = 100, .restScale = card.restScale, .key = "area_card"})});
  engine::newImageIn(kCardPhoto.in(group), utils::dataFilepath(), "materials/area/" + id + "/thumb.jpg");
  engine::newImage(kCardFlag.in(group), "images/flag/" + area.text("country_id") + ".png");
  if (current) engine::newImage(kCardPin.in(group), "images/area/card_pin.png");
  utils::ShadowLabel name =
      label(*group, area::nameOf(area), 0, kCardNameY, Font, 50, 0.8f, 0.5f, current ? kWhite : kOrange);
  utils::fitFont(name, kCardNameMaxWidth);
  const data::Row* country = data::getCountry(area.text("country_id"));
  label(*group, country ? country->text("name_en") : "", 0, kCardCountryY, Font, 30, 0.8f);
  cards_.push_back(std::move(card));
}

// The button is built transparent, 200 to the right of and below its place, and slides in after
// 800 ms. The place is captured by value since the locals are gone by the time the timer fires.
void Area::buildBackButton() {
  const float x = Screen.RIGHT - 80, y = Screen.BOTTOM - 80;
  back_ = engine::newImage(kBack.in(&view()), "images/btn/bt_back.png");
  back_->x = x + kBackSlide;
  back_->y = y + kBackSlide;
  back_->alpha = 0;
  back_->onTouch = share::buttonListener([this](engine::Node&) { onBack(); }, kMapButton);
  TimerArr["area_back"] = startTimer(800, [this, x, y](const engine::TimerEvent&) {
    TranArr["area_back"] = App->tweens().to(
        back_, {.time = 200, .easing = engine::Easing::OutBack, .x = x, .y = y, .alpha = 1.0f});
  });
}

// Built once and reused for every flight. The two currency lines get everything they could show;
// showPayLine later fills in the amount and chooses the visible parts.
void Area::buildPayWindow() {
  payWindow_ = newWindow(view(), kPayHeight);
  windowTitle(*payWindow_, utils::getLang("area", 70), kPayHeight);
  label(*payWindow_, utils::getLang("area", 80), 0, kPromptY, Font, 35, 0.8f);
  buildPayLine(goldLine_, Currency::Gold, kGoldLineY);
  buildPayLine(diamondLine_, Currency::Diamond, kDiamondLineY);
  auto close = engine::newImage(kPayClose.in(payWindow_.get()), "images/btn/btn_close_small.png");
  close->onTouch = share::buttonListener([this](engine::Node&) { closePayWindow(); }, kMapButton);
}

void Area::buildPayLine(PayLine& line, Currency currency, float y) {
  const bool gold = currency == Currency::Gold;
  engine::Group& window = *payWindow_;
  line.amount = label(window, "0", kPayAmountRight, y, FontNum, 50, 1, 1, amountColour(currency));
  line.icon = engine::newImage(
      {.x = kPayAmountRight - kIconLeftOfAmount, .y = y, .width = 50, .height = 50, .parent = &window},
      iconOf(currency));
  line.label = label(window, utils::getLang("area", gold ? 90 : 110), kPayLabelLeft, y, Font, 35, 0.8f, 0);
  line.shortage = label(window, utils::getLang("area", gold ? 100 : 120), 0, y + kShortageBelow, Font, 35,
                        0.8f, 0.5f, kWarning);
  line.button = engine::newImage({.x = 0,
                                  .y = y + kPayButtonBelow,
                                  .width = 270,
                                  .height = 89,
                                  .id = gold ? "confirm_btn_gold" : "confirm_btn_diamond",
                                  .parent = &window},
                                 "images/btn/btn_yes.png");
  // The diamond button stays silent when there is no connection.
  share::ButtonFeel feel = kMapButton;
  // feel is a copy, so the other buttons keep their sound. pay plays the click for diamonds
  // itself, after it has checked the connection and the flight.
  if (!gold) feel.sound.clear();
  line.button->onTouch = share::buttonListener([this, currency](engine::Node&) { pay(currency); }, feel);
}

// This window has no close button: its one button goes to returnToStart.
void Area::buildReturnWindow() {
  returnWindow_ = newWindow(view(), kReturnHeight);
  windowTitle(*returnWindow_, utils::getLang("area", 130), kReturnHeight);
  label(*returnWindow_, utils::getLang("area", 140), 0, kReturnLineY, Font, 35, 0.8f);
  auto go = engine::newImage(kReturnGo.in(returnWindow_.get()), "images/btn/btn_yes.png");
  go->onTouch = share::buttonListener([this](engine::Node&) { returnToStart(); }, kMapButton);
}

void Area::buildFlight() {
  flash_ = share::newDim(view(), 1);
  flash_->fill = kWhite;
  airplane_ = engine::newGroup(&view());
  airplane_->rotation = 45;
  airplane_->isVisible = false;
  auto plane =
      engine::newImage({.width = 549, .height = 624, .parent = airplane_.get()}, "images/area/airplane.png");
  // Stretched like this the picture measures about 1922 by 1872, far more than the screen's width,
  // so the path in takeOff has to start and end with the plane's centre well outside the screen.
  plane->xScale = 3.5f;
  plane->yScale = 3;
}

bool Area::dragMap(const engine::TouchEvent& event) {
  engine::Touch& touch = App->touch();
  // Moves and releases count only for the finger that holds the focus on the picture, so a second
  // finger or a touch that began elsewhere cannot shift the map.
  const bool held = touch.focus(event.id) == event.target;
  switch (event.phase) {
    case engine::TouchPhase::Began:
      touch.setFocus(event.target, event.id);
      dragX_ = event.x;
      break;
    case engine::TouchPhase::Moved:
      if (held) {
        // The shift is measured from the last event, not from where the finger went down. At the
        // edge the excess is dropped: from 720 with a limit of 727, a move of 20 stops at 727, and
        // 5 back gives 722 at once.
        setOffset(offset_ + event.x - dragX_);
        dragX_ = event.x;
      }
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      if (held) touch.setFocus(nullptr, event.id);
      break;
  }
  return true;
}

// Opening position and drags both pass through here, which keeps offset_ and the group's x equal
// and the picture's edges from coming into view.
void Area::setOffset(float offset) {
  offset_ = std::clamp(offset, -limit_, limit_);
  map_->x = offset_;
}

// The glow starts lit, so the first beat dims it while the card leans left.
void Area::glowCurrentCard() {
  // The direction is read from the glow itself, so no flag is needed: at 1.0 it is sent to 0.2, at
  // 0.2 back to 1.0. The margin below 1 still counts a glow as lit when its last tween has not
  // quite ended.
  const bool brighten = glow_->alpha < 0.9f;
  App->tweens().to(glow_,
                   {.time = 600, .easing = engine::Easing::InOutQuad, .alpha = brighten ? 1.0f : 0.2f});
  App->tweens().to(currentCard_,
                   {.time = 600, .easing = engine::Easing::InOutQuad, .rotation = brighten ? 2.0f : -2.0f});
}

void Area::driftCards() {
  for (Card& card : cards_) {
    // The current card is left out because glowCurrentCard already tilts it.
    if (card.group == currentCard_) continue;
    // Each target is taken from the rest position and not from where the card is now, so the
    // random steps do not add up and a card stays within 5 of its place.
    const float x = card.restX + static_cast<float>(App->random().range(-5, 5));
    const float y = card.restY + static_cast<float>(App->random().range(-5, 5));
    // The tween lasts as long as the timer's interval, so the previous one may still be on its
    // last frames and must not pull against the new one.
    utils::transitionCancel(card.drift);
    card.drift =
        App->tweens().to(card.group, {.time = 1500, .easing = engine::Easing::InOutQuad, .x = x, .y = y});
  }
}

void Area::openTicket(const data::Row& area) {
  selected_ = area.text("area_id");
  const bool current = selected_ == user::profile.area_id;
  // The previous ticket may still be folding away. It is removed here and not when it closes, so
  // ticket_ stays valid after the first opening, which closePayWindow relies on.
  if (ticket_) ticket_->removeSelf();
  ticket_ = engine::newGroup(ticketLayer_.get());
  ticket_->x = Screen.CENTER_X;
  ticket_->y = kTicketY;
  engine::Group& ticket = *ticket_;
  ticket.insert(utils::createWindow(Screen.WIDTH + 150, kTicketHeight));

  // Coordinates count from the ticket's centre. The x puts the picture's left edge on the screen's
  // left edge, and the y, 400 - 241 = 159, sets its bottom on the bottom of the frame.
  engine::newImage({.x = Screen.LEFT - Screen.CENTER_X + kAreaPictureWidth / 2,
                    .y = kTicketHeight / 2 - kAreaPictureHeight / 2,
                    .width = kAreaPictureWidth,
                    .height = kAreaPictureHeight,
                    .parent = &ticket},
                   "images/area/area_img.png");
  auto photo = engine::newGroup(&ticket);
  photo->x = kTicketPhoto.x;
  photo->y = kTicketPhoto.y;
  photo->rotation = kTicketTilt;
  engine::newImage(kTicketCard.in(photo.get()), "images/area/card_base.png");
  engine::newImageIn(kTicketThumb.in(photo.get()), utils::dataFilepath(),
                     "materials/area/" + selected_ + "/thumb.jpg");

  label(ticket, area::nameOf(area), kTextLeft, kNameY, Font, 60, 0.8f, 0, current ? kWhite : kOrange);
  const data::Row* country = data::getCountry(area.text("country_id"));
  label(ticket, country ? country->text("name_en") : "", kTextLeft, kCountryY, Font, 40, 0.8f, 0);
  auto rule = engine::newRect({.x = (kTextLeft + kAmountRight) / 2,
                               .y = kRuleY,
                               .width = kAmountRight - kTextLeft,
                               .height = 3,
                               .parent = &ticket});
  rule->fill = kWhite;

  // The fare depends on where the player is now; the fishing fees below depend on the destination
  // alone.
  priceBlock(ticket, utils::getLang("area", 20), area::tripFare(user::profile.area_id, selected_), kFareY);
  priceBlock(ticket, utils::getLang("area", 30), home::fishingFees(selected_), kPlayY);
  label(ticket, utils::getLang("area", 40), kTextLeft, kFishHeadingY, Font, 35, 0.8f, 0);
  for (const area::FishLine& line : area::fishLines(selected_)) {
    utils::ShadowLabel name =
        label(ticket, line.text, kFishList.x + line.x, kFishList.y + line.y, Font, 22, 0.78f, 0);
    utils::fitFont(name, kNameMaxWidth);
  }

  auto close = engine::newImage(kTicketClose.in(&ticket), "images/btn/btn_close_small.png");
  close->onTouch = share::buttonListener([this](engine::Node&) { closeTicket(); }, kMapButton);
  // In the area where the player already is, a text takes the place of the fly button, so no
  // flight to it can be bought.
  if (current) {
    label(ticket, utils::getLang("area", 60), kFly.x, kFly.y, Font, 40, 0.8f, 0.5f, kOrange);
  } else {
    auto fly = engine::newImage(kFly.in(&ticket), "images/btn/btn_fly.png");
    share::ButtonFeel feel = kMapButton;
    feel.sound = "airport";
    fly->onTouch = share::buttonListener([this](engine::Node&) { openPayWindow(); }, feel);
  }

  share::showDim(dim_, "area_dim");
  share::popIn(ticket_, "area_ticket");
}

// From the moment a ticket starts to fold away its buttons take no touches,
// so a close tapped during the pay window's opening cannot clear its route.
void Area::closeTicket() {
  selected_.clear();
  ticket_->takesTouches = false;
  share::hideDim(dim_, "area_dim");
  share::popOut(ticket_, "area_ticket");
}

// The pay window keeps its own copy of the route: whatever happens to the
// ticket afterwards, it pays for and flies to what it showed.
void Area::openPayWindow() {
  // closeTicket empties selected_, so a tap on the fly button that arrives after it finds no route
  // and opens nothing.
  if (selected_.empty()) return;
  flight_ = area::Flight{selected_, area::tripFare(user::profile.area_id, selected_)};
  ticket_->takesTouches = false;
  share::popOut(ticket_, "area_ticket");
  showPayLine(goldLine_, Currency::Gold);
  showPayLine(diamondLine_, Currency::Diamond);
  // closePayWindow switched the touches off, and the same window is used again, so they have to be
  // switched back on.
  payWindow_->takesTouches = true;
  share::popIn(payWindow_, "area_pay");
}

// A currency the fare lacks is not offered; one the player lacks enough of
// says so in place of its button.
void Area::showPayLine(PayLine& line, Currency currency) {
  // Needs flight_ to be set, which openPayWindow does just before the call.
  const std::optional<std::int64_t> fare = flight_->fare.in(currency);
  utils::visibleFont(line.amount, fare.has_value());
  utils::visibleFont(line.label, fare.has_value());
  line.icon->isVisible = fare.has_value();
  // Judged by the profile in memory, so it only decides what is shown; the save has the last word
  // in pay. For a fare of 80, a player with 100 sees the button and one with 50 the shortage text.
  // The two overlap in place but are never visible together.
  const bool payable = area::canPay(flight_->fare, currency, user::profile);
  line.button->isVisible = payable;
  utils::visibleFont(line.shortage, fare && !payable);
  if (!fare) return;
  utils::changeFont(line.amount, utils::number_format(static_cast<double>(*fare)));
  // The icon follows the new number: with a width of 100 its centre moves to -10 - 100 - 30 =
  // -140.
  line.icon->x = kPayAmountRight - utils::widthFont(line.amount) - kIconLeftOfAmount;
}

void Area::closePayWindow() {
  // With the flight cleared, a tap that still reaches a pay button while the window folds away
  // ends at the check in pay.
  flight_.reset();
  payWindow_->takesTouches = false;
  share::popOut(payWindow_, "area_pay");
  // The ticket's folding may still be running, so it is stopped before the ticket is set back to
  // full view by hand. selected_ was left untouched, so its fly button works again for the same
  // route.
  utils::transitionCancel(TranArr["area_ticket"]);
  ticket_->isVisible = true;
  ticket_->alpha = 1;
  ticket_->xScale = ticket_->yScale = 1;
  ticket_->takesTouches = true;
}

void Area::pay(Currency currency) {
  if (!utils::isNetworkOn()) {
    share::showNoNetwork();
    return;
  }
  // A first payment already under way or a window already closed ends here, before the save is
  // touched.
  if (flying_ || !flight_) return;
  if (currency == Currency::Diamond) sound::playSound("click");
  const wallet::Outcome paid = area::payFlight(*flight_, currency);
  if (paid != wallet::Outcome::Done) {
    utils::log("area: the flight to " + flight_->destination + " could not be paid; nothing was written");
    // Short means the profile in memory was out of date: it is reloaded first, so that the next
    // pay window judges by the true amount, and the player returns to the ticket. After Refused
    // the pay window stays open and the payment can be tried again.
    if (paid == wallet::Outcome::Short) {
      // The fare window showed money the save no longer holds.
      wallet::show(currency);
      closePayWindow();
      notice::tellShort(currency);
    }
    return;
  }
  // Set only once the commit has succeeded, so a failed attempt does not lock the buttons.
  flying_ = true;
  const std::int64_t change = -*flight_->fare.in(currency);
  sound::playSound("thanks");
  // Folded directly and not through closePayWindow, which would bring the ticket back.
  payWindow_->takesTouches = false;
  share::popOut(payWindow_, "area_pay");
  share::hideDim(dim_, "area_dim");
  wallet::show(currency, change);
  takeOff();
}

void Area::returnToStart() {
  if (flying_) return;
  // On failure the window stays open and its button can be pressed again.
  if (!area::flyToStart()) {
    utils::log("area: the free flight home could not be written");
    return;
  }
  flying_ = true;
  returnWindow_->takesTouches = false;
  share::popOut(returnWindow_, "area_return");
  share::hideDim(dim_, "area_dim");
  // No money has changed, so the profile is reloaded without touching the counters. A paid flight
  // gets the same reload through wallet::show.
  user::loadUdb();
  takeOff();
}

// The save already holds the flight; the white-out and the airplane only
// cover the wait for the loading screen.
void Area::takeOff() {
  flash_->alpha = 0;
  flash_->isVisible = true;
  TranArr["area_flash"] = App->tweens().to(flash_, {.time = kFlashMs, .alpha = 1.0f});
  airplane_->x = Screen.CENTER_X - 1300;
  airplane_->y = Screen.CENTER_Y + 900;
  airplane_->isVisible = true;
  TranArr["area_airplane"] =
      App->tweens().to(airplane_, {.time = kAirplaneMs, .x = Screen.RIGHT + 1500, .y = Screen.TOP - 1100});
  sound::playSound("airplane_trip");
  // The white is complete after 1300 ms, so the scene changes at 1500 behind a full cover while
  // the airplane is still crossing. The callback captures nothing and so does not depend on this
  // scene's members.
  TimerArr["area_flight"] = startTimer(kLeaveAfterMs, [](const engine::TimerEvent&) {
    App->gotoScene("source.indicate",
                   {.effect = engine::SceneEffect::CrossFade, .time = 300, .params = loadingParams()});
  });
}

void Area::onBack() {
  // Leaving without a flight fades the area music here; a flight passes the music's name to the
  // loading scene instead.
  sound::stopMusic("area", {.time = 500});
  App->gotoScene("source.home", {.effect = engine::SceneEffect::CrossFade, .time = 300});
}

}  // namespace game::source
