/*
 * Checks where the desktop build puts pictures of the screen and how it names them. picturesFolder
 * chooses from a profile, the environment and the text of the desktop's user-dirs file;
 * readUserDirs fetches that text, and screenPictureFile gives a file name in a folder.
 * Environments are passed in as maps, so the tester's own folders play no part.
 */
#include "engine/runtime/desktop_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

using kelpra_test::environment;

// userDirs is the text of the file, not its path; folder is the expected answer.
struct PicturesCase {
  const char* profile;
  std::map<std::string, std::string> env;
  const char* userDirs;
  const char* folder;
};

class PicturesFolder : public ::testing::TestWithParam<PicturesCase> {};

TEST_P(PicturesFolder, IsTheDesktopsPicturesFolderOrTheProfiles) {
  const PicturesCase& c = GetParam();
  EXPECT_EQ(picturesFolder(c.profile, environment(c.env), c.userDirs), c.folder);
}

// The profile wins even when HOME is set. With neither, the answer is empty rather than a relative
// path.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturesFolder,
    ::testing::Values(
        PicturesCase{"/tmp/p", {{"HOME", "/home/a"}}, "", "/tmp/p/pictures/Kelpra"},
        PicturesCase{"", {{"HOME", "/home/a"}}, "", "/home/a/Pictures/Kelpra"},
        PicturesCase{"", {{"HOME", "/home/a"}}, "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "/home/a/Bilder/Kelpra"},
        PicturesCase{"", {{"HOME", "/home/a"}}, "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots/Kelpra"},
        // "$HOME/" is how the desktop says the folder is switched off.
        PicturesCase{"", {{"HOME", "/home/a"}}, "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/a/Pictures/Kelpra"},
        PicturesCase{"", {{"HOME", "/home/a"}}, "XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n", "/home/a/Pictures/Kelpra"},
        PicturesCase{"", {}, "", ""}));

// The text comes back as it stands, with $HOME not yet replaced. A folder that does not exist
// gives empty text, not an error.
TEST(ReadUserDirs, ReadsTheDesktopsFileWhereTheConfigFolderIs) {
  auto config = kelpra_test::freshTempFolder("user-dirs");
  std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
  EXPECT_EQ(readUserDirs(environment({{"XDG_CONFIG_HOME", config.string()}})), "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  EXPECT_EQ(readUserDirs(environment({{"XDG_CONFIG_HOME", (config / "none").string()}})), "");
}

TEST(ScreenPictureFile, IsNamedByTheTimeAndNeverReplacesAnEarlierOne) {
  auto folder = kelpra_test::freshTempFolder("pictures");
  // The name is made from local time, so the zone is fixed to get the same name on any machine.
  setenv("TZ", "UTC", 1);
  tzset();
  std::time_t when = 1799058612;  // 2027-01-04 10:30:12 UTC
  auto first = screenPictureFile(folder, when);
  EXPECT_EQ(first, folder / "kelpra-2027-01-04-103012.png");
  // The first call only chose a name. Creating the file is what makes the second call, for the
  // same second, add -2.
  std::ofstream(first) << "png";
  EXPECT_EQ(screenPictureFile(folder, when), folder / "kelpra-2027-01-04-103012-2.png");
}

}  // namespace
}  // namespace engine
