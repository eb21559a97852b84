#include "game/source/play/footer.h"

#include <algorithm>
#include <map>

#include "game/libs/config.h"
#include "game/libs/utils.h"

namespace game::source::play {

namespace {

struct SizeClass {
  const char* code;
  int number;      // the class's weight in the fit sums
  double textId;   // its name in the advice's size list
  const char* label;
};

constexpr SizeClass kClasses[] = {
    {"xs", 1, 400, "X-Small"}, {"s", 2, 410, "Small"},   {"m", 3, 420, "Medium"},
    {"l", 4, 430, "Large"},    {"xl", 5, 440, "X-Large"},
};

const SizeClass* sizeClass(std::string_view code) {
  for (const SizeClass& each : kClasses) {
    if (code == each.code) return &each;
  }
  return nullptr;
}

bool flagged(const data::Row& item, const char* code) {
  return item.number(code).value_or(0) == 1;
}

// The advice's first line for an item that does not suit: too large, then too small.
struct AdviceTexts {
  double tooLarge;
  double tooSmall;
};

std::string lang(double id) {
  return utils::getLang("play", id);
}

}  // namespace

std::vector<std::string> lineSizeSet(double strength) {
  if (strength <= 0) return {};
  if (strength <= 400) return {"xs"};
  if (strength <= 1000) return {"s"};
  if (strength <= 3000) return {"s", "m"};
  if (strength <= 10000) return {"m"};
  if (strength <= 100000) return {"m", "l"};
  return {"xl"};
}

Fit fitToLine(const data::Row& item, const std::vector<std::string>& lineSet) {
  int lineSum = 0;
  for (const std::string& code : lineSet) {
    if (flagged(item, code.c_str())) return Fit::Suits;
    lineSum += sizeClass(code)->number;
  }
  int itemSum = 0;
  for (const SizeClass& each : kClasses) {
    if (flagged(item, each.code)) itemSum += each.number;
  }
  return lineSum < itemSum ? Fit::TooLarge : Fit::TooSmall;
}

TackleAdvice tackleAdvice(const data::Row* rod, const data::Row* bait, const data::Row* hook,
                          double lineStrength) {
  std::vector<std::string> lineSet = lineSizeSet(lineStrength);
  std::string names;
  for (const std::string& code : lineSet) {
    if (!names.empty()) names += ",";
    names += lang(sizeClass(code)->textId);
  }
  TackleAdvice advice;
  advice.sizeList = config::setting.lang == "jpn" ? names + lang(450) : lang(450) + names;

  const std::pair<const data::Row*, AdviceTexts> checked[] = {
      {rod, {270, 280}}, {bait, {290, 300}}, {hook, {310, 320}}};
  for (const auto& [item, texts] : checked) {
    if (item == nullptr) continue;
    Fit fit = fitToLine(*item, lineSet);
    if (fit == Fit::Suits) continue;
    advice.sizeList += lang(330);
    advice.line1 = lang(fit == Fit::TooLarge ? texts.tooLarge : texts.tooSmall);
    advice.line2 = lang(340);
    advice.line3 = lang(350);
    return advice;
  }
  advice.allSuit = true;
  advice.line1 = lang(380);
  return advice;
}

TodayRowTexts todayRowTexts(const db::TodayFish& row) {
  TodayRowTexts texts;
  texts.badge = classBadge(row.cls_size);
  texts.count = "x " + std::to_string(row.num);
  if (const data::Row* fish = data::getFish(row.fish_id)) {
    texts.name = fish->text(config::setting.lang == "jpn" ? "name_jp" : "name_en");
  }
  if (const SizeClass* size = sizeClass(row.size)) texts.sizeLabel = size->label;
  texts.length = utils::calcLength(row.max_length);
  texts.weight = utils::calcWeight(row.max_weight);
  texts.time = fightTimeText(row.fin_sec);
  return texts;
}

std::string thumbPath(std::string_view fish_id) {
  return "materials/thumb/" + std::string(fish_id) + "/thumb.png";
}

std::string thumbShadowPath(std::string_view fish_id) {
  return "materials/thumb/" + std::string(fish_id) + "/shadow.png";
}

std::optional<float> thumbScale(float width, float height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  return std::min({1.0f, 500 / width, 150 / height});
}

bool switchHintsOff() {
  if (config::setting.ishint != 1) return false;
  db::setSettingHint(0);
  config::loadConfig();
  return true;
}

bool mayShowHint(bool adviceShowing, bool noticeShowing) {
  return config::setting.ishint == 1 && !adviceShowing && !noticeShowing;
}

}  // namespace game::source::play
