/*
 * Builds the settings screen and turns touches on its knobs into stored settings. The switches
 * share one description type, so a single pair of methods builds and turns them, while the volume
 * slider has its own path with a live preview. In both paths the new value goes to the database
 * first and config::loadConfig runs after it, so that config::setting, which the screen reads when
 * it is built and when it is left, follows the change. Touch handlers hold references into the
 * scene's own members, which therefore have to stay at their addresses while the nodes live.
 */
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

// The sign of d picks the target and the knob's present side decides whether there is anything to
// do. On a screen 1000 wide, d = 80 sends a right knob left and does nothing to a left one, while
// d = 60 is too short for either.
std::optional<Side> switchSwipe(float d, float screenWidth, Side knob) {
  if (std::abs(d) / screenWidth <= 0.07f) return std::nullopt;
  if (d > 0 && knob == Side::Right) return Side::Left;
  if (d < 0 && knob == Side::Left) return Side::Right;
  return std::nullopt;
}

namespace {

constexpr float kVolumeFirstX = -120;
constexpr float kVolumeStepWidth = 19;

}  // namespace

// Step 0 lies at -120, step 10 at 70, which is the centre of the slide image, and step 20 at 260.
float volumeKnobX(int step) {
  return kVolumeFirstX + kVolumeStepWidth * static_cast<float>(step);
}

float clampVolumeKnob(float x) {
  return std::clamp(x, volumeKnobX(0), volumeKnobX(kVolumeSteps));
}

// Rounds up to the next step: a knob at 0 is past step 6 at -6 but not step 7 at 13, so it gives
// 7. Only the left end itself gives 0, and anything beyond step 19 gives 20.
int volumeStep(float knobX) {
  for (int step = 0; step < kVolumeSteps; ++step)
    if (knobX <= volumeKnobX(step)) return step;
  return kVolumeSteps;
}

namespace {

constexpr engine::Color kBlack = engine::Color::rgb(0, 0, 0);
constexpr engine::Color kLockedGrey = engine::Color::rgb(160, 160, 160);

// Less than the panel image's height of 183, so neighbouring panels overlap by 13.
constexpr float kPanelPitch = 170;
constexpr double kGlideMs = 100;

// A panel's parts, from its centre.
const engine::Placement kPanel{.width = 702, .height = 183};
const engine::Placement kCaption{.y = -55};
const engine::Placement kTrack{.y = 16, .width = 146, .height = 74};
// The x is left at 0 here because both users set it, a switch from its side and the slider from
// its step.
const engine::Placement kKnob{.y = 16, .width = 90, .height = 90};
constexpr float kKnobX = 35;  // right of the centre at the right position, left of it at the left
// The two labels are anchored at their inner edges, so a longer text grows away from the track
// instead of over it.
const engine::Placement kRightLabel{.x = 110, .y = 16, .anchorX = 0};
const engine::Placement kLeftLabel{.x = -110, .y = 16, .anchorX = 1};
const engine::Placement kLockedNotice{.y = 66};
const engine::Placement kSpeaker{.x = -290, .y = 16, .width = 60, .height = 60};
const engine::Placement kStepNumber{.x = -215, .y = 16};
// Shares its place with the step number; showStep makes sure that just one of the two is seen.
const engine::Placement kMuted{.x = -215, .y = 16, .width = 60, .height = 60};
const engine::Placement kSlide{.x = 70, .y = 16, .width = 454, .height = 28};

// Panels from the top: control, music, vibration, language, units.
constexpr int kControlPanel = 0, kMusicPanel = 1;

// The fields are caption, right label, left label, the test for the right side and the store. A
// stored value other than the one tested for puts the knob on the left.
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

float knobX(Side side) {
  return side == Side::Right ? kKnobX : -kKnobX;
}

// A black label of a switch, or the volume's step number.
std::shared_ptr<engine::Text> blackText(const engine::Placement& at, const std::string& text, float size,
                                        float squeeze = 1) {
  // The font is picked when the label is built, so a language change made on this screen does not
  // alter labels already shown.
  const std::string& font = config::setting.lang == "jpn" ? Font : FontNum;
  auto shown = engine::newText(at, {.text = text, .font = font, .size = size});
  shown->xScale = squeeze;
  shown->fill = kBlack;
  return shown;
}

std::string configText(int id) {
  return utils::getLang("config", id);
}

}  // namespace

Config::Config() : GameScene("config") {}

void Config::onCreate(const nlohmann::json&) {
  engine::newImageIn({.x = Screen.CENTER_X, .y = Screen.CENTER_Y, .width = 1080, .height = 1280, .parent = &view()},
                     utils::dataFilepath(), "materials/area/" + user::profile.area_id + "/background.jpg");
  utils::ShadowLabel title;
  utils::trimFont(view(), title, "Configuration", Screen.CENTER_X, Screen.TOP + 130, FontNum, 60, 2);

  // Applies to the control panel alone; the other switches work with or without a gyroscope.
  const bool locked = !App->device().hasGyroscope();
  for (std::size_t i = 0; i < kSwitchPanels.size(); ++i) {
    // The index into switches_ is not the panel's index: the vibration switch is entry 1 but
    // stands on panel 2, since the music panel lies between.
    const auto& [kind, panelIndex] = kSwitchPanels[i];
    // Has to be set before buildSwitch, which reads the control's kind straight away.
    switches_[i].kind = kind;
    buildSwitch(*buildPanel(panelIndex, kind->caption), switches_[i], locked && panelIndex == kControlPanel);
  }
  buildVolume(*buildPanel(kMusicPanel, 10));
  buildBackButton();
  view().insert(share::header(std::string("Configuration")));

  // The home music runs silently at volume 0, so that raising the slider is heard at once.
  if (config::setting.music_vol == 0) sound::playMusic("home", {.time = 1, .force = true});
}

// The group is returned while it is still waiting to slide in. Its parts are placed relative to
// the group, so the caller can go on filling it without regard to where it is.
std::shared_ptr<engine::Group> Config::buildPanel(int index, int caption) {
  auto panel = engine::newGroup(&view());
  panel->x = Screen.CENTER_X;
  panel->y = Screen.TOP + 300 + kPanelPitch * static_cast<float>(index);
  engine::newImage(kPanel.in(panel.get()), "images/config/cf_bg.png");
  utils::ShadowLabel shown;
  utils::trimFont(*panel, shown, configText(caption), kCaption.x, kCaption.y, Font, 30, 2);
  utils::scaleFont(shown, 0.8f, 1);
  // The delays run from 100 to 500 ms in steps of 100 and a slide takes 200, so each panel sets
  // off while the one above it is still moving.
  slideIn(panel, "config_panel_" + std::to_string(index), 100.0 * (index + 1), Screen.RIGHT + 50, 0);
  return panel;
}

// The control must outlive its knob, as the touch handler keeps a reference to it; the entries of
// switches_ do, being part of the scene. The starting side comes from the stored setting.
void Config::buildSwitch(engine::Group& panel, SwitchControl& control, bool locked) {
  const SettingSwitch& kind = *control.kind;
  control.side = kind.atRight(config::setting) ? Side::Right : Side::Left;
  engine::newImage(kTrack.in(&panel), "images/config/cf_bg_switch.png");
  // Told apart by address, as the descriptions are single constants. For the other switches lit
  // stays null, which turnSwitch checks for.
  if (&kind == &kVibrationSwitch) {
    control.lit = engine::newImage(kTrack.in(&panel), "images/config/cf_bg_switch_on.png");
    control.lit->alpha = control.side == Side::Right ? 1 : 0;
  }
  engine::Placement knob = kKnob.in(&panel);
  knob.x = knobX(control.side);
  control.knob = engine::newImage(knob, "images/config/cf_bt_switch.png");
  auto right = blackText(kRightLabel.in(&panel), configText(kind.rightLabel), 35, 0.8f);
  blackText(kLeftLabel.in(&panel), configText(kind.leftLabel), 35, 0.8f);
  if (locked) {
    // Without a gyroscope only touch control can be chosen.
    control.knob->fill = kLockedGrey;
    control.knob->alpha = 0.3f;
    right->alpha = 0.5f;
    blackText(kLockedNotice.in(&panel), configText(140), 20)->alpha = 0.5f;
    // Returning here leaves the knob without a touch handler, so a locked switch cannot change the
    // stored value.
    return;
  }
  control.knob->id = "switch_" + std::to_string(kind.caption);
  control.knob->onTouch = [this, &control](const engine::TouchEvent& event) {
    return onSwitchTouch(control, event);
  };
}

void Config::buildVolume(engine::Group& panel) {
  engine::newImage(kSpeaker.in(&panel), "images/config/cf_ic_volume.png");
  volume_.number = blackText(kStepNumber.in(&panel), "", 40);
  // Replaces the font blackText picked by language, so the number looks the same in both.
  volume_.number->setFont(Font);
  volume_.muted = engine::newImage(kMuted.in(&panel), "images/config/cf_ic_volume_zero.png");
  engine::newImage(kSlide.in(&panel), "images/config/cf_slide.png");
  engine::Placement knob = kKnob.in(&panel);
  knob.x = volumeKnobX(config::setting.music_vol);
  knob.id = "volume_knob";
  volume_.knob = engine::newImage(knob, "images/config/cf_bt_slide.png");
  volume_.knob->onTouch = [this](const engine::TouchEvent& event) { return onVolumeTouch(event); };
  // Fills in the number, which was created empty, and hides either it or the muted icon.
  showStep(config::setting.music_vol);
}

void Config::buildBackButton() {
  auto back = engine::newImage({.x = Screen.RIGHT - 80,
                                .y = Screen.BOTTOM - 80,
                                .width = 250,
                                .height = 250,
                                .id = "btn_back",
                                .parent = &view()},
                               "images/btn/bt_back.png");
  back->onTouch = share::buttonListener([this](engine::Node&) { leave(); });
  slideIn(back, "config_back", 550, 200, 200);
}

// Comes in from (dx, dy) away, fading in, with a small overshoot.
void Config::slideIn(const std::shared_ptr<engine::Node>& node, const std::string& key, double delay, float dx,
                     float dy) {
  // The node must already stand at its final place, because that place is read here as the target
  // before the node is moved away.
  const float x = node->x, y = node->y;
  node->x += dx;
  node->y += dy;
  node->alpha = 0;
  TranArr[key] = App->tweens().to(
      node, {.time = 200, .delay = delay, .easing = engine::Easing::OutBack, .x = x, .y = y, .alpha = 1.0f});
}

// A touch on a knob belongs to it until it ends; the knob does not follow the
// finger but turns by the swipe when the finger lifts.
bool Config::onSwitchTouch(SwitchControl& control, const engine::TouchEvent& event) {
  engine::Touch& touch = App->touch();
  const bool held = touch.focus(event.id) == control.knob.get();
  switch (event.phase) {
    case engine::TouchPhase::Began:
      touch.setFocus(control.knob, event.id);
      // Starting from the touch's own position makes a tap without movement a swipe of 0, which
      // turns nothing.
      control.lastX = event.x;
      break;
    case engine::TouchPhase::Moved:
      if (held) control.lastX = event.x;
      break;
    case engine::TouchPhase::Ended:
      if (!held) break;
      // Released before the gliding check, since breaking out first would leave the touch bound to
      // the knob.
      touch.setFocus(nullptr, event.id);
      if (control.gliding) break;  // one turn per glide
      // Measured to the last move, not to where the finger lifts. A touch from 600 to 450 gives d
      // = 150, a swipe to the left.
      if (std::optional<Side> to = switchSwipe(event.xStart - control.lastX, Screen.WIDTH, control.side))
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
  // Blocks further turns until the glide is over, because side still holds the old value until
  // then and a second swipe would be judged against it.
  control.gliding = true;
  if (control.lit)
    App->tweens().to(control.lit, {.time = kGlideMs, .alpha = to == Side::Right ? 1.0f : 0.0f});
  TranArr["config_switch_" + std::to_string(control.kind->caption)] =
      App->tweens().to(control.knob, {.time = kGlideMs,
                                      .easing = engine::Easing::InOutExpo,
                                      .x = knobX(to),
                                      .onComplete = [&control, to] {
                                        control.gliding = false;
                                        control.side = to;
                                        sound::playSound("click");
                                        // Stored before the reload, which would otherwise bring
                                        // back the old value.
                                        control.kind->store(to);
                                        config::loadConfig();
                                      }});
}

// Moving the knob previews the step in the display and the music; the setting is written once,
// when the touch ends.
bool Config::onVolumeTouch(const engine::TouchEvent& event) {
  engine::Touch& touch = App->touch();
  const bool held = touch.focus(event.id) == volume_.knob.get();
  switch (event.phase) {
    case engine::TouchPhase::Began:
      touch.setFocus(volume_.knob, event.id);
      // Forgets the step of an earlier touch, so that a tap without movement stores nothing.
      volume_.chosen.reset();
      break;
    case engine::TouchPhase::Moved: {
      if (!held) break;
      // Touches come in screen coordinates while the knob's x counts from the panel's centre, so
      // the point is converted before it is clamped to the slide.
      volume_.knob->x = clampVolumeKnob(volume_.knob->parent()->contentToLocal({event.x, event.y}).x);
      const int step = volumeStep(volume_.knob->x);
      showStep(step);
      // Each step is worth 5 %, so step 7 plays at 0.35 and step 20 at full volume.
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
      // During the drag the knob may stand between steps; it now settles on the chosen one, so a
      // knob let go at 0 glides to step 7 at 13.
      TranArr["config_volume"] = App->tweens().to(
          volume_.knob, {.time = kGlideMs, .easing = engine::Easing::InOutQuad, .x = volumeKnobX(*volume_.chosen)});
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
  // Ends the silent playback started in onCreate. With the volume above 0 the music plays on into
  // the home scene.
  if (config::setting.music_vol == 0) sound::stopMusic("home", {.time = 50});
  App->gotoScene("source.home", {.effect = engine::SceneEffect::CrossFade, .time = 300});
}

}  // namespace game::source
