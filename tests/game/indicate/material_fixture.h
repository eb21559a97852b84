#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/sha256.h"
#include "tests/support/temp_folder.h"

namespace game::testing {

namespace fs = std::filesystem;

// The master data the material server reads: area AR0001 and no fish.
inline const fs::path kMaterialData = fs::path(KELPRA_TEST_DIR) / "indicate" / "fixture" / "data";

// Ten of the area's pictures (sea_trans.png is left out), so the server
// lists exactly these ten.
inline const std::vector<std::string> kAreaFiles = {
    "background.jpg", "thumb.jpg", "sky.jpg",   "sky_cloudy.jpg", "sea_bg.jpg",
    "sea01.png",      "sea02.png", "sea03.png", "sea04.png",      "sea05.png"};

inline std::string pictureBytes(const std::string& name) {
  return "picture of " + name + std::string(1, '\0') + "!";
}

inline void writeFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// materials/area/<area>/<name> below `folder`, as the server's tree holds it
// and as the device keeps it.
inline void writeAreaFiles(const fs::path& folder, size_t count, const std::string& area = "AR0001") {
  for (size_t i = 0; i < count; ++i)
    writeFile(folder / "area" / area / kAreaFiles[i], pictureBytes(kAreaFiles[i]));
}

// The server's list reply naming the first `count` of the area's pictures,
// with the size and digest of the bytes writeAreaFiles gives them.
inline std::string areaListReply(size_t count, const std::string& area = "AR0001",
                                 const std::string& base = "http://127.0.0.1:1") {
  nlohmann::json entries = nlohmann::json::array();
  for (size_t i = 0; i < count; ++i)
    entries.push_back({{"DIR", area},
                       {"NAME", kAreaFiles[i]},
                       {"URL", base + "/dl/area/" + area + "/" + kAreaFiles[i]},
                       {"size", pictureBytes(kAreaFiles[i]).size()},
                       {"sha256", engine::sha256Hex(pictureBytes(kAreaFiles[i]))}});
  return nlohmann::json{{"error", "SUCCESS"},
                        {"RESULT", {{"TOTAL", count}, {"AREA", entries}, {"THUMB", nlohmann::json::array()},
                                    {"FISH", nlohmann::json::array()}}}}
      .dump();
}


// Every file below `folder`, relative to it, sorted.
inline std::vector<std::string> filesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace game::testing
