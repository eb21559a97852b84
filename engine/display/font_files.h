#pragma once

#include <string>

namespace engine {

// The file of an installed font family that has the character `needs` (0:
// any), or "" when there is no such family: on a computer through fontconfig,
// in a browser among the fonts the page brings.
std::string installedFontFile(const std::string& family, char32_t needs);

}  // namespace engine
