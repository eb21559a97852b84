/*
 * Turns the end of a cast into saved records and into what the player sees. For a catch,
 * landCatch() copies the hooked fish out of the state, scores it, saves it with the gold and the
 * used bait, and returns a Landing that SuccessScreen then plays as a timed sequence. For a loss,
 * the tackle is used up and LossMessage fades in and out. SuccessScreen reaches the rest of the
 * scene through the SuccessHost callbacks that Play fills in buildResult(). state_.success_next
 * marks that the player has moved on; landCatch() clears it for each catch.
 */
#include "game/source/play/result.h"

#include <map>
#include <optional>

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/libs/wallet.h"
#include "game/source/play/footer.h"
#include "game/source/play/play.h"

namespace game::play {

namespace {

// The score's factors as whole numbers over a fixed scale each.
std::int64_t baseBySize(std::string_view size) {
  // The transparent comparator lets find() take a string_view without building a string. An
  // unknown size gives 0, which makes the whole score 0.
  static const std::map<std::string, std::int64_t, std::less<>> base{
      {"xs", 5}, {"s", 10}, {"m", 15}, {"l", 30}, {"xl", 80}};
  auto found = base.find(size);
  return found == base.end() ? 0 : found->second;
}

// Factor in hundredths: "l" gives 115, meaning 1.15. An unknown value gives 0 and so a score of 0.
std::int64_t sizeNowHundredths(std::string_view size_now) {
  static const std::map<std::string, std::int64_t, std::less<>> factor{
      {"xs", 100}, {"s", 105}, {"m", 110}, {"l", 115}, {"xl", 130}};
  auto found = factor.find(size_now);
  return found == factor.end() ? 0 : found->second;
}

std::int64_t rankTenths(std::string_view rank) {
  static const std::map<std::string, std::int64_t, std::less<>> factor{
      {"c", 10}, {"b", 11}, {"a", 12}, {"s", 16}};
  auto found = factor.find(rank);
  return found == factor.end() ? 0 : found->second;
}

// Factor in tenths from the first step whose limit is not exceeded. The limits are inclusive and
// must stay in rising order: 500 g gives 10, 501 g gives 11, and anything over 500000 g gives 18.
std::int64_t weightTenths(int grams) {
  static constexpr std::pair<int, std::int64_t> steps[] = {
      {500, 10},    {2000, 11},    {10000, 12},   {30000, 13},
      {60000, 14},  {120000, 15},  {240000, 16},  {500000, 17}};
  for (const auto& [upTo, factor] : steps) {
    if (grams <= upTo) return factor;
  }
  return 18;
}

// Fights under 300 s earn (400 - s) / 100.
std::int64_t timeHundredths(int seconds) {
  // A fight of 100 s gives 300, a factor of 3; 299 s gives 101, and from 300 s on it stays at 100,
  // so there is no jump at the limit.
  return seconds < 300 ? 400 - seconds : 100;
}

// 1 + (d - 5) / 20 for a hook-set beyond 5 m, in 2000ths.
std::int64_t distanceScaled(Centimetres distance) {
  // The distance is in centimetres: 1000 gives 2500 of 2000, a factor of 1.25. At exactly 500 both
  // branches give 2000.
  return distance >= 500 ? 1500 + distance : 2000;
}

// Product of the scales of the six factors after the base, in the order calcScore() multiplies
// them: size now, rank, weight, vitality in percent, time, distance. Changing the scale of one
// helper means changing it here too.
constexpr std::int64_t kScoreScale = 100LL * 10 * 10 * 100 * 100 * 2000;

// Rounds up for a positive denominator. A negative numerator needs no step, because integer
// division already truncates towards zero.
std::int64_t ceilDivide(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  return numerator % denominator > 0 ? quotient + 1 : quotient;
}

}  // namespace

// Without a hooked fish the identity and measures keep their defaults, while vitality, fight time
// and hook-set distance are still copied from the state.
LandedFish landedFish(const PlayState& state) {
  LandedFish fish;
  if (state.hookedFish) {
    const HookedFish& hooked = *state.hookedFish;
    fish.fish_id = hooked.id;
    fish.name_jp = hooked.row.text("name_jp");
    fish.name_en = hooked.row.text("name_en");
    fish.size = hooked.size;
    fish.rank = hooked.rank;
    fish.size_now = hooked.size_now;
    fish.size_now_text = hooked.size_now_text;
    fish.fishPer = hooked.fishPer;
    fish.length = hooked.length;
    fish.weight = hooked.weight;
  }
  fish.fish_vitality = state.fish_vitality;
  fish.fightSeconds = state.fightSeconds;
  fish.hitDistance = state.hitDistance;
  return fish;
}

// Stays in whole numbers until the single division at the end, so no rounding builds up between
// factors. Example: size m, size now l, rank a, 2500 g, vitality 80, 100 s and 1000 cm give 15 *
// 115 * 12 * 12 * 80 * 300 * 2500 = 14904000000000; divided by 200000000000 that is 74.52, so the
// score is 75.
std::int64_t calcScore(const LandedFish& fish) {
  // At most about 4e14 for a hook-set at 20 m, well inside 64 bits.
  std::int64_t product = baseBySize(fish.size);
  product *= sizeNowHundredths(fish.size_now);
  product *= rankTenths(fish.rank);
  product *= weightTenths(fish.weight);
  product *= fish.fish_vitality;
  product *= timeHundredths(fish.fightSeconds);
  product *= distanceScaled(fish.hitDistance);
  return ceilDivide(product, kScoreScale);
}

// Size "l" with plus gives "cls_sp", without it "cls_s". An unknown size gives an empty name,
// which callers must test before building a path.
std::string classBadge(std::string_view cls_size, bool plus) {
  static const std::map<std::string, std::string, std::less<>> badge{
      {"xs", "cls_c"}, {"s", "cls_b"}, {"m", "cls_a"}, {"l", "cls_s"}, {"xl", "cls_ss"}};
  auto found = badge.find(cls_size);
  if (found == badge.end()) return "";
  return plus ? found->second + "p" : found->second;
}

std::string classBadgePath(std::string_view badge) {
  return "images/class/" + std::string(badge) + ".png";
}

// 999 s is still shown in full with the normal unit; anything above reads "999" with the other
// unit and is marked capped.
FightTime fightTimeText(double seconds) {
  if (seconds > 999) return {"999", utils::getLang("play", 50), true};
  return {utils::numberText(seconds), utils::getLang("play", 40), false};
}

// Does all formatting without touching display objects. The second name is filled and shown for
// the "jpn" setting only; a capped time also narrows its title from 0.8 to 0.7.
SuccessTexts successTexts(const LandedFish& fish, std::int64_t score, int repeat) {
  SuccessTexts texts;
  if (config::setting.lang == "jpn") {
    texts.name = fish.name_jp;
    texts.secondName = fish.name_en;
    texts.showSecondName = true;
  } else {
    texts.name = fish.name_en;
  }
  texts.size = fish.size_now_text;
  texts.length = utils::calcLength(fish.length);
  texts.weight = utils::calcWeight(fish.weight);
  texts.health = utils::numberText(fish.fish_vitality) + "%";
  texts.time = fightTimeText(fish.fightSeconds);
  texts.timeTitleScaleX = texts.time.capped ? 0.7f : 0.8f;
  texts.score = "+" + utils::number_format(static_cast<double>(score));
  texts.repeat = utils::numberText(repeat);
  return texts;
}

// Counts the catch being landed as well, so it has to run before addTodayFish(); after it, the
// number would be one too high.
int repeatCount(std::string_view fish_id) {
  std::optional<db::TodayFish> held = db::getTodayFishDetail(fish_id);
  return held ? held->num + 1 : 1;
}

// Uses up one piece and returns true only when the last one went and the default item was equipped
// in its place. With 3 held the count becomes 2 and the result is false; with 1 held the row is
// deleted and the result is true if the commit succeeds.
bool consumeTackle(TackleKind kind, std::string_view item_id) {
  const data::Row* item = data::getItem(item_id);
  // Items flagged is_nodel are never used up, so they leave before any stock is looked up.
  if (item != nullptr && item->number("is_nodel").value_or(0) == 1) return false;
  const char* category = kind == TackleKind::Bait ? "IC0002" : "IC0005";
  std::optional<db::MyItem> held;
  for (const db::MyItem& each : db::getMyItemCategory(category)) {
    if (each.item_id == item_id) held = each;
  }
  if (!held) {
    utils::log("tackle " + std::string(item_id) + " is no longer held; nothing is used up");
    return false;
  }
  if (held->num - 1 > 0) {
    db::updateMyItemNum(item_id, held->num - 1);
    return false;
  }
  // Deleting the item and equipping the default belong together: if only the first were saved, no
  // tackle of this kind might be equipped.
  db::Transaction tx;
  db::deleteMyItem(item_id);
  db::updateMyItemEquip(kind == TackleKind::Bait ? "IT2001" : "IT5001", 1);
  return tx.commit();
}

// The bait goes with every loss, the hook only when the line snapped. Returns true if either ran
// out, and false if the commit fails, so callers don't announce a change that was not saved.
bool useTackleAfterLoss(bool snapped, std::string_view bait_id, std::string_view hook_id) {
  db::Transaction tx;
  bool ranOut = consumeTackle(TackleKind::Bait, bait_id);
  // consumeTackle() stands left of the || on purpose: the other way round, bait that ran out would
  // short-circuit the call and the hook would not be used up.
  if (snapped) ranOut = consumeTackle(TackleKind::Hook, hook_id) || ranOut;
  return tx.commit() && ranOut;
}

// Score and repeat count are worked out before anything is written, as the count depends on
// today's rows without this catch.
Landing recordLanding(const LandedFish& fish, const TripPlace& place, std::string_view bait_id) {
  Landing landing;
  landing.score = calcScore(fish);
  landing.repeat = repeatCount(fish.fish_id);
  {
    // Today's list, the library, the gold and the bait share this transaction, so a catch is not
    // saved without its reward or the other way round. The inner block ends it before the profile
    // is reloaded below.
    db::Transaction tx;
    std::optional<db::Udb> saved = db::getUdb();
    // The saved gold is read before the credit; the profile's figure stands in only when there is
    // no saved row. next() later shows goldAfter - goldBefore as the gain.
    landing.goldBefore = saved ? saved->gold : user::profile.gold;
    db::addTodayFish(fish.fish_id, 1, fish.length, fish.weight, fish.size, fish.size_now, fish.fightSeconds,
                     fish.rank);
    db::addLibrary(fish.fish_id, 1, place.area_id, place.month, place.week, fish.length, fish.weight,
                   fish.size, fish.size_now, landing.score, fish.fightSeconds, fish.rank);
    wallet::credit(wallet::Currency::Gold, landing.score);
    landing.equipChanged = consumeTackle(TackleKind::Bait, bait_id);
    landing.recorded = tx.commit();
  }
  if (!landing.recorded) {
    utils::log("the landing of " + fish.fish_id + " could not be saved; nothing of it was kept");
    // consumeTackle() may have reported a change that the failed commit did not keep.
    landing.equipChanged = false;
  }
  user::loadUdb();
  landing.goldAfter = user::profile.gold;
  return landing;
}

}  // namespace game::play

namespace game::source::play {

namespace {

const engine::Color kTitleOrange{1, 0.64f, 0, 1};
const engine::Color kYellow{1, 1, 0, 1};

float cx() {
  return static_cast<float>(Screen.CENTER_X);
}
float cy() {
  return static_cast<float>(Screen.CENTER_Y);
}

void label(engine::Group& group, utils::ShadowLabel& text, const std::string& value, float x, float y,
           float size, float anchorX = 0.5f) {
  utils::trimFont(group, text, value, x, y, Font, size, 2);
  utils::anchorFont(text, anchorX, 0.5f);
}

}  // namespace

// Joins the record to the trip's state. The equipment flag is only raised here, never lowered, so
// a change noted earlier in the cast survives.
game::play::Landing landCatch(game::play::PlayState& state, const std::string& area_id) {
  const game::play::LandedFish fish = game::play::landedFish(state);
  game::play::Landing landing = game::play::recordLanding(fish, {area_id, state.tripMonth, state.tripWeek},
                                                          state.equipment.baitId);
  state.catchScore = landing.score;
  state.catchCount += 1;
  if (landing.equipChanged) state.playFlags.isEquipChange = true;
  // Arms the next button and arrive() again; both do nothing while this is true.
  state.success_next = false;
  return landing;
}

SuccessScreen::SuccessScreen(engine::Group& layer, engine::Group& water, game::play::PlayState& state,
                             SuccessHost host)
    : layer_(layer), water_(water), state_(state), host_(std::move(host)) {
  build();
}

// The empty groups made here let fill() call removeSelf() for the first catch as for later ones,
// and give next() and screenShowing() something to query before a catch.
void SuccessScreen::build() {
  white_ = engine::newRect({.x = cx(), .y = cy(), .width = static_cast<float>(Screen.WIDTH),
                            .height = static_cast<float>(Screen.HEIGHT), .parent = &layer_});
  white_->isVisible = false;
  fishView_ = engine::newGroup(&layer_);
  fishView_->isVisible = false;
  screen_ = engine::newGroup(&layer_);
  screen_->isVisible = false;
  banner_ = engine::newImage({.x = cx(), .y = cy(), .width = 660, .height = 234, .parent = &layer_},
                             "images/play/action_big.png");
  banner_->isVisible = false;
}

// The order matters: fill() builds the hidden nodes that the later steps animate, and the timers
// then run the sequence. Both arguments are copied, because showScreen(), arrive() and next() use
// them after this call has returned.
void SuccessScreen::show(const game::play::LandedFish& fish, const game::play::Landing& landing) {
  fish_ = fish;
  landing_ = landing;
  fill(fish, landing);
  swimUp(fish);
  if (host_.leaveWater) host_.leaveWater();
  after("moveUpScreen", kMoveUpMs, [this] { moveUpScreen(); });
  after("success_action_fish", kScreenMs, [this] { showScreen(); });
  after("classBadge", kBadgeMs, [this] { popBadge(); });
  after("success_big_image", kArrivalMs, [this] { arrive(); });
}

// The timer belongs to layer_, and its handle is kept in TimerArr so that hideBanner() can cancel
// it by key.
void SuccessScreen::after(const std::string& key, double delay, std::function<void()> fire) {
  TimerArr[key] = App->timers().start(layer_, delay, [fire = std::move(fire)](const engine::TimerEvent&) { fire(); });
}

// The positions lie below the screen's bottom edge on purpose. The silhouette hangs in the water
// group, which leaveWater slides up by cy() + 300, so a start at bottom + 310 comes into view at
// about bottom + 10 - cy(). The shape turns 216 degrees, from 486 to 270, while it grows to three
// times its scale.
void SuccessScreen::swimUp(const game::play::LandedFish& fish) {
  if (silhouette_) silhouette_->removeSelf();
  const float bottom = static_cast<float>(Screen.BOTTOM);
  silhouette_ = engine::newImageIn({.x = cx(), .y = bottom + 310, .parent = &water_}, utils::dataFilepath(),
                                    game::play::thumbShadowPath(fish.fish_id));
  silhouette_->rotation = 486;
  silhouette_->xScale = 0.2f;
  silhouette_->yScale = 0.5f;
  silhouette_->alpha = 0;
  TranArr["success_shadow"] = App->tweens().to(silhouette_, {.time = 5000,
                                                            .easing = engine::Easing::InOutQuad,
                                                            .y = bottom + 580,
                                                            .xScale = 0.6f,
                                                            .yScale = 1.5f,
                                                            .rotation = 270.0f,
                                                            .alpha = 0.8f});
}

// Sends the water back down while white fades in over it, so the board and the info panel later
// appear on a plain ground.
void SuccessScreen::moveUpScreen() {
  if (host_.backToWater) host_.backToWater();
  white_->alpha = 0;
  white_->isVisible = true;
  TranArr["success_white"] = App->tweens().to(white_, {.time = 2000, .alpha = 1.0f});
}

// Swaps the silhouette for the real fish: battle music out, success music in, info panel faded in,
// fish view raised from 180 below the centre to 220 above it.
void SuccessScreen::showScreen() {
  silhouette_->isVisible = false;
  if (config::setting.vibration == 1) App->device().vibrate(100);
  sound::stopMusic("battle", {.time = 500});
  sound::playSound("success");
  sound::playMusic("success", {.time = 50, .loop = 0});
  screen_->alpha = 0;
  screen_->isVisible = true;
  TranArr["success_screen"] =
      App->tweens().to(screen_, {.time = 1000, .easing = engine::Easing::InQuad, .alpha = 1.0f});

  fishView_->y = cy() + 180;
  fishView_->isVisible = true;
  if (host_.fishShown) host_.fishShown();
  const float length = static_cast<float>(fish_.length);
  float zoom = 1;
  // Fish length is taken as display units. One longer than the screen is scaled to 1 / 1.1 of the
  // width: on a width of 1080, a length of 2160 gives 0.45 and is drawn about 982 wide. Under 300
  // it is doubled, and in between it keeps its size.
  if (length > Screen.WIDTH) zoom = static_cast<float>(Screen.WIDTH) / (length * 1.1f);
  else if (length < 300) zoom = 2;
  TranArr["success_view"] =
      App->tweens().to(fishView_, {.time = 1500, .easing = engine::Easing::OutBack, .y = cy() - 220});
  TranArr["success_zoom"] = App->tweens().to(
      fishView_, {.time = 1500, .easing = engine::Easing::InExpo, .xScale = zoom, .yScale = zoom});
}

// Rebuilds the fish view and the info panel from scratch for each catch. Everything is left
// hidden, since showScreen() and popBadge() reveal it later.
void SuccessScreen::fill(const game::play::LandedFish& fish, const game::play::Landing& landing) {
  // The fish and its board.
  fishView_->removeSelf();
  fishView_ = engine::newGroup(&layer_);
  fishView_->x = cx();
  fishView_->isVisible = false;
  // A fish this long is shrunk strongly by the zoom, and the board shrinks with it, so it gets the
  // larger board to keep the screen covered.
  const bool large = fish.length > 2200;
  auto board = engine::newImage({.width = large ? 5000.0f : 2500.0f, .height = large ? 6800.0f : 3000.0f,
                                 .parent = fishView_.get()},
                                large ? "images/play/success_board_large.jpg" : "images/play/success_board.jpg");
  auto picture = engine::newGroup(fishView_.get());
  if (host_.drawFish) host_.drawFish(*picture, fish.fish_id);
  picture->rotation = 35;
  picture->alpha = 0;
  // The delay equals that of the showScreen() timer, so the fish starts to turn upright and fade
  // in as its view becomes visible.
  TranArr["success_fish"] = App->tweens().to(
      picture, {.time = 1500, .delay = kScreenMs, .easing = engine::Easing::OutBack, .rotation = 0.0f, .alpha = 1.0f});

  // The info panel.
  screen_->removeSelf();
  screen_ = engine::newGroup(&layer_);
  screen_->isVisible = false;
  // The two groups were just added to the layer above the banner, which is made only once, so it
  // has to be brought forward again.
  banner_->toFront();
  const float bottom = static_cast<float>(Screen.BOTTOM);
  const float left = static_cast<float>(Screen.LEFT);
  const float right = static_cast<float>(Screen.RIGHT);
  const float top = bottom - 572;
  engine::newImage({.x = cx(), .y = bottom - 286, .width = 1080, .height = 572, .parent = screen_.get()},
                   "images/play/success_info.png");
  const game::play::SuccessTexts texts = game::play::successTexts(fish, landing.score, landing.repeat);
  label(*screen_, name_, texts.name, cx(), top + 55, 44);
  utils::fitFont(name_, 480);
  label(*screen_, secondName_, texts.secondName, cx(), top + 100, 24);
  utils::visibleFont(secondName_, texts.showSecondName);

  // Three rows a side: a title on the left of the half, the figure on its right.
  struct Row {
    double title;
    // Points at the member label to fill; the loop also compares this address to tell which row it
    // is on.
    utils::ShadowLabel* value;
    std::string text;
  };
  const float rowY[] = {top + 160, top + 220, top + 280};
  const Row leftRows[] = {{160, &length_, texts.length}, {170, &weight_, texts.weight}, {180, &health_, texts.health}};
  const Row rightRows[] = {{190, &size_, texts.size}, {200, &time_, texts.time.number}, {210, &repeat_, texts.repeat}};
  for (int side = 0; side < 2; ++side) {
    // Each half keeps 40 from the screen's edge and 20 from the centre, leaving a gap of 40
    // between the columns.
    const float from = side == 0 ? left + 40 : cx() + 20;
    const float to = side == 0 ? cx() - 20 : right - 40;
    const Row* rows = side == 0 ? leftRows : rightRows;
    for (int i = 0; i < 3; ++i) {
      utils::ShadowLabel title;
      label(*screen_, title, utils::getLang("play", rows[i].title), from, rowY[i], 26, 0);
      if (rows[i].value == &time_) {
        timeTitle_ = title;
        utils::scaleFont(timeTitle_, texts.timeTitleScaleX, 1);
      }
      auto underline = engine::newRect({.x = (from + to) / 2, .y = rowY[i] + 24, .width = to - from, .height = 2,
                                        .parent = screen_.get()});
      underline->fill = {1, 1, 1, 0.5f};
      // Time and repeat count have a unit in its own smaller label, which must be laid out first
      // because the figure is placed by its width. With a unit 30 wide, the figure ends 40 left of
      // the row's end.
      const bool hasUnit = rows[i].value == &time_ || rows[i].value == &repeat_;
      if (hasUnit) {
        utils::ShadowLabel& unit = rows[i].value == &time_ ? timeUnit_ : repeatUnit_;
        label(*screen_, unit, rows[i].value == &time_ ? texts.time.unit : utils::getLang("play", 220), to, rowY[i],
              22, 1);
        label(*screen_, *rows[i].value, rows[i].text, to - utils::widthFont(unit) - 10, rowY[i], 30, 1);
      } else {
        label(*screen_, *rows[i].value, rows[i].text, to, rowY[i], 30, 1);
      }
    }
  }

  const float scoreY = top + 350;
  // The score grows to the right from cx() - 20. The coin covers cx() - 75 to cx() - 25 and the
  // title ends at cx() - 90, so a longer score runs into neither.
  label(*screen_, score_, texts.score, cx() - 20, scoreY, 40, 0);
  utils::colorFont(score_, kYellow.r, kYellow.g, kYellow.b);
  engine::newImage({.x = cx() - 50, .y = scoreY, .width = 50, .height = 50, .parent = screen_.get()},
                   "images/store/ic_gold.png");
  utils::ShadowLabel scoreTitle;
  label(*screen_, scoreTitle, utils::getLang("play", 230), cx() - 90, scoreY, 30, 1);
  utils::colorFont(scoreTitle, kTitleOrange.r, kTitleOrange.g, kTitleOrange.b);

  const std::string badge = game::play::classBadge(fish.size, fish.rank == "s");
  badge_ = engine::newImage({.x = left + 80, .y = top - 10, .width = 133, .height = 134, .parent = screen_.get()},
                            badge.empty() ? "" : game::play::classBadgePath(badge));
  badge_->isVisible = false;
  auto next = engine::newImage(
      {.x = cx(), .y = bottom - 60, .width = 270, .height = 79, .id = "btn_success_next", .parent = screen_.get()},
      "images/play/btn_success_next.png");
  // The explicit this-> is needed: the local image named next hides the method of that name.
  next->onTouch = share::buttonListener([this](engine::Node&) { this->next(); });
}

void SuccessScreen::popBadge() {
  badge_->xScale = badge_->yScale = 0.1f;
  badge_->alpha = 0;
  badge_->isVisible = true;
  TranArr["classBadge"] = App->tweens().to(
      badge_, {.time = 800, .easing = engine::Easing::OutBack, .xScale = 1.0f, .yScale = 1.0f, .alpha = 1.0f});
}

// Last step of the sequence. It does nothing if the player has already pressed next, and the
// tutorial step is marked with or without a banner.
void SuccessScreen::arrive() {
  if (state_.success_next) return;
  // Without a bigBannerHidden callback the banner is shown.
  if (fish_.size_now == "xl" && !(host_.bigBannerHidden && host_.bigBannerHidden())) {
    banner_->x = cx();
    banner_->y = cy();
    banner_->xScale = banner_->yScale = 2;
    banner_->alpha = 0;
    banner_->isVisible = true;
    TranArr["big_banner"] = App->tweens().to(
        banner_, {.time = 250, .easing = engine::Easing::OutBack, .xScale = 1.0f, .yScale = 1.0f, .alpha = 1.0f});
    after("sound_big", 200, [] { sound::playSound("big"); });
    // Reuses the key of the timer that called arrive(), so hideBanner() finds whichever stage is
    // pending. The banner pops in within 250 ms, holds until 2250 ms, then shrinks to the right
    // edge and stays there.
    after("success_big_image", 2250, [this] {
      TranArr["big_banner"] = App->tweens().to(banner_, {.time = 500,
                                                         .easing = engine::Easing::InOutBack,
                                                         .x = static_cast<float>(Screen.RIGHT) - 115,
                                                         .y = cy() + 15,
                                                         .xScale = 0.3f,
                                                         .yScale = 0.3f,
                                                         .alpha = 0.7f});
    });
  }
  if (host_.markTutorial) host_.markTutorial(162);
}

// Before arrive() has run, the first key still holds the arrival timer; cancelling it then also
// drops the tutorial mark made there.
void SuccessScreen::hideBanner() {
  utils::timerCancel(TimerArr["success_big_image"]);
  utils::timerCancel(TimerArr["sound_big"]);
  utils::transitionCancel(TranArr["big_banner"]);
  banner_->isVisible = false;
}

bool SuccessScreen::bannerShowing() const {
  return banner_->isVisible;
}

bool SuccessScreen::screenShowing() const {
  return screen_->isVisible;
}

// Acts once per catch, and only while the panel is visible. tutorialDone is called without a
// check, so the host must supply it, unlike the other callbacks.
void SuccessScreen::next() {
  if (!host_.tutorialDone() || state_.success_next || !screen_->isVisible) return;
  state_.success_next = true;
  // The gold was saved at the landing; the counter now runs up to it.
  sound::playSound("thanks");
  // The profile's total: a tutorial gift may have come since the landing.
  share::setGold(user::profile.gold, landing_.goldAfter - landing_.goldBefore);
  if (host_.resetCast) host_.resetCast();
  // fill() replaces these groups for every catch. Weak pointers tie the callbacks to the nodes of
  // this catch without keeping removed ones alive.
  std::weak_ptr<engine::Group> screen = screen_;
  std::weak_ptr<engine::Group> fishView = fishView_;
  std::weak_ptr<engine::Rect> white = white_;
  TranArr["success_screen"] = App->tweens().to(
      screen_, {.time = 1000, .easing = engine::Easing::OutQuad, .alpha = 0.0f, .onComplete = [this, screen, fishView, white] {
                  if (auto done = screen.lock()) {
                    done->isVisible = false;
                    // Alpha is restored once the panel is hidden, so the group is not left
                    // transparent.
                    done->alpha = 1;
                  }
                  if (auto view = fishView.lock()) view->isVisible = false;
                  auto layer = white.lock();
                  if (!layer) return;
                  // The white layer fades only after the panel is gone, and backToIdle comes last,
                  // so the throw button returns about 1.5 s after the tap. If the white layer no
                  // longer exists, the chain ends without it.
                  TranArr["success_white"] = App->tweens().to(
                      layer, {.time = 500, .easing = engine::Easing::OutQuad, .alpha = 0.0f, .onComplete = [this, white] {
                                if (auto done = white.lock()) done->isVisible = false;
                                if (host_.backToIdle) host_.backToIdle();
                              }});
                }});
}

LossMessage::LossMessage(engine::Group& layer) {
  group_ = engine::newGroup(&layer);
  group_->isVisible = false;
  snapped_ = engine::newImage({.x = cx(), .y = cy(), .width = 574, .height = 139, .parent = group_.get()},
                               "images/play/action_snapped.png");
  gotAway_ = engine::newImage({.x = cx(), .y = cy(), .width = 438, .height = 129, .parent = group_.get()},
                               "images/play/action_gotaway.png");
  label(*group_, snappedText_, utils::getLang("play", 140), cx(), cy() + 110, 32);
  label(*group_, gotAwayText_, utils::getLang("play", 150), cx(), cy() + 110, 32);
}

// One group holds both endings; picture and text are switched as a pair before the fade starts.
// The time on screen counts from the end of the fade-in, since the hide timer starts in
// onComplete.
void LossMessage::show(bool snapped) {
  snapped_->isVisible = snapped;
  utils::visibleFont(snappedText_, snapped);
  gotAway_->isVisible = !snapped;
  utils::visibleFont(gotAwayText_, !snapped);
  group_->alpha = 0;
  group_->isVisible = true;
  const char* hideKey = snapped ? "action_text_snapped" : "action_text_gotaway";
  // If the group is gone when the fade or the timer ends, the callbacks find nothing and return.
  std::weak_ptr<engine::Group> shown = group_;
  TranArr["loss_message"] = App->tweens().to(
      group_, {.time = kFadeInMs, .easing = engine::Easing::OutQuad, .alpha = 1.0f, .onComplete = [shown, hideKey] {
                 auto group = shown.lock();
                 if (!group) return;
                 TimerArr[hideKey] = App->timers().start(*group, kShownMs, [shown](const engine::TimerEvent&) {
                   if (auto done = shown.lock()) done->isVisible = false;
                 });
               }});
}

// Connects the success screen to the scene. The callbacks capture this, so they must not be called
// after Play is gone.
void Play::buildResult() {
  resultLayer_ = engine::newGroup(&view());
  lossMessage_ = std::make_unique<LossMessage>(*resultLayer_);
  success_ = std::make_unique<SuccessScreen>(
      *resultLayer_, *backdrop_, state_,
      SuccessHost{.tutorialDone = [this] { return tutorialDone(); },
                  .leaveWater =
                      [this] {
                        stopBobbing();
                        startShimmer();
                        fishShadow_->isVisible = false;
                        tween("rod", rodView_, {.time = 500, .x = 3500.0f, .xScale = 20.0f, .yScale = 20.0f,
                                                .alpha = 0.0f});
                        tween("backdrop", backdrop_,
                              {.time = 2000, .easing = engine::Easing::InOutQuad, .y = -(cy() + 300)});
                        zoomSea(1.2f);
                      },
                  .backToWater =
                      [this] {
                        tween("backdrop", backdrop_, {.time = 2000, .easing = engine::Easing::InOutQuad, .y = 0.0f});
                        zoomSea(1);
                        fadeShimmer();
                      },
                  .resetCast =
                      [this] {
                        resetCast();
                        if (fishFigure_) fishFigure_->stopSwimming();
                        startBobbing();
                        footer_->slideIn();
                      },
                  .backToIdle =
                      [this] {
                        showHint(90);
                        popInThrowButton();
                      },
                  .markTutorial = [this](int step) { markTutorial(step); },
                  .drawFish =
                      [this](engine::Group& picture, const std::string& fishId) {
                        // fill() has already removed the group the old figure was drawn in, so
                        // that figure is dropped before a new one is made. An unknown species
                        // leaves the board without a fish.
                        fishFigure_.reset();
                        const data::Row* species = data::getFish(fishId);
                        if (!species) return;
                        fishFigure_ = std::make_unique<FishFigure>(picture, *species, utils::dataFilepath());
                        fishFigure_->centreOnParts();
                      },
                  .bigBannerHidden = [this] { return debug_ && debug_->hideBigBanner(); },
                  .fishShown =
                      [this] {
                        stopShimmer();
                        if (fishFigure_) fishFigure_->startSwimming();
                      }});
}

// Saves first, then shows. landCatch() changes none of the fields landedFish() reads, so the
// second copy matches the recorded fish. The equipment is loaded last, after the bait has been
// used up.
void Play::showLanding() {
  const game::play::Landing landing = landCatch(state_, user::profile.area_id);
  success_->show(game::play::landedFish(state_), landing);
  footer_->slideAway();
  loadEquipment();
}

// Any ending other than Snapped is shown as a fish that got away.
void Play::showLoss(Ending ending) {
  const bool snapped = ending == Ending::Snapped;
  vibrate();
  sound::playSound("line_broken");
  lossMessage_->show(snapped);
  sound::stopMusic("battle", {.time = 500});
  const auto& gear = state_.equipment;
  // Runs before loadEquipment(), so the reload sees the reduced stock and any default tackle
  // equipped in its place.
  if (game::play::useTackleAfterLoss(snapped, gear.baitId, gear.hookId)) state_.playFlags.isEquipChange = true;
  loadEquipment();
}

}  // namespace game::source::play
