#pragma once

#include <string_view>

// The one log of the engine and the game: a line on stderr (the browser's
// console in the browser build) for each message, "kelpra: " and the message
// with its control characters escaped, so that a name or a reply from outside
// cannot forge or break a line.
//
//   engine::log("picture not found or unreadable: " + path.string());
//   // kelpra: picture not found or unreadable: images/btn/btn_yes.png
namespace engine {

void log(std::string_view message);

}  // namespace engine
