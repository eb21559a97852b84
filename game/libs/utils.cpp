/*
 * Formats measurements and translations for display, and drives the button looks, shadowed labels
 * and exit dialog that scenes share. trimFont builds a label and the other font functions work on
 * what it built, locking the weak references on each call, so they do nothing for texts whose
 * group is gone. Running timers and tweens are registered by key in TimerArr and TranArr, and the
 * two array functions stop and forget them together.
 */
#include "game/libs/utils.h"

#include <cstdio>

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/globals.h"

namespace game::utils {

namespace {

bool isMetric() {
  return config::setting.unitname == "cm_kg";
}

// Trailing zeros are kept, so 2 with two decimals reads "2.00". snprintf cuts the text at 63
// characters rather than overrun the buffer.
std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Shifts two decimals up, rounds and shifts back: 3.14159 becomes 314.159, then 314, then 3.14.
double hundredths(double value) {
  return round(value * 100) / 100;
}

}  // namespace

std::string calcLength(double mm) {
  if (isMetric()) {
    // Exactly 1000 mm still counts as centimetres. Above that, dividing by 10 before rounding and
    // by 100 after leaves two decimals: 1234 mm gives 123.4, 123 and then 1.23 m.
    if (mm > 1000) return numberText(round(mm / 10) / 100) + " m";
    return numberText(mm / 10) + " cm";
  }
  // The switch to feet is decided on the unrounded inches. 254 mm is 10 inches and stays in
  // inches; 610 mm is about 24.02 inches and reads as 2 feet.
  double inches = mm / 10 * 0.3937008;
  if (inches >= 12) return number_format(hundredths(inches * 0.0833333)) + " ft";
  return number_format(hundredths(inches)) + " in";
}

std::string calcWeight(double g) {
  if (isMetric()) {
    if (g > 1000) return numberText(round(g / 10) / 100) + " kg";
    return numberText(g) + " g";
  }
  // Ounces only decide which unit is used; the pounds are worked out from the grams again. 500 g
  // is about 17.64 ounces, which passes 16, and 500 * 0.0022045 rounds to 1.1 pounds.
  double ounces = g * 0.0352734;
  if (ounces >= 16) return number_format(hundredths(g * 0.0022045)) + " lb";
  return number_format(hundredths(ounces)) + " oz";
}

std::string calcDistance(double m) {
  // Metres or yards, with no unit added to the text: 100 m reads "100.00" or "109.36".
  return fixed(isMetric() ? m : m * 1.09361, 2);
}

std::string calcTempereture(double c) {
  // One decimal is kept in both units, so 20 degrees reads "20.0" or "68.0".
  return fixed(isMetric() ? c : c * 1.8 + 32, 1);
}

std::string getLang(std::string_view page, double id) {
  auto texts = data::Langs.find(page);
  if (texts == data::Langs.end()) return "";
  auto text = texts->second.find(id);
  if (text == texts->second.end()) return "";
  // Any language setting other than "jpn" takes the English text.
  return config::setting.lang == "jpn" ? text->second.lang_jp : text->second.lang_en;
}

bool checkTutorialProcess(int id) {
  return NowTutorialID == id && !isTutorialOpen;
}

bool isNetworkOn() {
  return App->device().isNetworkOn();
}

namespace {

constexpr engine::Color kPressedOrange = engine::Color::rgb(255, 164, 0);
constexpr engine::Color kPressedBlue = engine::Color::rgb(64, 164, 255);

// The fill changes at once while the scale eases, over 150 ms for a press and 500 ms for a
// release. Both colour variants store their tween under the same key, so emptying TranArr also
// stops a button in mid-animation.
void pressLook(const std::shared_ptr<engine::Node>& button, bool pressed, engine::Color pressedTint,
               std::optional<engine::Color> colour) {
  button->fill = pressed ? pressedTint : colour.value_or(engine::Color{});
  float scale = pressed ? 1.05f : 1.0f;
  TranArr["btn_anm"] = App->tweens().to(
      button,
      {.time = pressed ? 150.0 : 500.0, .easing = engine::Easing::OutBack, .xScale = scale, .yScale = scale});
}

}  // namespace

void buttonActive(const std::shared_ptr<engine::Node>& button, bool pressed,
                  std::optional<engine::Color> colour) {
  pressLook(button, pressed, kPressedOrange, colour);
}

void buttonActiveBlue(const std::shared_ptr<engine::Node>& button, bool pressed,
                      std::optional<engine::Color> colour) {
  pressLook(button, pressed, kPressedBlue, colour);
}

std::shared_ptr<engine::RoundedRect> createWindow(float width, float height, float x, float y) {
  auto frame = std::make_shared<engine::RoundedRect>(width, height, 30);
  frame->fill = {0, 0, 0, 0.7f};
  frame->strokeColor = {1, 1, 1, 0.7f};
  frame->strokeWidth = 2;
  // Leaving out both coordinates keeps the frame at its own default position, which suits a frame
  // inside a group that is itself centred on the screen.
  if (x > 0) frame->x = x;
  if (y > 0) frame->y = y;
  return frame;
}

namespace {

// The six texts of a label, shadows first, leaving out those already gone.
std::vector<std::shared_ptr<engine::Text>> partsOf(const ShadowLabel& label) {
  // The returned pointers are strong, so the texts stay alive while a caller loops over them, even
  // if the loop removes them from their group.
  std::vector<std::shared_ptr<engine::Text>> parts;
  for (const auto& shadow : label.shadows) {
    if (auto text = shadow.lock()) parts.push_back(text);
  }
  if (auto text = label.main.lock()) parts.push_back(text);
  return parts;
}

// A name that is neither "center" nor "right" falls back to left.
engine::TextAlign alignByName(std::string_view align) {
  if (align == "center") return engine::TextAlign::Center;
  if (align == "right") return engine::TextAlign::Right;
  return engine::TextAlign::Left;
}

}  // namespace

void trimFont(engine::Group& group, ShadowLabel& label, const std::string& text, float x, float y,
              const std::string& font, float size, float d, std::string_view align) {
  engine::TextOptions options{.text = text,
                              .font = config::setting.lang == "jpn" ? font : FontNum,
                              .size = size,
                              .align = alignByName(align)};
  // Four diagonal copies and one further down-right: a thick shadow.
  const engine::Point offsets[] = {{d, d}, {d, -d}, {-d, d}, {-d, -d}, {2 * d, 2 * d}};
  // There must be one offset for each shadow in the label, in the same order as in pointFont,
  // which recomputes these places. Earlier texts of a reused label stay in their group unless
  // removeFont ran first.
  for (std::size_t i = 0; i < label.shadows.size(); ++i) {
    auto shadow = engine::newText({.x = x + offsets[i].x, .y = y + offsets[i].y, .parent = &group}, options);
    shadow->fill = engine::Color::rgb(0, 0, 0, 128);
    label.shadows[i] = shadow;
  }
  label.main = engine::newText({.x = x, .y = y, .parent = &group}, options);
}

void changeFont(ShadowLabel& label, const std::string& text) {
  for (const auto& part : partsOf(label)) part->setText(text);
}

void colorFont(ShadowLabel& label, float red, float green, float blue) {
  // The fill's own alpha is carried over, so a new colour does not undo a translucent one.
  if (auto main = label.main.lock()) main->fill = {red, green, blue, main->fill.a};
}

void anchorFont(ShadowLabel& label, float ax, float ay) {
  for (const auto& part : partsOf(label)) {
    part->anchorX = ax;
    part->anchorY = ay;
  }
}

void scaleFont(ShadowLabel& label, float sx, float sy) {
  for (const auto& part : partsOf(label)) {
    part->xScale = sx;
    part->yScale = sy;
  }
}

// The test uses the width as scaled, the new scale the width before scaling. A text 300 wide at
// scale 0.8 shows 240; for a maximum of 150 it gets 150 / 300 = 0.5. Call it after scaleFont,
// which would overwrite the result. The check for a width of 0 also guards the division.
void fitFont(ShadowLabel& label, float maximum) {
  auto shadow = label.shadows[0].lock();
  if (!shadow || shadow->width <= 0 || widthFont(label) <= maximum) return;
  for (const auto& part : partsOf(label)) part->xScale = maximum / shadow->width;
}

void visibleFont(ShadowLabel& label, bool visible) {
  for (const auto& part : partsOf(label)) part->isVisible = visible;
}

void alphaFont(ShadowLabel& label, float mainAlpha, float shadowAlpha) {
  for (const auto& shadow : label.shadows) {
    if (auto text = shadow.lock()) text->alpha = shadowAlpha;
  }
  if (auto main = label.main.lock()) main->alpha = mainAlpha;
}

void pointFont(ShadowLabel& label, float x, float y) {
  auto main = label.main.lock();
  auto first = label.shadows[0].lock();
  if (!main) return;
  // The spacing given to trimFont is not stored, so it is read back from the first shadow, which
  // sits at main plus d. With the main text at 100 and that shadow at 102, d is 2 and the last
  // shadow goes 4 away.
  float d = first ? first->x - main->x : 0;
  const engine::Point offsets[] = {{d, d}, {d, -d}, {-d, d}, {-d, -d}, {2 * d, 2 * d}};
  for (std::size_t i = 0; i < label.shadows.size(); ++i) {
    if (auto shadow = label.shadows[i].lock()) {
      shadow->x = x + offsets[i].x;
      shadow->y = y + offsets[i].y;
    }
  }
  main->x = x;
  main->y = y;
}

void removeFont(ShadowLabel& label) {
  for (const auto& part : partsOf(label)) part->removeSelf();
  // An emptied label can go straight back to trimFont; until then the other font functions find
  // nothing to change.
  label = {};
}

float widthFont(const ShadowLabel& label) {
  auto shadow = label.shadows[0].lock();
  return shadow ? shadow->width * shadow->xScale : 0;
}

float xFont(const ShadowLabel& label) {
  auto main = label.main.lock();
  return main ? main->x : 0;
}

float yFont(const ShadowLabel& label) {
  auto main = label.main.lock();
  return main ? main->y : 0;
}

engine::TimerHandle timerCancel(engine::TimerHandle handle) {
  if (handle) App->timers().cancel(handle);
  return {};
}

engine::TweenHandle transitionCancel(engine::TweenHandle handle) {
  if (handle) App->tweens().cancel(handle);
  return {};
}

void timerCancelArray() {
  // Cancel before clearing: once the map is empty, no handle is left here to stop a running timer.
  for (const auto& [key, handle] : TimerArr) timerCancel(handle);
  TimerArr.clear();
}

void transitionCancelArray() {
  for (const auto& [key, handle] : TranArr) transitionCancel(handle);
  TranArr.clear();
}

std::filesystem::path dataFilepath() {
  const engine::device::Device& device = App->device();
  return DeviceType.isAndroid || DeviceType.isWin ? device.documentsFolder() : device.cachesFolder();
}

namespace {

// The dialog outlives the scenes, so its fade is kept apart from TranArr:
// a scene's exit must not strand it half-way.
engine::TweenHandle exitFade{};

void fadeExitGroup(const std::shared_ptr<engine::Group>& dialog, float alpha, std::function<void()> onComplete) {
  // Opening and closing cancel each other, or the close's end would hide a
  // dialog that the open has since carried to alpha 1.
  exitFade = transitionCancel(exitFade);
  exitFade = App->tweens().to(dialog, {.time = 50, .alpha = alpha, .onComplete = std::move(onComplete)});
}

}  // namespace

void showGameExit() {
  auto dialog = exitGroup.lock();
  // A dialog at full alpha needs nothing, but one caught during its closing fade is carried back
  // up to 1.
  if (!dialog || dialog->alpha >= 1) return;
  // A finished close leaves the dialog invisible, so it must be shown again before the fade can be
  // seen.
  dialog->isVisible = true;
  fadeExitGroup(dialog, 1.0f, {});
}

void closeGameExit() {
  auto dialog = exitGroup.lock();
  if (!dialog) return;
  // The callback holds the dialog weakly, so it does not itself keep the dialog alive until the
  // fade ends.
  std::weak_ptr<engine::Group> closing = dialog;
  fadeExitGroup(dialog, 0.0f, [closing] {
    if (auto group = closing.lock()) {
      group->alpha = 0;
      group->isVisible = false;
    }
  });
}

void endGame() {
  App->quit(0);
}

}  // namespace game::utils
