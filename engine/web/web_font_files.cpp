/*
 * Maps a family name, in any letter case, to a font file in the page, with an empty string meaning
 * none is available.
 */
#include <strings.h>

#include <filesystem>

#include "engine/display/font_files.h"
#include "engine/web/browser.h"

namespace engine {

namespace {

struct BundledFont {
  const char* family;
  const char* file;
};

// The page brings these three; the Japanese one comes after the first load.
constexpr BundledFont kFonts[] = {
    {"DejaVu Sans", "/fonts/DejaVuSans.ttf"},
    {"Comfortaa", "/fonts/Comfortaa-Regular.ttf"},
    {"IPAGothic", web::kJapaneseFontFile},
};

}  // namespace

std::string installedFontFile(const std::string& family, char32_t needs) {
  for (const BundledFont& font : kFonts) {
    if (strcasecmp(family.c_str(), font.family) != 0) continue;
    bool japanese = font.file == std::string_view(web::kJapaneseFontFile);
    // When a particular character is needed, only the Japanese font is offered.
    if (needs != 0 && !japanese) return "";
    if (japanese && !std::filesystem::exists(font.file)) {
      // Starts the download and answers at once; a later call finds the file after it has arrived.
      web::fetchJapaneseFont();
      return "";
    }
    return font.file;
  }
  return "";
}

}  // namespace engine
