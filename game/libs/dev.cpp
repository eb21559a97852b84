/*
 * Sets the developer switches from pairs of name and value text. applyOverrides looks each name up
 * in the table from setters(), and the entry found there parses the value and stores it straight
 * into the global variable it is bound to. When a parser rejects the text, the setter answers
 * false without touching the variable, and applyOverrides turns that into a message. It does not
 * call reset() first, so overrides build on whatever the switches already hold.
 */
#include "game/libs/dev.h"

#include <charconv>
#include <functional>
#include <optional>

#include "game/libs/format.h"

namespace game::dev {

namespace {

std::optional<bool> parseFlag(const std::string& value) {
  if (value == "true" || value == "yes" || value == "on" || value == "1") return true;
  if (value == "false" || value == "no" || value == "off" || value == "0") return false;
  return std::nullopt;
}

// Takes the whole text or nothing: from_chars accepts "-5" but stops at the g of "130g", which the
// end check then rejects. A plus sign, a leading space, empty text and a number too large for int
// fail too.
std::optional<int> parseInt(const std::string& value) {
  int result = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return result;
}

// "AR0001:FS0001,FS0002;AR0002:FS0005"; an empty text clears the table.
std::optional<std::map<std::string, std::vector<std::string>>> parseFishTable(const std::string& value) {
  std::map<std::string, std::vector<std::string>> table;
  for (const std::string& entry : utils::split(value, ';')) {
    std::size_t colon = entry.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    std::vector<std::string> fish;
    for (const std::string& id : utils::split(entry.substr(colon + 1), ',')) {
      // split drops an empty field at either end, so "AR0001:FS0001," passes; one between two
      // commas arrives here and rejects the whole table.
      if (id.empty()) return std::nullopt;
      fish.push_back(id);
    }
    if (fish.empty()) return std::nullopt;
    // An area named twice keeps only its later list.
    table[entry.substr(0, colon)] = fish;
  }
  return table;
}

// Each setter returns false when the value does not fit the switch.
using Setter = std::function<bool(const std::string&)>;

// The setter holds a reference, so its target must outlive the static table in setters(); the
// globals of dev.h do.
Setter flag(bool& target) {
  return [&target](const std::string& value) {
    std::optional<bool> parsed = parseFlag(value);
    if (parsed) target = *parsed;
    return parsed.has_value();
  };
}

Setter text(std::string& target) {
  return [&target](const std::string& value) {
    target = value;
    return true;
  };
}

Setter number(int& target) {
  return [&target](const std::string& value) {
    std::optional<int> parsed = parseInt(value);
    if (parsed) target = *parsed;
    return parsed.has_value();
  };
}

Setter fishTable(std::map<std::string, std::vector<std::string>>& target) {
  return [&target](const std::string& value) {
    auto parsed = parseFishTable(value);
    if (parsed) target = *parsed;
    return parsed.has_value();
  };
}

const std::map<std::string, Setter>& setters() {
  static const std::map<std::string, Setter> table{
      {"isCreateFish", flag(isCreateFish)},
      {"createFishID", text(createFishID)},
      {"isShowFishList", flag(isShowFishList)},
      {"goSceneName", text(goSceneName)},
      {"forceAreaID", text(forceAreaID)},
      {"forceFishID", fishTable(forceFishID)},
      {"forceKelpra", flag(forceKelpra)},
      {"skipTutorial", flag(skipTutorial)},
      {"isShowDebugInfo", flag(isShowDebugInfo)},
      {"isShowDebugButton", flag(isShowDebugButton)},
      {"isOpenDebugWindow", flag(isOpenDebugWindow)},
      {"testHitFish", flag(testHitFish)},
      {"testHitFishNum", number(testHitFishNum)},
      {"forceUseAudio", flag(forceUseAudio)},
      {"muteMusic", flag(muteMusic)},
      {"lineStrength", number(lineStrength)},
      {"traceFight", flag(traceFight)},
      {"autoplayHoldsReel", flag(autoplayHoldsReel)},
      {"autoplayCastHoldMs", number(autoplayCastHoldMs)},
  };
  return table;
}

}  // namespace

// Repeats the initial values in dev.h: a default changed in one place must be changed in the
// other, or a reset would differ from a fresh start.
void reset() {
  isCreateFish = false;
  createFishID.clear();
  isShowFishList = false;
  goSceneName.clear();
  forceAreaID.clear();
  forceFishID.clear();
  forceKelpra = false;
  skipTutorial = false;
  isShowDebugInfo = false;
  isShowDebugButton = false;
  isOpenDebugWindow = false;
  testHitFish = false;
  testHitFishNum = 130;
  forceUseAudio = true;
  muteMusic = false;
  lineStrength = 0;
  traceFight = false;
  autoplayHoldsReel = false;
  autoplayCastHoldMs = 0;
}

std::vector<std::string> applyOverrides(const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> problems;
  // Each value lands at once, so the later of two valid overrides of one switch wins, and a bad
  // one does not stop those after it.
  for (const auto& [name, value] : overrides) {
    auto setter = setters().find(name);
    if (setter == setters().end()) {
      problems.push_back("--dev " + name + ": no such developer switch");
    } else if (!setter->second(value)) {
      problems.push_back("--dev " + name + "=" + value + ": value not understood");
    }
  }
  return problems;
}

}  // namespace game::dev
