/*
 * Builds a sliding panel of live fight values and a warp button, and keeps them in step with the
 * play state. Read-outs are found by key: the table lays them out, the map holds their text
 * objects, and update writes the matching state value into one of them. The values are not polled,
 * so the scene has to call update and turnArrow when something changes. Whether the overlay is
 * open lives in a global developer flag, which slide turns into positions.
 */
#include "game/source/play/debug.h"

#include <cstdio>

#include "engine/runtime/runtime.h"
#include "game/libs/dev.h"
#include "game/libs/globals.h"

namespace game::source::play {

namespace {

struct Readout {
  const char* key;
  const char* title;
  engine::Color colour;
};
// Each key must also have a branch in update, or its value stays blank. The first index picks the
// row on the panel, the order within it the column.
constexpr Readout kRows[2][3] = {
    {{"fish_power", "F-power", {1, 1, 0, 1}},
     {"fish_position", "F-position", {0, 1, 0, 1}},
     {"line_margin", "Margin", {0.64f, 0.64f, 1, 1}}},
    {{"line_vitality", "Line vit", {1, 1, 1, 1}},
     {"fish_vitality", "Fish vit", {1, 0.77f, 0.77f, 1}},
     {"line_str_per", "Line str per", {0.77f, 0.77f, 1, 1}}},
};
// A title starts at the column's left edge and its value ends 180 further right, so columns are
// 210 apart: they begin at 15, 225 and 435 from the screen's left.
constexpr float kTitleWidth = 180, kGap = 30, kRowHeight = 30;
constexpr double kSlideMs = 100;

std::string percent(int value) { return std::to_string(value) + " %"; }

}  // namespace

DebugOverlay::DebugOverlay(engine::Group& parent, game::play::PlayState& state, std::function<void()> warp)
    : state_(state), warp_(std::move(warp)) {
  icon_ = engine::newImage({.x = Screen.RIGHT - 50, .y = Screen.TOP + 420, .width = 86, .height = 88, .anchorY = 1,
                            .id = "debug", .parent = &parent},
                           "images/play/debug_icon.png");
  icon_->alpha = 0.1f;
  icon_->isVisible = dev::isShowDebugInfo;
  // Only the start of a touch toggles, so one tap does not open and close the panel again; the
  // other phases are just taken.
  icon_->onTouch = [this](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) toggle();
    return true;
  };
  buildPanel(parent);
  buildButtons(parent);
  // Places both groups at once by the global flag, without a tween. It needs the panel and the
  // buttons, so it comes after both are built.
  slide(0);
}

void DebugOverlay::buildPanel(engine::Group& parent) {
  panel_ = engine::newGroup(&parent);
  panel_->id = "debug_panel";
  panel_->isVisible = dev::isShowDebugInfo;
  const float bottom = Screen.BOTTOM;
  // The board spans from 140 above the screen's bottom edge to 60 below it. Closed, the panel is
  // moved down by 200, which puts the board's top 60 below the edge.
  auto board = engine::newRoundedRect(
      {.x = Screen.CENTER_X, .y = bottom + 60 - 100, .width = Screen.WIDTH, .height = 200, .parent = panel_.get()}, 10);
  board->fill = {0, 0, 0, 0.9f};
  engine::newImage({.x = Screen.RIGHT - 50, .y = bottom - 95, .width = 90, .height = 90, .parent = panel_.get()},
                   "images/play/fish_power.png");
  arrow_ = engine::newImage({.x = Screen.RIGHT - 50, .y = bottom - 95, .width = 12, .height = 60, .parent = panel_.get()},
                            "images/play/fish_arrow.png");
  for (int row = 0; row < 2; ++row) {
    float x = Screen.LEFT + 15;
    const float y = bottom - 125 + kRowHeight * static_cast<float>(row);
    for (const Readout& readout : kRows[row]) {
      auto title = engine::newText({.x = x, .y = y, .anchorX = 0, .parent = panel_.get()},
                                   {.text = readout.title, .font = FontNum, .size = 20});
      title->fill = readout.colour;
      auto value = engine::newText({.x = x + kTitleWidth, .y = y, .anchorX = 1, .parent = panel_.get()},
                                   {.font = FontNum, .size = 20});
      value->fill = readout.colour;
      readouts_[readout.key] = value;
      x += kTitleWidth + kGap;
    }
  }
  // Fills in the starting values; without this the texts would stay empty until the scene's first
  // update of each key.
  for (const auto& [key, text] : readouts_) update(key);
  bannerToggle_ = engine::newText({.x = Screen.CENTER_X, .y = bottom - 40, .id = "no_show_kelpra", .parent = panel_.get()},
                                  {.font = FontNum, .size = 30});
  bannerToggle_->onTouch = [this](const engine::TouchEvent& e) { return onBannerToggle(e); };
  showBannerToggle();
}

void DebugOverlay::buildButtons(engine::Group& parent) {
  buttons_ = engine::newGroup(&parent);
  buttons_->id = "debug_buttons";
  buttons_->isVisible = dev::isShowDebugButton;
  warpButton_ = engine::newImage({.x = Screen.LEFT + 90, .y = Screen.TOP + 610, .width = 150, .height = 60,
                                  .id = "btn_warp", .parent = buttons_.get()},
                                 "images/play/btn_debug_warp.png");
  warpButton_->alpha = 0.8f;
  warpButton_->onTouch = [this](const engine::TouchEvent& e) { return onWarp(e); };
}

// An unknown key is ignored. The slack is kept in centimetres and shown in metres, so 150 reads
// "1.50 m"; the other values are whole percentages.
void DebugOverlay::update(const std::string& key) {
  auto found = readouts_.find(key);
  if (found == readouts_.end()) return;
  std::string text;
  if (key == "fish_power") text = percent(state_.fish_power);
  if (key == "fish_position") text = percent(state_.fish_position);
  if (key == "line_vitality") text = percent(state_.line_vitality);
  if (key == "fish_vitality") text = percent(state_.fish_vitality);
  if (key == "line_str_per") text = percent(state_.line_str_per);
  if (key == "line_margin") {
    char metres[32];
    std::snprintf(metres, sizeof metres, "%.2f m", state_.line_margin / 100.0);
    text = metres;
  }
  found->second->setText(text);
}

// Without a hooked fish the arrow stays where it last pointed.
void DebugOverlay::turnArrow() {
  if (!state_.hookedFish) return;
  TranArr["debugArrow"] =
      App->tweens().to(arrow_, {.time = 50, .rotation = static_cast<float>(state_.hookedFish->degree)});
}

// The flag outlives this object, so an overlay built later opens in the state the last one was
// left in.
void DebugOverlay::toggle() {
  dev::isOpenDebugWindow = !dev::isOpenDebugWindow;
  slide(kSlideMs);
}

// Open means offset 0 for both groups. Closed moves the panel 200 down and the buttons 200 left;
// the warp button's right edge then goes from 165 inside the screen to 35 outside it.
void DebugOverlay::slide(double time) {
  const float panelY = dev::isOpenDebugWindow ? 0 : 200, buttonsX = dev::isOpenDebugWindow ? 0 : -200;
  if (time <= 0) {
    panel_->y = panelY;
    buttons_->x = buttonsX;
    return;
  }
  TranArr["debugPanel"] = App->tweens().to(panel_, {.time = time, .easing = engine::Easing::InOutQuad, .y = panelY});
  TranArr["debugButtons"] =
      App->tweens().to(buttons_, {.time = time, .easing = engine::Easing::InOutQuad, .x = buttonsX});
}

void DebugOverlay::showBannerToggle() {
  bannerToggle_->setText(hideBigBanner_ ? "Hidden Kelpra Text" : "Show Kelpra Text");
  bannerToggle_->fill = hideBigBanner_ ? engine::Color{0.77f, 0.25f, 0.25f, 1} : engine::Color{1, 0.77f, 0, 1};
}

// Takes the focus on press so that the release comes here even if the finger has slid off. The
// flag flips on release, not on press.
bool DebugOverlay::onBannerToggle(const engine::TouchEvent& event) {
  if (event.phase == engine::TouchPhase::Began) {
    App->touch().setFocus(event.target, event.id);
    App->tweens().to(bannerToggle_, {.time = 150, .easing = engine::Easing::OutBack, .xScale = 1.05f, .yScale = 1.05f});
  } else if (event.phase == engine::TouchPhase::Ended) {
    App->touch().setFocus(nullptr, event.id);
    hideBigBanner_ = !hideBigBanner_;
    showBannerToggle();
    App->tweens().to(bannerToggle_, {.time = 500, .xScale = 1, .yScale = 1});
  }
  return true;
}

// Unlike the banner toggle this acts on the press, and only with a fish on the hook. Without one
// the button just swells and shrinks.
bool DebugOverlay::onWarp(const engine::TouchEvent& event) {
  if (event.phase == engine::TouchPhase::Began) {
    App->touch().setFocus(event.target, event.id);
    App->tweens().to(warpButton_, {.time = 50, .xScale = 1.2f, .yScale = 1.2f});
    if (state_.playFlags.isHit) {
      // Set before the callback so that it already sees the line at 1.49 m.
      state_.lineDistance = static_cast<game::play::Centimetres>(kWarpDistanceCm);
      if (warp_) warp_();
    }
  } else if (event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled) {
    App->touch().setFocus(nullptr, event.id);
    App->tweens().to(warpButton_, {.time = 100, .xScale = 1, .yScale = 1});
  }
  return true;
}

}  // namespace game::source::play
