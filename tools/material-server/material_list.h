#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "catalog.h"

// The reply to the game's material list request for one area:
//   {"error": "SUCCESS", "RESULT": {"TOTAL": n, "AREA": [...], "THUMB": [...], "FISH": [...]}}
// with entries {"DIR": area or fish id, "NAME": file name, "URL": where to fetch it}.
// A file the tree lacks is left out of the list (and named on log), so the
// game never waits for a picture that cannot come.
namespace materials {

inline constexpr const char* kSuccess = "SUCCESS";
inline constexpr const char* kUnknownArea = "UNKNOWN_AREA";

// baseUrl is the server's public address without a trailing slash; files are
// under baseUrl + "/dl/".
nlohmann::json materialList(const Catalog& catalog, const std::filesystem::path& root,
                            const std::string& baseUrl, const std::string& areaId, std::ostream& log);

}  // namespace materials
