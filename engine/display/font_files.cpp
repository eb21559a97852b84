/*
 * Looks a family name up in a fixed table of fonts and turns it into a path in the resource
 * folder, giving "" for a font that cannot serve the text or, in a browser, has not arrived yet.
 */
#include "engine/display/font_files.h"

#include <strings.h>

#include <filesystem>

#include "engine/display/image.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/browser.h"
#endif

namespace engine {
namespace {

struct CarriedFont {
  const char* family;
  const char* file;
  bool japanese;  // has the Japanese characters
};

constexpr CarriedFont kCarriedFonts[] = {
    {"DejaVu Sans", "DejaVuSans.ttf", false},
    {"Comfortaa", "Comfortaa-Regular.ttf", false},
    {"IPAGothic", "ipag.ttf", true},
};

}  // namespace

std::string carriedFontFile(const std::string& family, bool japanese) {
  for (const CarriedFont& font : kCarriedFonts) {
    // Case is ignored: "dejavu sans" finds DejaVuSans.ttf.
    if (strcasecmp(family.c_str(), font.family) != 0) continue;
    if (japanese && !font.japanese) return "";
    const std::filesystem::path file = resourceFolder() / "fonts" / font.file;
#ifdef __EMSCRIPTEN__
    if (font.japanese && !std::filesystem::exists(file)) {
      web::fetchJapaneseFont();
      return "";
    }
#endif
    // Outside the browser branch the path is given without looking whether the file exists.
    return file.string();
  }
  return "";
}

}  // namespace engine
