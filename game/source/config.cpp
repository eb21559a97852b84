#include "game/source/config.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/runtime.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"

namespace game::source {

std::optional<Side> switchSwipe(float d, float screenWidth, Side knob) {
  if (std::abs(d) / screenWidth <= 0.07f) return std::nullopt;
  if (d > 0 && knob == Side::Right) return Side::Left;
  if (d < 0 && knob == Side::Left) return Side::Right;
  return std::nullopt;
}

namespace {

constexpr float kVolumeFirstX = -120;  // from CENTER_X
constexpr float kVolumeStepWidth = 19;

}  // namespace

float volumeKnobX(int step, float centerX) {
  return centerX + kVolumeFirstX + kVolumeStepWidth * static_cast<float>(step);
}

float clampVolumeKnob(float x, float centerX) {
  return std::clamp(x, volumeKnobX(0, centerX), volumeKnobX(kVolumeSteps, centerX));
}

int volumeStep(float knobX, float centerX) {
  for (int step = 0; step < kVolumeSteps; ++step)
    if (knobX <= volumeKnobX(step, centerX)) return step;
  return kVolumeSteps;
}

namespace {

constexpr engine::Color kBlack = engine::Color::rgb(0, 0, 0);
constexpr engine::Color kLockedGrey = engine::Color::rgb(160, 160, 160);

constexpr float kPanelPitch = 170;
constexpr float kKnobOffset = 35;  // a switch knob's distance from CENTER_X
constexpr float kLabelOffset = 110;
constexpr double kGlideMs = 100;

// Panels from the top: control, music, vibration, language, units.
constexpr int kControlPanel = 0, kMusicPanel = 1;

constexpr SettingSwitch kControlSwitch{
    110, 120, 130, [](const config::Setting& s) { return s.usegyro == 1; },
    [](Side side) { db::setSettingGyro(side == Side::Right ? 1 : 0); }};
constexpr SettingSwitch kVibrationSwitch{
    20, 30, 40, [](const config::Setting& s) { return s.vibration == 1; },
    [](Side side) { db::setSettingVibration(side == Side::Right ? 1 : 0); }};
constexpr SettingSwitch kLanguageSwitch{
    50, 60, 70, [](const config::Setting& s) { return s.lang == "jpn"; },
    [](Side side) { db::setSettingLang(side == Side::Right ? "jpn" : "eng"); }};
constexpr SettingSwitch kUnitsSwitch{
    80, 90, 100, [](const config::Setting& s) { return s.unitname == "cm_kg"; },
    [](Side side) { db::setSettingUnitname(side == Side::Right ? "cm_kg" : "in_lb"); }};

// The switches with the panel each stands on.
constexpr std::array<std::pair<const SettingSwitch*, int>, 4> kSwitchPanels{
    {{&kControlSwitch, 0}, {&kVibrationSwitch, 2}, {&kLanguageSwitch, 3}, {&kUnitsSwitch, 4}}};

float centerX() {
  return static_cast<float>(Screen.CENTER_X);
}

float knobX(Side side) {
  return centerX() + (side == Side::Right ? kKnobOffset : -kKnobOffset);
}

std::shared_ptr<engine::Image> placeImage(engine::Group& group, const std::string& file, float width,
                                          float height, float x, float y) {
  auto image = engine::newImage(&group, file, width, height);
  image->x = x;
  image->y = y;
  return image;
}

// A black label of a switch or the volume's step number; `anchorX` 0 starts it at x.
std::shared_ptr<engine::Text> blackText(engine::Group& group, const std::string& text, float x, float y,
                                        float size, float anchorX = 0.5f, float squeeze = 1) {
  const std::string& font = config::setting.lang == "jpn" ? Font : FontNum;
  auto shown = engine::newText(&group, {.text = text, .font = font, .size = size});
  shown->x = x;
  shown->y = y;
  shown->anchorX = anchorX;
  shown->xScale = squeeze;
  shown->fill = kBlack;
  return shown;
}

std::string configText(int id) {
  return utils::getLang("config", id);
}

}  // namespace

void Config::create(const nlohmann::json&) {
  Page = "config";
  previous_ = App->scenes().current();
  const float cx = centerX(), top = static_cast<float>(Screen.TOP);

  auto background = engine::newImageIn(&view(), utils::dataFilepath(),
                                       "materials/area/" + user::profile.area_id + "/background.jpg", 1080, 1280);
  background->x = cx;
  background->y = static_cast<float>(Screen.CENTER_Y);
  utils::ShadowLabel title;
  utils::trimFont(view(), title, "Configuration", cx, top + 130, FontNum, 60, 2);

  const bool locked = !App->device().hasGyroscope();
  for (std::size_t i = 0; i < kSwitchPanels.size(); ++i) {
    const auto& [spec, panelIndex] = kSwitchPanels[i];
    switches_[i].spec = spec;
    auto panel = buildPanel(panelIndex, spec->caption);
    buildSwitch(*panel, top + 300 + kPanelPitch * panelIndex + 16, switches_[i],
                locked && panelIndex == kControlPanel);
  }
  auto music = buildPanel(kMusicPanel, 10);
  buildVolume(*music, top + 300 + kPanelPitch * kMusicPanel + 16);
  buildBackButton();
  view().insert(share::header(std::string("Configuration")));

  // The home music runs silently at volume 0, so that raising the slider is heard at once.
  if (config::setting.music_vol == 0) sound::playMusic("home", {.time = 1, .force = true});
}

void Config::didShow(const nlohmann::json&) {
  if (!previous_.empty() && previous_ != "source.config") App->removeScene(previous_);
}

void Config::willHide() {
  utils::transitionCancelArray();
  utils::timerCancelArray();
}

// A panel group at rest has x 0, so its children stand at screen places.
std::shared_ptr<engine::Group> Config::buildPanel(int index, int caption) {
  const float y = static_cast<float>(Screen.TOP) + 300 + kPanelPitch * static_cast<float>(index);
  auto panel = engine::newGroup(&view());
  placeImage(*panel, "images/config/cf_bg.png", 702, 183, centerX(), y);
  utils::ShadowLabel shown;
  utils::trimFont(*panel, shown, configText(caption), centerX(), y - 55, Font, 30, 2);
  utils::scaleFont(shown, 0.8f, 1);
  slideIn(panel, 100.0 * (index + 1), static_cast<float>(Screen.RIGHT) + 50, 0);
  return panel;
}

void Config::buildSwitch(engine::Group& panel, float y, SwitchControl& control, bool locked) {
  const SettingSwitch& spec = *control.spec;
  control.side = spec.atRight(config::setting) ? Side::Right : Side::Left;
  placeImage(panel, "images/config/cf_bg_switch.png", 146, 74, centerX(), y);
  if (&spec == &kVibrationSwitch) {
    control.lit = placeImage(panel, "images/config/cf_bg_switch_on.png", 146, 74, centerX(), y);
    control.lit->alpha = control.side == Side::Right ? 1 : 0;
  }
  control.knob = placeImage(panel, "images/config/cf_bt_switch.png", 90, 90, knobX(control.side), y);
  auto right = blackText(panel, configText(spec.rightLabel), centerX() + kLabelOffset, y, 35, 0, 0.8f);
  blackText(panel, configText(spec.leftLabel), centerX() - kLabelOffset, y, 35, 1, 0.8f);
  if (locked) {
    // Without a gyroscope only touch control can be chosen.
    control.knob->fill = kLockedGrey;
    control.knob->alpha = 0.3f;
    right->alpha = 0.5f;
    blackText(panel, configText(140), centerX(), y + 54, 20)->alpha = 0.5f;
    return;
  }
  control.knob->id = "switch_" + std::to_string(spec.caption);
  control.knob->onTouch = [this, &control](const engine::TouchEvent& event) {
    return onSwitchTouch(control, event);
  };
}

void Config::buildVolume(engine::Group& panel, float y) {
  const float cx = centerX();
  placeImage(panel, "images/config/cf_ic_volume.png", 60, 60, cx - 290, y);
  volume_.number = blackText(panel, "", cx - 215, y, 40);
  volume_.number->setFont(Font);
  volume_.muted = placeImage(panel, "images/config/cf_ic_volume_zero.png", 60, 60, cx - 215, y);
  placeImage(panel, "images/config/cf_slide.png", 454, 28, cx + 70, y);
  volume_.knob =
      placeImage(panel, "images/config/cf_bt_slide.png", 90, 90, volumeKnobX(config::setting.music_vol, cx), y);
  volume_.knob->id = "volume_knob";
  volume_.knob->onTouch = [this](const engine::TouchEvent& event) { return onVolumeTouch(event); };
  showStep(config::setting.music_vol);
}

void Config::buildBackButton() {
  const float x = static_cast<float>(Screen.RIGHT) - 80, y = static_cast<float>(Screen.BOTTOM) - 80;
  auto back = placeImage(view(), "images/btn/bt_back.png", 250, 250, x, y);
  back->id = "btn_back";
  back->onTouch = share::buttonListener([this](engine::Node&) { leave(); });
  slideIn(back, 550, 200, 200);
}

// Comes in from (dx, dy) away, fading in, with a small overshoot.
void Config::slideIn(const std::shared_ptr<engine::Node>& node, double delay, float dx, float dy) {
  const float x = node->x, y = node->y;
  node->x += dx;
  node->y += dy;
  node->alpha = 0;
  TranArr["config_in_" + std::to_string(node->serial())] = App->tweens().to(
      node, {.time = 200, .delay = delay, .easing = engine::Easing::OutBack, .x = x, .y = y, .alpha = 1.0f});
}

// A touch on a knob belongs to it until it ends; the knob does not follow the
// finger but turns by the swipe when the finger lifts.
bool Config::onSwitchTouch(SwitchControl& control, const engine::TouchEvent& event) {
  if (leaving_) return true;
  engine::Touch& touch = App->touch();
  const bool held = touch.focus(event.id) == control.knob.get();
  switch (event.phase) {
    case engine::TouchPhase::Began:
      touch.setFocus(control.knob, event.id);
      control.lastX = event.x;
      break;
    case engine::TouchPhase::Moved:
      if (held) control.lastX = event.x;
      break;
    case engine::TouchPhase::Ended:
      if (!held) break;
      touch.setFocus(nullptr, event.id);
      if (control.gliding) break;  // one turn per glide
      if (std::optional<Side> to =
              switchSwipe(event.xStart - control.lastX, static_cast<float>(Screen.WIDTH), control.side))
        turnSwitch(control, *to);
      break;
    case engine::TouchPhase::Cancelled:  // the system took the touch: no turn
      if (held) touch.setFocus(nullptr, event.id);
      break;
  }
  return true;
}

// The value stored is the one of the side the knob went to, not a toggle.
void Config::turnSwitch(SwitchControl& control, Side to) {
  control.gliding = true;
  if (control.lit)
    App->tweens().to(control.lit, {.time = kGlideMs, .alpha = to == Side::Right ? 1.0f : 0.0f});
  TranArr["config_switch_" + std::to_string(control.spec->caption)] =
      App->tweens().to(control.knob, {.time = kGlideMs,
                                      .easing = engine::Easing::InOutExpo,
                                      .x = knobX(to),
                                      .onComplete = [&control, to] {
                                        control.gliding = false;
                                        control.side = to;
                                        sound::playSound("click");
                                        control.spec->store(to);
                                        config::loadConfig();
                                      }});
}

bool Config::onVolumeTouch(const engine::TouchEvent& event) {
  if (leaving_) return true;
  engine::Touch& touch = App->touch();
  const bool held = touch.focus(event.id) == volume_.knob.get();
  switch (event.phase) {
    case engine::TouchPhase::Began:
      touch.setFocus(volume_.knob, event.id);
      volume_.chosen.reset();
      break;
    case engine::TouchPhase::Moved: {
      if (!held) break;
      const float x = volume_.knob->parent()->contentToLocal({event.x, event.y}).x;
      volume_.knob->x = clampVolumeKnob(x, centerX());
      const int step = volumeStep(volume_.knob->x, centerX());
      showStep(step);
      sound::setMusicVolume("home", static_cast<float>(step) * 5 / 100);
      volume_.chosen = step;
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:  // a held slider keeps where it was let go
      if (!held) break;
      touch.setFocus(nullptr, event.id);
      if (!volume_.chosen) break;
      db::setSettingMusicVolume(*volume_.chosen);
      config::loadConfig();
      TranArr["config_volume"] =
          App->tweens().to(volume_.knob, {.time = kGlideMs,
                                          .easing = engine::Easing::InOutQuad,
                                          .x = volumeKnobX(*volume_.chosen, centerX())});
      break;
  }
  return true;
}

void Config::showStep(int step) {
  volume_.number->setText(std::to_string(step));
  volume_.number->isVisible = step > 0;
  volume_.muted->isVisible = step == 0;
}

void Config::leave() {
  if (leaving_) return;
  leaving_ = true;
  if (config::setting.music_vol == 0) sound::stopMusic("home", {.time = 50});
  App->gotoScene("source.home", {.effect = engine::SceneEffect::CrossFade, .time = 300});
}

}  // namespace game::source
