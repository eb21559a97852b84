/*
 * Draws the materials tree and copies it for the game. The name functions say which files a folder
 * should hold, and the lists are built from them. writeResourcesCopy takes what is already under
 * root, so the pictures, and the lists when an area is given, must be written first.
 */
#include "material_tree.h"

#include "area_art.h"
#include "fish_art.h"
#include "material_list.h"

namespace materials {

std::vector<std::string> areaFileNames() {
  std::vector<std::string> names;
  for (const AreaPicture& picture : areaPictures()) names.push_back(picture.name);
  return names;
}

std::vector<std::string> thumbFileNames() {
  return {"thumb.png", "shadow.png"};
}

std::vector<std::string> fishFileNames() {
  std::vector<std::string> names{"00_head.png", "00_mouth.png"};
  // Single digits get a leading zero: 9 gives 09.png, 10 gives 10.png.
  for (int i = 1; i <= 10; ++i) names.push_back((i < 10 ? "0" : "") + std::to_string(i) + ".png");
  return names;
}

bool writeMaterialTree(const Catalog& catalog, const std::filesystem::path& root, std::ostream& log) {
  // A failure is noted but the loops go on, so one run names every area and species that failed.
  bool written = true;
  for (const Area& area : catalog.areas)
    if (!writeAreaPictures(area, root / "area" / area.id)) {
      log << "materials: could not write every picture of area " << area.id << " below " << root.string()
          << "\n";
      written = false;
    }
  for (const Species& fish : catalog.species)
    if (!writeFishPictures(fish, root / "fish" / fish.id, root / "thumb" / fish.id)) {
      log << "materials: could not write every picture of fish " << fish.id << " below " << root.string()
          << "\n";
      written = false;
    }
  return written;
}

bool writeResourcesCopy(const std::filesystem::path& root, const std::filesystem::path& copy,
                        const std::string& shippedListArea, std::ostream& log) {
  namespace fs = std::filesystem;
  constexpr auto replace = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  // One error code runs through the steps. A filesystem call that succeeds clears it, so each copy
  // checks it first; otherwise a later success would hide an earlier failure.
  std::error_code error;
  fs::create_directories(copy, error);
  if (!error)
    for (const auto& entry : fs::directory_iterator(root, error))
      if (!error && entry.path().filename() != kListsFolder) fs::copy(entry.path(), copy / entry.path().filename(), replace, error);
  if (!error && !shippedListArea.empty()) {
    fs::create_directories(copy / kListsFolder, error);
    for (const std::string& suffix : kPictureSuffixes) {
      // A list missing from root is an error here and fails the whole copy.
      const fs::path list = fs::path(kListsFolder) / listFileName(shippedListArea, suffix);
      if (!error) fs::copy_file(root / list, copy / list, fs::copy_options::overwrite_existing, error);
    }
  }
  if (!error && fs::is_directory(root / "thumb"))
    for (const auto& entry : fs::directory_iterator(root / "thumb", error)) {
      // For fish F1, thumb/F1/thumb.png also goes to fish/F1/thumb.png. copy_file makes no
      // folders, so fish/F1 must have come over in the first loop.
      fs::path fishDir = copy / "fish" / entry.path().filename();
      for (const std::string& name : thumbFileNames())
        if (!error)
          fs::copy_file(entry.path() / name, fishDir / name, fs::copy_options::overwrite_existing, error);
    }
  if (error)
    log << "materials: could not copy " << root.string() << " to " << copy.string() << ": " << error.message()
        << "\n";
  return !error;
}

}  // namespace materials
