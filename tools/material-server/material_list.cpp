/*
 * Builds the list reply for an area from the catalog and the files present in the tree, and saves
 * the same replies as static files. materialList() gathers entries through addEntries(), which
 * looks for each file on disk. writeMaterialLists() dumps its result once per area and stores it
 * under each picture suffix through writeFile(), so live and static replies come from one builder.
 * The pictures have to be in the tree first, as a list names only what is found at that moment.
 */
#include "material_list.h"

#include <fstream>

#include "material_tree.h"

namespace materials {
namespace {

nlohmann::json unknownArea() {
  return {{"error", kUnknownArea}};
}

// Folder "area", dir "AR0001" and name "thumb.jpg" give the URL baseUrl +
// "/dl/area/AR0001/thumb.jpg", whose part after /dl/ is again the file's path below root.
void addEntries(nlohmann::json& list, const std::filesystem::path& root, const std::string& baseUrl,
                const std::string& folder, const std::string& dir, const std::vector<std::string>& names,
                std::ostream& log) {
  for (const std::string& name : names) {
    std::string relative = folder + "/" + dir + "/" + name;
    if (!std::filesystem::is_regular_file(root / relative)) {
      log << "materials: " << (root / relative).string() << " is missing; left out of the list\n";
      continue;
    }
    list.push_back({{"DIR", dir}, {"NAME", name}, {"URL", baseUrl + "/dl/" + relative}});
  }
}

// Written beside and then renamed, so a server never hands out half a list.
bool writeFile(const std::filesystem::path& file, const std::string& bytes, std::ostream& log) {
  // The partial file sits in the same folder because a rename replaces its target in one step only
  // within one file system.
  std::filesystem::path partial = file;
  partial += ".part";
  std::error_code error;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing brings out errors such as a full disk while the old list is still in place; the
    // block's end then closes the stream before the rename.
    if (!out.flush()) {
      log << "materials: could not write " << partial.string() << "\n";
      return false;
    }
  }
  std::filesystem::rename(partial, file, error);
  if (error) log << "materials: could not write " << file.string() << ": " << error.message() << "\n";
  return !error;
}

}  // namespace

std::string listFileName(const std::string& areaId, const std::string& suffix) {
  return areaId + suffix + ".json";
}

bool writeMaterialLists(const Catalog& catalog, const std::filesystem::path& root, const std::string& baseUrl,
                        std::ostream& log) {
  const std::filesystem::path folder = root / kListsFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    log << "materials: could not make " << folder.string() << ": " << error.message() << "\n";
    return false;
  }
  bool written = writeFile(folder / kUnknownAreaFile, unknownArea().dump(), log);
  for (const Area& area : catalog.areas) {
    // The suffix changes nothing in the list; each has its file so the
    // web server maps a request to a file without a rule of its own.
    const std::string list = materialList(catalog, root, baseUrl, area.id, log).dump();
    // writeFile() stands left of the &&, so after one failure the remaining lists are still
    // written while the result stays false.
    for (const std::string& suffix : kPictureSuffixes)
      written = writeFile(folder / listFileName(area.id, suffix), list, log) && written;
  }
  return written;
}

nlohmann::json materialList(const Catalog& catalog, const std::filesystem::path& root,
                            const std::string& baseUrl, const std::string& areaId, std::ostream& log) {
  if (!catalog.findArea(areaId)) return unknownArea();
  // Made as arrays so that an empty group is written as [] and not null.
  nlohmann::json area = nlohmann::json::array(), thumb = nlohmann::json::array(),
                 fish = nlohmann::json::array();
  addEntries(area, root, baseUrl, "area", areaId, areaFileNames(), log);
  // The world map shows every destination's photo, visited or not.
  for (const Area& other : catalog.areas)
    if (other.id != areaId) addEntries(area, root, baseUrl, "area", other.id, {kAreaThumbName}, log);
  // An area with no species entry still answers SUCCESS, with THUMB and FISH empty.
  auto species = catalog.speciesByArea.find(areaId);
  if (species != catalog.speciesByArea.end())
    for (const std::string& fishId : species->second) {
      addEntries(thumb, root, baseUrl, "thumb", fishId, thumbFileNames(), log);
      addEntries(fish, root, baseUrl, "fish", fishId, fishFileNames(), log);
    }
  // Counts the entries kept, so a file left out as missing lowers TOTAL as well.
  size_t total = area.size() + thumb.size() + fish.size();
  return {{"error", kSuccess},
          {"RESULT", {{"TOTAL", total}, {"AREA", area}, {"THUMB", thumb}, {"FISH", fish}}}};
}

}  // namespace materials
