#pragma once

#include <string>

namespace engine {

// The file of a font family the game carries (in `fonts/` of the resource
// folder), or "" when it carries no such family or, for `japanese` text, the
// family has no Japanese in it. In a browser the Japanese font arrives after
// the first load: until then it counts as not carried, and asking fetches it.
std::string carriedFontFile(const std::string& family, bool japanese);

}  // namespace engine
