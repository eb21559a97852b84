#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/motion/timer.h"
#include "engine/motion/tween.h"
#include "game/libs/format.h"

// Small operations that every scene uses. utils keeps no state: it reads the
// player's settings (config::setting) at each call, so a change of units or
// language shows on the next call.
namespace game::utils {

// Length in millimetres, weight in grams, distance in metres, temperature in
// degrees Celsius, as display texts in the player's units.
std::string calcLength(double mm);
std::string calcWeight(double g);
std::string calcDistance(double m);
std::string calcTempereture(double c);

// The text of page and number in the player's language, empty when missing.
std::string getLang(std::string_view page, double id);

// A taught control may act when its tutorial step is current and the step's
// window is closed.
bool checkTutorialProcess(int id);

// Whether the device reports a network connection.
bool isNetworkOn();

// The pressed look of a button: orange (or blue) and scale 1.05; released, the
// given tint (white when none) and scale 1. The tween is TranArr["btn_anm"].
void buttonActive(const std::shared_ptr<engine::Node>& button, bool pressed,
                  std::optional<engine::Color> colour = std::nullopt);
void buttonActiveBlue(const std::shared_ptr<engine::Node>& button, bool pressed,
                      std::optional<engine::Color> colour = std::nullopt);

// The standard window frame, centred at x and y when they are above 0. The
// caller inserts it into a group.
std::shared_ptr<engine::RoundedRect> createWindow(float width, float height, float x = 0, float y = 0);

// A text drawn as five black shadow copies under one white main text; nearly
// every text on screen is one. The label refers to its six texts weakly: the
// group they were inserted into owns them.
struct ShadowLabel {
  std::array<std::weak_ptr<engine::Text>, 5> shadows;
  std::weak_ptr<engine::Text> main;
};

// Builds the six texts into `label` and inserts them into the group, shadows
// first. With the language not Japanese the number font replaces `font`.
void trimFont(engine::Group& group, ShadowLabel& label, const std::string& text, float x, float y,
              const std::string& font, float size, float d, std::string_view align = "left");
void changeFont(ShadowLabel& label, const std::string& text);
void colorFont(ShadowLabel& label, float red, float green, float blue);  // main only, 0 to 1
void anchorFont(ShadowLabel& label, float ax, float ay);
void scaleFont(ShadowLabel& label, float sx, float sy);
// Narrows the label to `maximum` wide when it is wider.
void fitFont(ShadowLabel& label, float maximum);
void visibleFont(ShadowLabel& label, bool visible);
void alphaFont(ShadowLabel& label, float mainAlpha, float shadowAlpha);
void pointFont(ShadowLabel& label, float x, float y);
void removeFont(ShadowLabel& label);
float widthFont(const ShadowLabel& label);
float xFont(const ShadowLabel& label);
float yFont(const ShadowLabel& label);

// Cancel a timer or tween if there is one; the result (0) clears the caller's entry.
engine::TimerHandle timerCancel(engine::TimerHandle handle);
engine::TweenHandle transitionCancel(engine::TweenHandle handle);
// Cancel everything registered in TimerArr / TranArr and empty it.
void timerCancelArray();
void transitionCancelArray();

// The folder of downloaded files: the documents folder on Android and Windows,
// the caches folder elsewhere.
std::filesystem::path dataFilepath();

// The exit dialog (exitGroup): fade in, fade out, and quit.
void showGameExit();
void closeGameExit();
void endGame();

}  // namespace game::utils
