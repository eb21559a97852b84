#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "catalog.h"

// The reply to the game's material list request for one area:
//   {"error": "SUCCESS", "RESULT": {"TOTAL": n, "AREA": [...], "THUMB": [...], "FISH": [...]}}
// with entries {"DIR": area or fish id, "NAME": file name, "URL": where to fetch it}.
// AREA holds the area's own pictures, then every other area's thumb.jpg (the
// world map's photo of each destination).
// A file the tree lacks is left out of the list (and named on log), so the
// game never waits for a picture that cannot come.
namespace materials {

inline constexpr const char* kSuccess = "SUCCESS";
inline constexpr const char* kUnknownArea = "UNKNOWN_AREA";

// baseUrl is the server's public address without a trailing slash; files are
// under baseUrl + "/dl/".
nlohmann::json materialList(const Catalog& catalog, const std::filesystem::path& root,
                            const std::string& baseUrl, const std::string& areaId, std::ostream& log);

// The list replies as static files, so that any web server can answer the
// list request from the tree with no program of ours running:
//   lists/<area id><picture suffix>.json   one per area and suffix, "AR0001.jpg.json"
//   lists/unknown_area.json                for every other area id
// Each file holds the bytes the material server answers with the same baseUrl.
inline const std::vector<std::string> kPictureSuffixes = {".jpg", ".png"};
inline constexpr const char* kListsFolder = "lists";
inline constexpr const char* kUnknownAreaFile = "unknown_area.json";
std::string listFileName(const std::string& areaId, const std::string& suffix);

// Writes the list files of every area below root from the pictures the tree
// holds. False when one could not be written (named on log).
bool writeMaterialLists(const Catalog& catalog, const std::filesystem::path& root, const std::string& baseUrl,
                        std::ostream& log);

}  // namespace materials
