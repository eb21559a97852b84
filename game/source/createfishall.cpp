/*
 * Lists the species in a scroll view, one row each, with a picture, four lines of text and a
 * five-spoke chart of stats. onCreate loads the table and sizes the scroll area, then calls addRow
 * for each fish; addRow places everything from the row number and leaves the chart to statRadar,
 * which draws the spokes, their labels and the outline. onSpoke supplies the geometry for all
 * three, so they stay aligned.
 */
#include "game/source/createfishall.h"

#include <cmath>
#include <numbers>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/runtime/runtime.h"
#include "game/libs/globals.h"

namespace game::source {

namespace {

// Index n here, in kStatLabels and as a spoke number means the same stat, so both arrays must keep
// one order.
constexpr const char* kStats[] = {"hit_per", "vitality", "max_power", "swim_speed", "responce_speed"};
constexpr const char* kStatLabels[] = {"ヒット", "生命", "最大", "泳力", "反応"};

// Up to six significant digits without trailing zeros: 45 prints as 45, 12.5 as 12.5, an absent
// value as 0.
std::string whole(const data::Row& fish, const char* column) {
  const double v = fish.number(column).value_or(0);
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Spoke 0 points right and the others follow clockwise 72 degrees apart, since y grows downwards:
// spoke 1 at length 100 ends about 31 right of the centre and 95 below it.
engine::Point onSpoke(engine::Point centre, int spoke, float length) {
  const double a = spoke * 72 * std::numbers::pi / 180;
  return {centre.x + static_cast<float>(std::cos(a)) * length, centre.y + static_cast<float>(std::sin(a)) * length};
}

}  // namespace

// A stat of 100 reaches the spoke's tip, 50 half way and an absent one the centre; a value over
// 100 runs past the tip.
std::array<engine::Point, 5> CreateFishAll::radarPoints(const data::Row& fish, engine::Point centre) {
  std::array<engine::Point, 5> points;
  for (int n = 0; n < 5; ++n)
    points[n] = onSpoke(centre, n, kRadarRadius * static_cast<float>(fish.number(kStats[n]).value_or(0)) / 100);
  return points;
}

// A picture 340 high gets 0.5 for a height of 170; a picture of height 0 gets 1 instead of a
// division by zero.
float CreateFishAll::scaleToHeight(engine::Point pictureSize, float height) {
  return pictureSize.y > 0 ? height / pictureSize.y : 1;
}

void CreateFishAll::onCreate(const nlohmann::json&) {
  auto background = engine::newRect(
      {.x = Screen.CENTER_X, .y = Screen.CENTER_Y, .width = Screen.WIDTH, .height = Screen.HEIGHT, .parent = &view()});
  background->setFillColor(64, 64, 64);
  const data::Table fishes = data::loadFishAll();
  auto list = App->newScrollView(&view(), {.left = Screen.LEFT, .top = Screen.TOP, .width = Screen.WIDTH,
                                           .height = Screen.HEIGHT,
                                           .scrollHeight = 30 + kRowHeight * static_cast<float>(fishes.size()) + 30,
                                           .horizontalScrollDisabled = true});
  for (std::size_t i = 0; i < fishes.size(); ++i) addRow(list->content(), fishes[i], static_cast<int>(i) + 1);
}

// Row coordinates are the list's: x from the screen's left edge, y from its top.
void CreateFishAll::addRow(engine::Group& list, const data::Row& fish, int row) {
  const std::string id = fish.text("id");
  const float top = 30 + kRowHeight * static_cast<float>(row - 1);
  // Half way between two rules, which lie 15 above this row's top and 15 above the next row's.
  const float middle = top + kRowHeight / 2 - 15;
  const std::filesystem::path resources = App->device().resourceFolder();
  const std::string folder = "materials/thumb/" + id + "/";
  const float scale = scaleToHeight(engine::imageFileSize(resources / (folder + "thumb.png")), 170);

  auto shadow = engine::newImageIn({.x = Screen.WIDTH / 2 + 10, .y = middle + 10, .parent = &list}, resources,
                                   folder + "shadow.png");
  shadow->xScale = shadow->yScale = scale * 2;
  auto thumb = engine::newImageIn({.x = Screen.WIDTH / 2, .y = middle, .parent = &list}, resources, folder + "thumb.png");
  thumb->xScale = thumb->yScale = scale;

  auto idText = engine::newText({.x = 20, .y = middle, .parent = &list}, {.text = id, .font = FontNum, .size = 30});
  idText->yScale = 0.7f;
  idText->alpha = 0.5f;
  idText->rotation = -90;

  const std::string lines[] = {fish.text("name_jp"), fish.text("name_en"),
                               "全長:" + whole(fish, "length") + "mm(" + whole(fish, "size_s") + "%～)",
                               "重さ:" + whole(fish, "weight") + "g"};
  for (int n = 0; n < 4; ++n)
    engine::newText({.x = 40, .y = top + 8 + 30.0f * n, .anchorX = 0, .anchorY = 0, .parent = &list},
                    {.text = lines[n], .font = Font, .size = 24});

  auto rule = engine::newRect(
      {.x = Screen.WIDTH / 2, .y = top + kRowHeight - 15, .width = Screen.WIDTH - 10, .height = 2, .parent = &list});
  rule->alpha = 0.3f;
  // The chart's centre lies 60 below the row's top, which already includes the list's margin of
  // 30.
  statRadar(list, fish, {Screen.WIDTH - 105, 90 + kRowHeight * static_cast<float>(row - 1)});
}

// Each label stands beside its spoke's tip, away from the chart: rows are
// closer than two radii and a label, so one further out along the spoke
// would meet the next row's, and the rightmost would pass the screen's edge.
// That one stands above its tip instead.
void CreateFishAll::labelSpoke(engine::Group& list, engine::Point centre, int spoke) {
  constexpr float kGap = 6, kAboveTip = 14;
  const engine::Point tip = onSpoke(centre, spoke, kRadarRadius);
  auto label = engine::newText({.x = tip.x, .y = tip.y, .parent = &list},
                               {.text = kStatLabels[spoke], .font = Font, .size = 18});
  // Spoke 0 is the rightmost. Spokes 1 and 4 also lie right of the centre, so their text starts
  // past the tip; 2 and 3 lie left, so theirs ends before it.
  if (spoke == 0) {
    label->y -= kAboveTip;
  } else if (tip.x > centre.x) {
    label->anchorX = 0;
    label->x += kGap;
  } else {
    label->anchorX = 1;
    label->x -= kGap;
  }
}

void CreateFishAll::statRadar(engine::Group& list, const data::Row& fish, engine::Point centre) {
  for (int n = 0; n < 5; ++n) {
    auto spoke = engine::newLine({.parent = &list}, {centre, onSpoke(centre, n, kRadarRadius)});
    spoke->strokeColor = {1, 1, 1, 0.5f};
    spoke->strokeWidth = 6;
    labelSpoke(list, centre, n);
  }
  const auto points = radarPoints(fish, centre);
  std::vector<engine::Point> closed(points.begin(), points.end());
  // The line does not close itself, so repeating the first point draws the fifth side.
  closed.push_back(points[0]);
  auto chart = engine::newLine({.parent = &list}, closed);
  chart->strokeColor = {1, 1, 0, 0.7f};
  chart->strokeWidth = 4;
}

}  // namespace game::source
