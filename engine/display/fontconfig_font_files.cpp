#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <map>

#include "engine/display/font_files.h"

namespace engine {
namespace {

// The file of an installed family that has the character `needs` (0: any),
// or "" when fontconfig has no such family (it would otherwise answer with
// its nearest match).
std::string askFontconfig(const std::string& family, char32_t needs) {
  static bool ready = FcInit();
  if (!ready || family.empty()) return "";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match) {
    FcChar8* found = nullptr;
    bool sameFamily = false;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &found) == FcResultMatch; ++i) {
      if (strcasecmp(reinterpret_cast<const char*>(found), family.c_str()) == 0) sameFamily = true;
    }
    FcCharSet* glyphs = nullptr;
    if (needs && (FcPatternGetCharSet(match, FC_CHARSET, 0, &glyphs) != FcResultMatch ||
                  !FcCharSetHasChar(glyphs, needs))) {
      sameFamily = false;
    }
    FcChar8* path = nullptr;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

std::string installedFontFile(const std::string& family, char32_t needs) {
  // Japanese text asks with its first Japanese character: one answer serves all.
  static std::map<std::pair<std::string, bool>, std::string> found;
  auto key = std::make_pair(family, needs != 0);
  auto known = found.find(key);
  if (known != found.end()) return known->second;
  return found[key] = askFontconfig(family, needs);
}

}  // namespace engine
