/*
 * Keeps the server's list replies per area and judges from them, or from the shipped list, whether
 * an area can be entered without the server. lastKnownList picks the list, and its text passes
 * through the same reader as a fresh reply. isOnDevice then only looks for the files, while
 * installShipped also copies shipped pictures into the data folder. Lists and pictures are written
 * under a ".part" name and renamed, so a file under its final name is one whose writing was
 * completed.
 */
#include "game/source/indicate/material_cache.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/runtime/runtime.h"
#include "game/libs/globals.h"
#include "game/libs/utils.h"

namespace game::source::indicate {

namespace fs = std::filesystem;

namespace {

// The save's area id names a file here, so only a plain name is taken. A
// device without the folder has no list there, rather than one relative to
// wherever the game was started.
std::optional<fs::path> keptListPath(const MaterialFolders& folders, const std::string& area_id) {
  if (folders.caches.empty() || !isPlainName(area_id)) return std::nullopt;
  return folders.caches / "material_lists" / (area_id + ".json");
}

std::optional<fs::path> shippedListPath(const MaterialFolders& folders, const std::string& area_id) {
  if (folders.resources.empty() || !isPlainName(area_id)) return std::nullopt;
  return folders.resources / "materials" / "lists" / (area_id + ".jpg.json");
}

fs::path shippedFile(const MaterialFolders& folders, const MaterialEntry& entry) {
  return folders.resources / entry.storagePath();
}

std::optional<MaterialList> readListFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return std::nullopt;
  const std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string problem;
  // The same checks as for a reply apply, so a file changed on disk cannot bring in names or
  // addresses the reader would refuse.
  std::optional<MaterialList> list = readMaterialList(body, problem);
  if (!list) utils::log("material list " + file.string() + " cannot be used: " + problem);
  return list;
}

}  // namespace

MaterialFolders deviceFolders() {
  return {utils::dataFilepath(), App->device().cachesFolder(), App->device().resourceFolder()};
}

void keepMaterialList(const MaterialFolders& folders, const std::string& area_id, const std::string& body) {
  std::optional<fs::path> file = keptListPath(folders, area_id);
  if (!file) return;
  // Written beside and renamed, so a start cut short never leaves half a list.
  fs::path partial = *file;
  partial += ".part";
  std::error_code error;
  fs::create_directories(file->parent_path(), error);
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << body;
    // The flush makes a full disk show up here, before the rename, so the list kept earlier stays
    // in place. A folder that could not be made shows up here too, as the stream never opened. The
    // block closes the file before it is renamed.
    if (!out.flush()) {
      utils::log("material list: could not keep " + file->string());
      return;
    }
  }
  fs::rename(partial, *file, error);
  if (error) utils::log("material list: could not keep " + file->string() + ": " + error.message());
}

std::optional<KnownList> lastKnownList(const MaterialFolders& folders, const std::string& area_id) {
  // The shipped list is tried only when there is no kept file for the area.
  if (std::optional<fs::path> kept = keptListPath(folders, area_id); kept && fs::exists(*kept)) {
    std::optional<MaterialList> list = readListFile(*kept);
    if (!list) return std::nullopt;
    return KnownList{std::move(*list), false};
  }
  std::optional<fs::path> shipped = shippedListPath(folders, area_id);
  if (!shipped || !fs::exists(*shipped)) return std::nullopt;
  std::optional<MaterialList> list = readListFile(*shipped);
  if (!list) return std::nullopt;
  return KnownList{std::move(*list), true};
}

bool isOnDevice(const MaterialFolders& folders, const KnownList& known) {
  for (const MaterialEntry& entry : known.list.entries) {
    if (holdsListedFile(folders.data / entry.storagePath(), entry)) continue;
    // A shipped picture counts only under the shipped list, because installShipped copies pictures
    // for that list alone. An empty list counts as being on the device.
    if (!known.shipped || !holdsListedFile(shippedFile(folders, entry), entry)) return false;
  }
  return true;
}

bool installShipped(const MaterialFolders& folders, const KnownList& known) {
  bool complete = true;
  for (const MaterialEntry& entry : known.list.entries) {
    const fs::path target = folders.data / entry.storagePath();
    if (holdsListedFile(target, entry)) continue;
    std::error_code error;
    if (known.shipped) {
      // Copied beside and renamed: a half-copied picture would count as
      // present and never be fetched.
      fs::path partial = target;
      partial += ".part";
      fs::create_directories(target.parent_path(), error);
      // Overwriting is needed because a copy cut short earlier may have left its ".part" file
      // behind.
      fs::copy_file(shippedFile(folders, entry), partial, fs::copy_options::overwrite_existing, error);
      if (!error) fs::rename(partial, target, error);
    }
    // The file itself is checked again, which covers every way the copy can fail. The loop goes on
    // after a missing one, so that the rest are still installed and each gap is logged.
    if (!holdsListedFile(target, entry)) {
      if (known.shipped) utils::log("material " + entry.storagePath().string() + ": no shipped copy to install");
      complete = false;
    }
  }
  return complete;
}

void forgetUndecodable(const MaterialFolders& folders, const std::filesystem::path& file) {
  if (folders.data.empty()) return;
  // Both paths are normalised first, so that ".." inside them is resolved. A file at
  // materials/area/AR0001/sky.jpg becomes area/AR0001/sky.jpg, while one beside the materials
  // folder becomes ../sky.jpg and is left alone.
  const fs::path below =
      file.lexically_normal().lexically_relative((folders.data / "materials").lexically_normal());
  if (below.empty() || *below.begin() == "..") return;
  std::error_code error;
  // The status is that of the entry itself, so a symbolic link does not count as a regular file
  // and stays.
  if (!fs::is_regular_file(fs::symlink_status(file, error))) return;
  if (fs::remove(file, error))
    utils::log("material " + file.string() + " cannot be decoded; removed, so that it is fetched again");
}

bool canGoOffline(const std::string& area_id) {
  const MaterialFolders folders = deviceFolders();
  std::optional<KnownList> known = lastKnownList(folders, area_id);
  // Copies nothing; shipped pictures are put in place later, when the loading screen goes on
  // without the server.
  return known && isOnDevice(folders, *known);
}

}  // namespace game::source::indicate
