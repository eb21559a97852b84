#include "material_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/sha256.h"
#include "fixture_tree.h"
#include "http_server.h"

namespace materials {
namespace {

const std::string kBase = "http://127.0.0.1:8765";

TEST(MaterialList, ListsTheAreaAndThePiecesOfEveryFishLivingThere) {
  std::ostringstream log;
  auto list = materialList(fixtureCatalog(), fixtureTree(), kBase, "AR0004", log);
  ASSERT_EQ(list["error"], "SUCCESS");
  const auto& result = list["RESULT"];
  // 11 area pictures and the photos of the 3 other areas; 3 species with 2
  // thumbnails and 12 body pieces each
  EXPECT_EQ(result["AREA"].size(), 14u);
  EXPECT_EQ(result["THUMB"].size(), 6u);
  EXPECT_EQ(result["FISH"].size(), 36u);
  EXPECT_EQ(result["TOTAL"], 56);
  EXPECT_TRUE(log.str().empty()) << log.str();
  std::vector<std::string> photos;
  for (const auto& entry : result["AREA"])
    if (entry["NAME"] == "thumb.jpg") photos.push_back(entry["DIR"]);
  EXPECT_EQ(photos, (std::vector<std::string>{"AR0004", "AR0001", "AR0002", "AR0003"}));
  EXPECT_EQ(result["AREA"][11]["URL"], kBase + "/dl/area/AR0001/thumb.jpg");

  const std::filesystem::path background = fixtureTree() / "area" / "AR0004" / "background.jpg";
  EXPECT_EQ(result["AREA"][0], (nlohmann::json{{"DIR", "AR0004"},
                                               {"NAME", "background.jpg"},
                                               {"URL", kBase + "/dl/area/AR0004/background.jpg"},
                                               {"size", std::filesystem::file_size(background)},
                                               {"sha256", *engine::fileSha256Hex(background)}}));
  EXPECT_EQ(result["THUMB"][1]["URL"], kBase + "/dl/thumb/FS0003/shadow.png");
  EXPECT_EQ(result["FISH"][13]["URL"], kBase + "/dl/fish/FS0005/00_mouth.png");
  // every listed file is in the tree at the place its URL names, with its size and digest
  for (const char* part : {"AREA", "THUMB", "FISH"})
    for (const auto& entry : result[part]) {
      std::string url = entry["URL"];
      const std::filesystem::path file = fixtureTree() / url.substr(kBase.size() + 4);
      ASSERT_TRUE(std::filesystem::is_regular_file(file)) << url;
      EXPECT_EQ(entry["size"], std::filesystem::file_size(file)) << url;
      EXPECT_EQ(entry["sha256"], *engine::fileSha256Hex(file)) << url;
    }
}

TEST(MaterialList, AFileChangedInTheTreeIsListedWithItsNewDigest) {
  auto root = kelpra_test::freshTempFolder("list-changed");
  std::filesystem::copy(fixtureTree(), root, std::filesystem::copy_options::recursive);
  std::ostringstream log;
  const std::filesystem::path sky = root / "area" / "AR0002" / "sky.jpg";
  auto before = materialList(fixtureCatalog(), root, kBase, "AR0002", log)["RESULT"]["AREA"];
  std::ofstream(sky, std::ios::binary | std::ios::trunc) << "drawn again";
  std::filesystem::last_write_time(sky, std::filesystem::last_write_time(sky) + std::chrono::seconds(5));
  auto after = materialList(fixtureCatalog(), root, kBase, "AR0002", log)["RESULT"]["AREA"];
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i]["NAME"] != "sky.jpg") {
      EXPECT_EQ(after[i], before[i]);
      continue;
    }
    EXPECT_EQ(after[i]["size"], 11);
    EXPECT_EQ(after[i]["sha256"], engine::sha256Hex("drawn again"));
  }
}

TEST(MaterialList, UnknownOrMissingAreaIsAnError) {
  std::ostringstream log;
  for (const char* area : {"AR0099", "", "../AR0001"}) {
    auto list = materialList(fixtureCatalog(), fixtureTree(), kBase, area, log);
    EXPECT_NE(list["error"], "SUCCESS") << area;
    EXPECT_FALSE(list.contains("RESULT")) << area;
  }
}

TEST(MaterialList, FileMissingFromTheTreeIsLeftOutAndReported) {
  auto root = kelpra_test::freshTempFolder("list-partial");
  std::filesystem::copy(fixtureTree(), root, std::filesystem::copy_options::recursive);
  std::filesystem::remove(root / "fish" / "FS0002" / "07.png");
  std::filesystem::remove(root / "area" / "AR0003" / "thumb.jpg");
  std::ostringstream log;
  auto list = materialList(fixtureCatalog(), root, kBase, "AR0002", log);
  ASSERT_EQ(list["error"], "SUCCESS");
  EXPECT_EQ(list["RESULT"]["FISH"].size(), 11u);
  EXPECT_EQ(list["RESULT"]["AREA"].size(), 11u + 2);
  EXPECT_EQ(list["RESULT"]["TOTAL"], 11 + 2 + 2 + 11);
  EXPECT_NE(log.str().find("fish/FS0002/07.png"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("area/AR0003/thumb.jpg"), std::string::npos) << log.str();
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MaterialLists, EachFileHoldsTheBytesTheServerAnswers) {
  auto root = kelpra_test::freshTempFolder("lists");
  std::filesystem::copy(fixtureTree(), root, std::filesystem::copy_options::recursive);
  std::ostringstream log;
  ASSERT_TRUE(writeMaterialLists(fixtureCatalog(), root, kBase, log)) << log.str();
  MaterialServer server(fixtureCatalog(), root, kBase, log);

  struct Case {
    std::string query;
    std::string file;
  };
  std::vector<Case> cases = {{"area_id=AR0099&im=.jpg", kUnknownAreaFile}, {"im=.jpg", kUnknownAreaFile}};
  for (const Area& area : fixtureCatalog().areas)
    for (const std::string& suffix : kPictureSuffixes)
      cases.push_back({"area_id=" + area.id + "&im=" + suffix, listFileName(area.id, suffix)});
  EXPECT_EQ(cases.size(), 2 + 4 * 2u);
  for (const Case& c : cases) {
    Response reply = server.respond("GET", "/api/material_list/?" + c.query);
    EXPECT_EQ(readFile(root / kListsFolder / c.file), reply.body) << c.query;
  }
  EXPECT_EQ(readFile(root / kListsFolder / kUnknownAreaFile), R"({"error":"UNKNOWN_AREA"})");
  EXPECT_EQ(nlohmann::json::parse(readFile(root / kListsFolder / "AR0004.jpg.json"))["RESULT"]["TOTAL"], 56);
}

TEST(MaterialLists, UnwritableFolderIsReported) {
  auto root = kelpra_test::freshTempFolder("lists-blocked");
  std::ofstream(root / kListsFolder) << "a file where the folder goes";
  std::ostringstream log;
  EXPECT_FALSE(writeMaterialLists(fixtureCatalog(), root, kBase, log));
  EXPECT_NE(log.str().find("lists"), std::string::npos) << log.str();
}

}  // namespace
}  // namespace materials
