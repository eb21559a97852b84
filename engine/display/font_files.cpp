#include "engine/display/font_files.h"

#include <strings.h>

#include <filesystem>
#include <map>

#include "engine/display/image.h"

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

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

std::map<std::string, std::string, NoCase>& standIns() {
  // Never deleted, so the reference stays valid even while other statics are destroyed at exit.
  static auto* families = new std::map<std::string, std::string, NoCase>;
  return *families;
}

std::function<void()>& japaneseFetch() {
  static auto* fetch = new std::function<void()>;
  return *fetch;
}

}  // namespace

std::string carriedFontFile(const std::string& family, bool japanese) {
  auto standIn = standIns().find(family);
  const std::string& name = standIn == standIns().end() ? family : standIn->second;
  for (const CarriedFont& font : kCarriedFonts) {
    if (strcasecmp(name.c_str(), font.family) != 0) continue;
    if (japanese && !font.japanese) return "";
    // Applies to Latin text in this family too, since the file itself is what is missing.
    if (font.japanese && japaneseFontToCome()) return "";
    return (resourceFolder() / "fonts" / font.file).string();
  }
  return "";
}

void standInFont(const std::string& family, const std::string& carried) {
  standIns()[family] = carried;
}

void fetchJapaneseFontWith(std::function<void()> fetch) {
  japaneseFetch() = std::move(fetch);
}

bool japaneseFontToCome() {
  // Tested first, so without a fetch the disk is not looked at, and askForJapaneseFont never calls
  // an empty function.
  if (!japaneseFetch()) return false;
  for (const CarriedFont& font : kCarriedFonts) {
    if (font.japanese && !std::filesystem::exists(resourceFolder() / "fonts" / font.file)) return true;
  }
  return false;
}

void askForJapaneseFont() {
  if (japaneseFontToCome()) japaneseFetch()();
}

}  // namespace engine
