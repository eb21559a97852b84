#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Text that comes from outside the program (a server's reply, a script): read
// with bounds, and shown in the log only as a short, escaped excerpt.
namespace engine {

// Deep enough for any record the game reads; far below what would exhaust the
// stack of the code that walks, prints or frees a parsed value.
inline constexpr int kMaxJsonDepth = 32;

// The JSON value of the text, or a discarded value when the text is not JSON
// or nests arrays and objects deeper than maxDepth.
nlohmann::json parseBoundedJson(std::string_view text, int maxDepth = kMaxJsonDepth);

// The text with every control character written as an escape ("\n", "\x1b"),
// so an outside text cannot forge or break a line of the log.
std::string escapeControls(std::string_view text);

// The first `limit` bytes of the text, escaped, with "..." when cut.
std::string excerpt(std::string_view text, std::size_t limit = 200);

}  // namespace engine
