/*
 * Checks the JSON list of downloads for one area, and the copies of those lists that are written
 * to disk. Some tests call materialList directly and compare group sizes, entry order, URLs and
 * the log. Others let writeMaterialLists store its files under a tree, then compare them byte for
 * byte with what MaterialServer::respond returns for the matching query, without opening a socket.
 * Tests that write to or delete from a tree work in a fresh temporary folder, so fixtureTree()
 * stays as the other tests expect it.
 */
#include "material_list.h"

#include <gtest/gtest.h>

#include <fstream>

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
  // TOTAL counts the entries of the three groups together: 14 + 6 + 36.
  EXPECT_EQ(result["TOTAL"], 56);
  EXPECT_TRUE(log.str().empty()) << log.str();
  std::vector<std::string> photos;
  for (const auto& entry : result["AREA"])
    if (entry["NAME"] == "thumb.jpg") photos.push_back(entry["DIR"]);
  // The requested area's own pictures fill entries 0 to 10, its own photo among them; the photos
  // of the other areas follow from entry 11.
  EXPECT_EQ(photos, (std::vector<std::string>{"AR0004", "AR0001", "AR0002", "AR0003"}));
  EXPECT_EQ(result["AREA"][11], (nlohmann::json{{"DIR", "AR0001"},
                                                {"NAME", "thumb.jpg"},
                                                {"URL", kBase + "/dl/area/AR0001/thumb.jpg"}}));

  EXPECT_EQ(result["AREA"][0], (nlohmann::json{{"DIR", "AR0004"},
                                               {"NAME", "background.jpg"},
                                               {"URL", kBase + "/dl/area/AR0004/background.jpg"}}));
  EXPECT_EQ(result["THUMB"][1],
            (nlohmann::json{
                {"DIR", "FS0003"}, {"NAME", "shadow.png"}, {"URL", kBase + "/dl/thumb/FS0003/shadow.png"}}));
  // Pieces are grouped by species, 12 each, so entry 13 is the second piece of the second fish.
  EXPECT_EQ(result["FISH"][13]["URL"], kBase + "/dl/fish/FS0005/00_mouth.png");
  // every listed file is in the tree at the place its URL names
  for (const char* part : {"AREA", "THUMB", "FISH"})
    for (const auto& entry : result[part]) {
      std::string url = entry["URL"];
      // Cutting the base and the 4 characters of "/dl/" leaves a path relative to the tree, such
      // as area/AR0001/thumb.jpg.
      EXPECT_TRUE(std::filesystem::is_regular_file(fixtureTree() / url.substr(kBase.size() + 4))) << url;
    }
}

TEST(MaterialList, UnknownOrMissingAreaIsAnError) {
  std::ostringstream log;
  // The last value holds a known id behind a parent-folder step: an id has to match as a whole.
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
  // 11 pictures of AR0002, photos of 2 of the 3 other areas, 2 thumbnails, and 11 of the 12 pieces
  // of its one fish. Missing files lower the total but leave the list a success.
  EXPECT_EQ(list["RESULT"]["TOTAL"], 11 + 2 + 2 + 11);
  EXPECT_NE(log.str().find("fish/FS0002/07.png"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("area/AR0003/thumb.jpg"), std::string::npos) << log.str();
}

// A file that cannot be opened reads as an empty string, so a list that was never written shows up
// as a mismatch with the server's JSON.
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
  // 10 queries; the count keeps an empty catalog from passing with hardly anything compared.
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
  // The temporary stream closes at the end of this statement and leaves a plain file, which blocks
  // creating the folder whatever rights the test runs with.
  std::ofstream(root / kListsFolder) << "a file where the folder goes";
  std::ostringstream log;
  EXPECT_FALSE(writeMaterialLists(fixtureCatalog(), root, kBase, log));
  EXPECT_NE(log.str().find("lists"), std::string::npos) << log.str();
}

}  // namespace
}  // namespace materials
