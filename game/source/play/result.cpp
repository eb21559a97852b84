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
  static const std::map<std::string, std::int64_t, std::less<>> base{
      {"xs", 5}, {"s", 10}, {"m", 15}, {"l", 30}, {"xl", 80}};
  auto found = base.find(size);
  return found == base.end() ? 0 : found->second;
}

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
  return seconds < 300 ? 400 - seconds : 100;
}

// 1 + (d - 5) / 20 for a hook-set beyond 5 m, in 2000ths.
std::int64_t distanceScaled(Centimetres distance) {
  return distance >= 500 ? 1500 + distance : 2000;
}

constexpr std::int64_t kScoreScale = 100LL * 10 * 10 * 100 * 100 * 2000;

std::int64_t ceilDivide(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  return numerator % denominator > 0 ? quotient + 1 : quotient;
}

}  // namespace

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

FightTime fightTimeText(double seconds) {
  if (seconds > 999) return {"999", utils::getLang("play", 50), true};
  return {utils::numberText(seconds), utils::getLang("play", 40), false};
}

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

int repeatCount(std::string_view fish_id) {
  std::optional<db::TodayFish> held = db::getTodayFishDetail(fish_id);
  return held ? held->num + 1 : 1;
}

bool consumeTackle(TackleKind kind, std::string_view item_id) {
  const data::Row* item = data::getItem(item_id);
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
  db::Transaction tx;
  db::deleteMyItem(item_id);
  db::updateMyItemEquip(kind == TackleKind::Bait ? "IT2001" : "IT5001", 1);
  return tx.commit();
}

bool useTackleAfterLoss(bool snapped, std::string_view bait_id, std::string_view hook_id) {
  db::Transaction tx;
  bool ranOut = consumeTackle(TackleKind::Bait, bait_id);
  if (snapped) ranOut = consumeTackle(TackleKind::Hook, hook_id) || ranOut;
  return tx.commit() && ranOut;
}

Landing recordLanding(const LandedFish& fish, const TripPlace& place, std::string_view bait_id) {
  Landing landing;
  landing.score = calcScore(fish);
  landing.repeat = repeatCount(fish.fish_id);
  {
    db::Transaction tx;
    std::optional<db::Udb> saved = db::getUdb();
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
    landing.equipChanged = false;
  }
  user::loadUdb();
  landing.goldAfter = user::profile.gold;
  return landing;
}

}  // namespace game::play

namespace game::source::play {

game::play::Landing landCatch(game::play::PlayState& state, const std::string& area_id) {
  const game::play::LandedFish fish = game::play::landedFish(state);
  game::play::Landing landing = game::play::recordLanding(fish, {area_id, state.tripMonth, state.tripWeek},
                                                          state.equipment.baitId);
  state.catchScore = landing.score;
  state.catchCount += 1;
  if (landing.equipChanged) state.playFlags.isEquipChange = true;
  state.success_next = false;
  return landing;
}

void Play::buildResult() {
  resultLayer_ = engine::newGroup(&view());
  lossMessage_ = std::make_unique<LossMessage>(*resultLayer_);
  success_ = std::make_unique<SuccessScreen>(
      *resultLayer_, sea_->backdrop(), state_,
      SuccessHost{.tutorialDone = [this] { return tutorialDone(); },
                  .leaveWater =
                      [this] {
                        sea_->leaveWater();
                        rod_->swing({.time = 500, .x = 3500.0f, .xScale = 20.0f, .yScale = 20.0f,
                                                .alpha = 0.0f});
                      },
                  .backToWater =
                      [this] { sea_->backToWater(); },
                  .resetCast =
                      [this] {
                        resetCast();
                        if (fishFigure_) fishFigure_->stopSwimming();
                        sea_->startBobbing();
                        footer_->slideIn();
                      },
                  .backToIdle =
                      [this] {
                        showHint(90);
                        controls_->popInThrowButton();
                      },
                  .markTutorial = [this](int step) { markTutorial(step); },
                  .drawFish =
                      [this](engine::Group& picture, const std::string& fishId) {
                        fishFigure_.reset();
                        const data::Row* species = data::getFish(fishId);
                        if (!species) return;
                        fishFigure_ = std::make_unique<FishFigure>(picture, *species, utils::dataFilepath());
                        fishFigure_->node()->id = "landed_fish";
                        fishFigure_->centreOnParts();
                      },
                  .bigBannerHidden = [this] { return debug_ && debug_->hideBigBanner(); },
                  .fishShown =
                      [this] {
                        sea_->stopShimmer();
                        if (fishFigure_) fishFigure_->startSwimming();
                      }});
}

void Play::showLanding() {
  const game::play::Landing landing = landCatch(state_, user::profile.area_id);
  success_->show(game::play::landedFish(state_), landing);
  footer_->slideAway();
  loadEquipment();
}

void Play::showLoss(Ending ending) {
  const bool snapped = ending == Ending::Snapped;
  vibrate();
  sound::playSound("line_broken");
  lossMessage_->show(snapped);
  sound::stopMusic("battle", {.time = 500});
  const auto& gear = state_.equipment;
  if (game::play::useTackleAfterLoss(snapped, gear.baitId, gear.hookId)) state_.playFlags.isEquipChange = true;
  loadEquipment();
}

}  // namespace game::source::play
