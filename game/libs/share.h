#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "game/libs/utils.h"

// The top of every screen: the header bar with its no-network window, the
// date and currency panel and its counters, and the look and feel that every
// pop-up window and button shares.
//
//   view().insert(share::calendarHeader());        // under the scene's windows
//   view().insert(share::header());                // topmost: the place line
//   share::setGold(user::profile.gold, 500);       // after wallet::credit and loadUdb
//   if (!utils::isNetworkOn()) share::showNoNetwork();
namespace game::share {

// The colours that mean the same on every screen.
inline constexpr engine::Color kOrange = engine::Color::rgb(255, 164, 0);     // pressed, and "other"
inline constexpr engine::Color kTitleGold = engine::Color::rgb(255, 192, 0);  // window titles
inline constexpr engine::Color kWarning = engine::Color::rgb(255, 96, 96);    // warnings

// The latest build's elements; each new header or panel replaces them.
inline std::weak_ptr<engine::Group> noNetworkGroup;
inline utils::ShadowLabel noNetworkLine;  // its first line, which says what could not be reached
inline utils::ShadowLabel gold_num;
inline utils::ShadowLabel diamond_num;
inline std::weak_ptr<engine::Text> change_num;

// The header bar. Without a title it shows the current area and its country
// ("Harbour Bay - Japan"); hidden, only its (hidden) no-network window is
// there to be shown. The caller puts the group above everything else.
std::shared_ptr<engine::Group> header(std::optional<std::string> title = std::nullopt, bool hidden = false);

// The month and week squares and the gold and diamond counters.
std::shared_ptr<engine::Group> calendarHeader();

// Shows a new total at once and, with a change, floats the change up from
// the counter in green (a gain) or red (a loss or zero). Only the display
// changes: the caller has stored the total already.
void setGold(std::int64_t total, std::optional<std::int64_t> change = std::nullopt);
void setDiamond(std::int64_t total, std::optional<std::int64_t> change = std::nullopt);

void showNoNetwork();
// The same window, saying that the game's server could not be reached while
// the device itself is online.
void showServerUnreachable();
void closeNoNetwork();

// --- windows and buttons ---

// A black layer over the whole screen with the id "dummy" that swallows every
// touch, so nothing under an open window reacts: from the moment it is shown,
// at alpha 0 too, until its fade out ends. Built hidden.
std::shared_ptr<engine::Rect> newDim(engine::Group& parent, float opacity = 0.5f);
// Fades the dim layer in (to `alpha`) or out in 50 ms; the tween is TranArr[key].
void showDim(const std::shared_ptr<engine::Node>& dim, const std::string& key, float alpha = 1);
void hideDim(const std::shared_ptr<engine::Node>& dim, const std::string& key);

// A window springs open from 0.8 x 0.1 to full size in 150 ms, and shrinks
// back and disappears the same way; the tween is TranArr[key].
void popIn(const std::shared_ptr<engine::Node>& window, const std::string& key);
void popOut(const std::shared_ptr<engine::Node>& window, const std::string& key);

// What a press does to a control's look: the finger lands on it, lifts on it
// (its action follows), or drops it (slides off, or the touch is taken away).
enum class Press { Down, Lifted, Dropped };

using PressLook = std::function<void(const std::shared_ptr<engine::Node>& button, Press press)>;

struct ButtonFeel {
  std::string sound = "click";  // played on release; empty: none
  // The pressed look and its undoing; empty: utils::buttonActive.
  PressLook look{};
  // While this says no, the button swallows its touches and neither shows a
  // press nor acts (a control the tutorial has not opened yet, a screen that
  // has asked to leave). Asked as the finger lands and again as it lifts.
  std::function<bool()> open{};
  // The action runs as the finger lands, with the sound; lifting only undoes
  // the look (the store's tabs switch the list at once).
  bool actsOnPress = false;
};

// The touch listener of every button, row and card: pressed it shows its look
// and takes the touch, sliding off undoes the look and drops the touch, and
// lifting the finger on it plays the sound and runs `action` with the button,
// so one action can serve several buttons by their ids. A touch the system or
// a scrolling list takes away only undoes the look, and a finger that lands
// elsewhere and lifts on the button does nothing.
engine::TouchListener buttonListener(std::function<void(engine::Node& button)> action, ButtonFeel feel = {});

struct CardFeel {
  double growMs = 250;
  float restScale = 1;
  std::string key{};  // TranArr's key for the tween; empty: none
};

// The look of a picture card or list row, which has no tint: `card` grows to
// 1.05 under the finger and goes back to its rest scale in 500 ms, without an
// overshoot when the finger lifts on it.
PressLook cardLook(std::weak_ptr<engine::Node> card, CardFeel feel = {});

}  // namespace game::share
