#pragma once

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/geometry.h"
#include "engine/display/node.h"
#include "engine/widget/scroll_view.h"
#include "game/libs/db.h"
#include "game/source/game_scene.h"

// "source.library": the record book of every species caught, by class.
//
//   view
//   ├── background, title, divider
//   ├── five class tabs
//   ├── list layer: the scrolling rows of one class, or its "nothing yet" text
//   ├── back button
//   ├── veil (white, catches every touch while a detail is open)
//   ├── detail window of one species
//   └── header
namespace game::source {

namespace library {

struct SpeciesClass {
  std::string_view code;   // "xs" to "xl"
  std::string_view tab;    // the tab's picture
  std::string_view badge;  // the class badge
  std::string_view sizeText;
};
// In tab order, smallest first.
const std::array<SpeciesClass, 5>& speciesClasses();
// The class of a code; nullptr for an unknown one.
const SpeciesClass* speciesClass(std::string_view code);

// The count on a row's bubble is narrowed as it gets longer.
float countSqueeze(int num);

// The fight time and its unit: over 999 seconds shows 999 with the "or more" unit.
struct FightTime {
  std::string value;
  std::string unit;
};
FightTime fightTime(double fin_sec);

// The scale that fits a picture into width x height without enlarging it;
// none for a picture that is missing or has no size.
std::optional<float> fitScale(engine::Point pictureSize, float width, float height);

// The species' name in the player's language, empty for a species the master data lacks.
std::string speciesName(std::string_view fish_id);
// "Tokyo Bay/Japan" in the player's language, with the country's id for its flag.
struct FirstPlace {
  std::string names;
  std::string country_id;
};
FirstPlace firstPlace(std::string_view area_id);

// Replaces every "#m" and "#w" (and "#y", "#d") of a text.
std::string fillDate(std::string text, int y, int m, int d);
std::string fillGameDate(std::string text, int month, int week);

}  // namespace library

class Library : public GameScene {
 public:
  Library();

  // The tab chosen last ("xs" on entry).
  const std::string& currentClass() const { return currentClass_; }
  void buildLibraryList(const std::string& code);
  void openLibraryDetail(const std::string& fish_id);

 private:
  void onCreate(const nlohmann::json& params) override;
  void buildTabs();
  void buildBackButton();
  void buildRow(engine::ScrollView& list, const db::Library& record, float y);
  void closeLibraryDetail();
  void leave();

  std::string currentClass_ = "xs";
  std::vector<std::pair<std::string, std::shared_ptr<engine::Node>>> tabs_;
  std::shared_ptr<engine::Group> listLayer_;
  std::shared_ptr<engine::Node> veil_;
  std::shared_ptr<engine::Group> detailLayer_;
};

}  // namespace game::source
