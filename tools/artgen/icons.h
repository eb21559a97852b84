#pragma once

#include <string>
#include <vector>

#include "output.h"

namespace artgen {

// The game's desktop icon at every size of the hicolor theme, one picture
// each at "NxN/apps/kelpra.png".
std::vector<Picture> appIcons();

// Writes the icons below `outDir` (a hicolor folder). Returns what could not
// be written; empty when all went well.
std::vector<std::string> writeAppIcons(const std::string& outDir);

}  // namespace artgen
