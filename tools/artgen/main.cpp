// artgen: draws every picture of the game into the resource folder.
//   artgen --data DIR --out DIR           the pictures and their @2x twins
//   artgen --data DIR --contact-sheet PNG  one sheet of them all, for review
//   artgen --data DIR --icons DIR          the desktop icon, as a hicolor folder
#include <cstdio>
#include <string>

#include "catalog.h"
#include "contact_sheet.h"
#include "icons.h"
#include "master_data.h"
#include "output.h"
#include "paint.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: artgen --data DIR (--out DIR | --contact-sheet FILE.png | --icons DIR)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir = "data", outDir, sheetFile, iconDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--data")
      dataDir = argv[i + 1];
    else if (option == "--out")
      outDir = argv[i + 1];
    else if (option == "--contact-sheet")
      sheetFile = argv[i + 1];
    else if (option == "--icons")
      iconDir = argv[i + 1];
    else
      return usage();
  }
  if (argc % 2 == 0 || (outDir.empty() && sheetFile.empty() && iconDir.empty())) return usage();
  if (!iconDir.empty()) {
    auto failures = artgen::writeAppIcons(iconDir);
    for (const auto& failure : failures) std::fprintf(stderr, "artgen: %s\n", failure.c_str());
    if (!failures.empty()) return 1;
    if (outDir.empty() && sheetFile.empty()) return 0;
  }

  std::vector<std::string> problems;
  for (const auto& font : artgen::missingFonts())
    problems.push_back("the font " + font +
                       " is not installed (scripts/setup installs it); its labels fall back");
  auto pictures = artgen::catalog(artgen::readMasterData(dataDir, problems), problems);
  for (const auto& problem : problems) std::fprintf(stderr, "artgen: %s\n", problem.c_str());

  if (!outDir.empty()) {
    auto failures = artgen::writePictures(pictures, outDir);
    for (const auto& failure : failures) std::fprintf(stderr, "artgen: %s\n", failure.c_str());
    if (!failures.empty()) return 1;
    std::printf("artgen: %zu pictures drawn into %s\n", pictures.size(), outDir.c_str());
  }
  if (!sheetFile.empty()) {
    cairo_surface_t* sheet = artgen::contactSheet(pictures);
    std::string failure;
    bool written = artgen::writeSurface(sheet, sheetFile, failure);
    cairo_surface_destroy(sheet);
    if (!written) {
      std::fprintf(stderr, "artgen: %s\n", failure.c_str());
      return 1;
    }
    std::printf("artgen: contact sheet of %zu pictures in %s\n", pictures.size(), sheetFile.c_str());
  }
  return 0;
}
