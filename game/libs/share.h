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

struct ButtonFeel {
  std::string sound = "click";  // played on release; empty: none
  // The pressed look and its release; empty: utils::buttonActive.
  std::function<void(const std::shared_ptr<engine::Node>& button, bool pressed)> look{};
};

// The touch listener of a button: pressed it turns orange and grows, sliding
// off undoes that and drops the touch, and lifting the finger plays the sound
// and runs `action` with the button, so one action can serve several buttons
// by their ids. A touch the system cancels only undoes the pressed look.
engine::TouchListener buttonListener(std::function<void(engine::Node& button)> action, ButtonFeel feel = {});

}  // namespace game::share
