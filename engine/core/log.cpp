/*
 * Builds the whole escaped line first, then hands it to stderr in one call.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <string>

#include "engine/core/outside_text.h"

namespace engine {

void log(std::string_view message) {
  const std::string line = "kelpra: " + escapeControls(message) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace engine
