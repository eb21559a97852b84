/*
 * Bounds JSON by refusing containers while the parse runs, and makes log excerpts by cutting the
 * text before escaping it.
 */
#include "engine/core/outside_text.h"

#include <cstdio>

namespace engine {

nlohmann::json parseBoundedJson(std::string_view text, int maxDepth) {
  bool tooDeep = false;
  // The parser keeps its own stack, so a deep text costs no recursion here;
  // what is refused is kept from ever being built.
  auto guard = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    // Depth counts the containers already open: with maxDepth 2, [[1]] passes, while the third
    // bracket of [[[1]]] arrives at depth 2 and is refused.
    if ((event == nlohmann::json::parse_event_t::object_start ||
         event == nlohmann::json::parse_event_t::array_start) &&
        depth >= maxDepth)
      tooDeep = true;
    return !tooDeep;
  };
  nlohmann::json value = nlohmann::json::parse(text, guard, false);
  // A refusal is no syntax error, so the parse may still return a partial value.
  if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
  return value;
}

std::string escapeControls(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    // Unsigned, since a UTF-8 byte such as 0xc3 in a signed char is negative and would pass for
    // one below 0x20.
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string excerpt(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return escapeControls(text);
  return escapeControls(text.substr(0, limit)) + "...";
}

}  // namespace engine
