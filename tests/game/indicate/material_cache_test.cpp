/*
 * Checks how the game remembers an area's file list and decides from it whether the pictures are
 * complete, using plain folders without a runtime or network. A list comes either from an earlier
 * download or from the shipped resources, and that origin travels with it: it decides whether
 * shipped pictures may fill the gaps. The tests write lists and pictures into a fresh temp folder,
 * call the functions and then look at their results and at the files left behind.
 */
#include "game/source/indicate/material_cache.h"

#include <gtest/gtest.h>

#include "tests/game/indicate/material_fixture.h"

namespace game::source::indicate {
namespace {

namespace fs = std::filesystem;
using testing::areaListReply;
using testing::readFile;
using testing::writeAreaFiles;
using testing::writeFile;

// caches/material_lists/  the kept lists
// data/materials/          the pictures the scenes read
// resources/materials/     what the game ships: lists/ and the pictures
class MaterialCacheTest : public ::testing::Test {
 protected:
  // Also called by hand within a test to give every case empty folders.
  void SetUp() override {
    fs::path root = kelpra_test::freshTempFolder("material-cache");
    folders = {root / "data", root / "caches", root / "resources"};
  }
  fs::path data() const { return folders.data / "materials"; }
  fs::path shipped() const { return folders.resources / "materials"; }
  // The shipped list and pictures always match in number. The shipped list has .jpg in its name,
  // unlike the kept one, which is plain AR0001.json.
  void ship(size_t count) {
    writeFile(shipped() / "lists" / "AR0001.jpg.json", areaListReply(count));
    writeAreaFiles(shipped(), count);
  }

  MaterialFolders folders;
};

// The two lists differ in length, ten against three, so the count shows which one was read,
// besides the shipped flag.
TEST_F(MaterialCacheTest, TheKeptListComesBackAndStandsBeforeTheShippedOne) {
  EXPECT_FALSE(lastKnownList(folders, "AR0001"));
  ship(10);
  std::optional<KnownList> known = lastKnownList(folders, "AR0001");
  ASSERT_TRUE(known);
  EXPECT_TRUE(known->shipped);
  EXPECT_EQ(known->list.entries.size(), 10u);

  keepMaterialList(folders, "AR0001", areaListReply(3));
  EXPECT_EQ(readFile(folders.caches / "material_lists" / "AR0001.json"), areaListReply(3));
  known = lastKnownList(folders, "AR0001");
  ASSERT_TRUE(known);
  EXPECT_FALSE(known->shipped);
  EXPECT_EQ(known->list.entries.size(), 3u);
  EXPECT_EQ(known->list.entries[2].storagePath(), fs::path("materials/area/AR0001/sky.jpg"));
  // only the starting area ships
  EXPECT_FALSE(lastKnownList(folders, "AR0002"));
}

// The intact shipped list is there on purpose: a damaged kept list must not fall back on it, so no
// list at all is the expected result.
TEST_F(MaterialCacheTest, ADamagedKeptListIsNoListAndStaysAsItIs) {
  ship(10);
  writeFile(folders.caches / "material_lists" / "AR0001.json", "{\"error\": \"SUC");
  EXPECT_FALSE(lastKnownList(folders, "AR0001"));
  EXPECT_EQ(readFile(folders.caches / "material_lists" / "AR0001.json"), "{\"error\": \"SUC");
}

TEST_F(MaterialCacheTest, AnAreaIdThatIsNoPlainNameNamesNoFile) {
  for (const char* area : {"../AR0001", "", "AR/0001"}) {
    keepMaterialList(folders, area, areaListReply(1));
    EXPECT_FALSE(lastKnownList(folders, area)) << area;
  }
  // Searches from the common root, not just the caches folder, so a name like "../AR0001" would be
  // noticed even if its file landed outside material_lists.
  EXPECT_EQ(testing::filesBelow(folders.caches.parent_path()), std::vector<std::string>{});
}

TEST_F(MaterialCacheTest, AListIsOnTheDeviceWhenEveryFileIsThereOrShipsWithTheGame) {
  struct Case {
    const char* what;
    bool shippedList;
    // Counts from the start of the same file order, so 2 means the third file, sky.jpg, is
    // missing. With 1 in data and 2 in resources, the third is in neither.
    size_t inData, inResources;
    bool onDevice;
  };
  // Shipped pictures count only for the shipped list: two files downloaded and all three shipped
  // still leave a kept list incomplete.
  const Case cases[] = {
      {"a kept list, every file downloaded", false, 3, 0, true},
      {"a kept list, one file missing", false, 2, 0, false},
      {"a kept list, the missing file only shipped", false, 2, 3, false},
      {"the shipped list, its files shipped", true, 0, 3, true},
      {"the shipped list, partly downloaded", true, 1, 3, true},
      {"the shipped list, a file nowhere", true, 1, 2, false},
      {"a kept list, a file of another size", false, 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    writeAreaFiles(data(), c.inData);
    writeAreaFiles(shipped(), c.inResources);
    // A sign-in page kept before the lists gave sizes.
    if (std::string(c.what).ends_with("another size"))
      writeFile(data() / "area" / "AR0001" / "sky.jpg", "<html>Sign in first</html>");
    std::string problem;
    KnownList known{*readMaterialList(areaListReply(3), problem), c.shippedList};
    // In the last case all three names exist, but the page written over sky.jpg does not have the
    // listed size, so the file counts as missing.
    EXPECT_EQ(isOnDevice(folders, known), c.onDevice);
  }
}

TEST_F(MaterialCacheTest, InstallingCopiesTheMissingShippedFilesAndKeepsWhatIsThere) {
  ship(3);
  // Downloaded before, at the listed size.
  const std::string downloaded(testing::pictureBytes("background.jpg").size(), 'd');
  writeFile(data() / "area" / "AR0001" / "background.jpg", downloaded);
  std::optional<KnownList> known = lastKnownList(folders, "AR0001");
  ASSERT_TRUE(known);
  EXPECT_TRUE(installShipped(folders, *known));
  EXPECT_EQ(readFile(data() / "area" / "AR0001" / "background.jpg"), downloaded);
  EXPECT_EQ(readFile(data() / "area" / "AR0001" / "sky.jpg"), testing::pictureBytes("sky.jpg"));
  EXPECT_EQ(testing::filesBelow(data()).size(), 3u);

  // a kept list is never made complete from the shipped pictures
  keepMaterialList(folders, "AR0001", areaListReply(4));
  // Read again because the kept list now stands before the shipped one. It names four files, one
  // more than are present, and the refusal must leave the folder at three.
  known = lastKnownList(folders, "AR0001");
  EXPECT_FALSE(installShipped(folders, *known));
  EXPECT_EQ(testing::filesBelow(data()).size(), 3u);
}

// A downloaded picture that does not decode goes, and with it the area's
// standing as complete; nothing outside the downloads is touched.
TEST_F(MaterialCacheTest, AnUndecodableDownloadIsRemovedAndNothingElse) {
  ship(2);
  writeAreaFiles(data(), 2);
  writeFile(folders.data / "kelpra.db", "the save");
  const fs::path shippedSky = shipped() / "area" / "AR0001" / "background.jpg";
  // Despite the variable's name this is background.jpg, the same picture as the shipped one above,
  // so a mix-up of the two folders would show.
  const fs::path sky = data() / "area" / "AR0001" / "background.jpg";
  fs::create_directories(folders.data / "elsewhere");
  fs::create_symlink(folders.data / "kelpra.db", data() / "area" / "AR0001" / "link.png");

  for (const fs::path& file :
       {folders.data / "kelpra.db", shippedSky, data() / "area" / "AR0001" / "link.png",
        data() / ".." / "kelpra.db", data() / "area" / "AR0001"})
    forgetUndecodable(folders, file);
  EXPECT_EQ(readFile(folders.data / "kelpra.db"), "the save");
  EXPECT_TRUE(fs::exists(shippedSky));
  // Asks about the link itself; a plain exists() would follow it to the save and say nothing about
  // the link.
  EXPECT_TRUE(fs::is_symlink(data() / "area" / "AR0001" / "link.png"));
  EXPECT_TRUE(fs::exists(sky));

  forgetUndecodable(folders, sky);
  EXPECT_FALSE(fs::exists(sky));
  // The neighbour in the same folder stays, so one bad picture costs only its own download.
  EXPECT_TRUE(fs::exists(data() / "area" / "AR0001" / "thumb.jpg"));
}

}  // namespace
}  // namespace game::source::indicate
