#include "game/source/play/footer.h"

#include <algorithm>
#include <map>

#include "game/libs/config.h"
#include "game/libs/utils.h"

namespace game::play {

namespace {

std::string sizeLabel(std::string_view size) {
  static const std::map<std::string, std::string, std::less<>> labels{
      {"xs", "X-Small"}, {"s", "Small"}, {"m", "Medium"}, {"l", "Large"}, {"xl", "X-Large"}};
  auto found = labels.find(size);
  return found == labels.end() ? "" : found->second;
}

}  // namespace

TodayRowTexts todayRowTexts(const db::TodayFish& row) {
  TodayRowTexts texts;
  texts.badge = classBadge(row.cls_size);
  texts.count = "x " + std::to_string(row.num);
  if (const data::Row* fish = data::getFish(row.fish_id)) {
    texts.name = fish->text(config::setting.lang == "jpn" ? "name_jp" : "name_en");
  }
  texts.sizeLabel = sizeLabel(row.size);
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

}  // namespace game::play
