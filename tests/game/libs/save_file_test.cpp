/*
 * Exercises the export and import of a save as whole files on disk, first through save_file
 * directly and then through the program's command line. The tests build a played save, export it
 * to the caches folder, and import that file or a spoilt variant of it. Success is judged by
 * opening the result as a save, refusal by comparing the bytes of the existing save before and
 * after. The save is closed before files are copied or compared, so playSomething() has to come
 * first.
 */
#include "game/libs/save_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "game/game.h"
#include "game/libs/globals.h"
#include "tests/game/libs/save_fixture.h"

namespace game {
namespace {

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Opens its own connection, apart from the game's. sqlite3_open creates a file that does not exist
// yet, which the OfAnotherProgram case needs to get a valid database with a foreign table.
void runSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* handle = nullptr;
  sqlite3_open(file.c_str(), &handle);
  sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
  sqlite3_close(handle);
}

class SaveExportTest : public SaveTest {
 protected:
  // A save with some of everything a player owns: gold, diamonds, a bought
  // item beside the starting kit, a record.
  void playSomething() {
    openShippedSave();
    storeGold(4321);
    storeDiamond(7);
    db::addMyItem("IT2002", 3, 0);
    db::addLibrary("FS0001", 2, "AR0001", 3, 2, 123, 456, "xs", "s", 99, 12.5, "b");
    // Closing here leaves the save as a finished file, with no connection of the game's holding it
    // while the test exports it or reads its bytes.
    db::close();
  }
  std::filesystem::path exported() const { return device.caches / "my-save.kelpra"; }
};

TEST_F(SaveExportTest, AnExportedSaveImportedOnAFreshProfilePlaysOnWithTheSameGoldItemsAndRecords) {
  playSomething();
  save_file::Outcome out = save_file::exportSave(savePath(), exported());
  ASSERT_TRUE(out.ok) << out.message;
  // A finished export leaves no partial file beside the real one.
  EXPECT_FALSE(std::filesystem::exists(exported().string() + ".part"));
  EXPECT_EQ(save_file::firstFault(exported()), "");

  // savePath() follows device.documents, so from here on it names a place with no save yet. The
  // import has nothing to replace, and db::load() opens what was imported.
  device.documents = kelpra_test::freshTempFolder("fresh-profile");
  save_file::Outcome in = save_file::importSave(exported(), savePath());
  ASSERT_TRUE(in.ok) << in.message;
  db::load(device);
  db::Udb udb = *db::getUdb();
  EXPECT_EQ(udb.gold, 4321);
  EXPECT_EQ(udb.diamond, 7);
  EXPECT_EQ(db::getMyItemCategory("IC0002").size(), 2u);
  std::optional<db::Library> record = db::getLibrary("FS0001");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->max_length, 123);
  EXPECT_EQ(record->score, 99);
}

TEST_F(SaveExportTest, ImportKeepsTheSaveItReplacesAside) {
  playSomething();
  ASSERT_TRUE(save_file::exportSave(savePath(), exported()).ok);
  const std::string before = bytesOf(savePath());
  // The export goes back over the very save it came from. The file that was there must survive
  // under a new name with the same bytes, and the message must give its path so that a player can
  // find it.
  save_file::Outcome in = save_file::importSave(exported(), savePath());
  ASSERT_TRUE(in.ok) << in.message;
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(device.documents)) {
    if (entry.path().filename().string().starts_with("kelpra.db.before-import-")) {
      ++kept;
      EXPECT_EQ(bytesOf(entry.path()), before);
      EXPECT_NE(in.message.find(entry.path().string()), std::string::npos) << in.message;
    }
  }
  // The count also fails the test when no copy was kept, a case in which the checks inside the
  // loop would never run.
  EXPECT_EQ(kept, 1);
}

// One way an offered file can be bad. make writes it at file, starting from the valid export good
// where it needs one, and reason is a piece of text the refusal message must contain.
struct RefusedCase {
  const char* name;
  std::function<void(const std::filesystem::path& good, const std::filesystem::path& file)> make;
  const char* reason;
};

class RefusedSaveFile : public SaveExportTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSaveFile, IsRefusedWithItsReasonAndTheSaveUntouched) {
  playSomething();
  ASSERT_TRUE(save_file::exportSave(savePath(), exported()).ok);
  const std::filesystem::path file = device.caches / "offered.kelpra";
  // The Missing case writes nothing here, so the import is given a path with no file behind it.
  GetParam().make(exported(), file);
  const std::string before = bytesOf(savePath());

  save_file::Outcome in = save_file::importSave(file, savePath());
  EXPECT_FALSE(in.ok);
  EXPECT_NE(in.message.find(GetParam().reason), std::string::npos) << in.message;
  EXPECT_EQ(bytesOf(savePath()), before);
  // Any other name in the folder fails: a refused import may leave neither a set-aside copy nor a
  // temporary file beside the save.
  for (const auto& entry : std::filesystem::directory_iterator(device.documents))
    EXPECT_EQ(entry.path().filename(), "kelpra.db") << "left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSaveFile,
    ::testing::Values(
        RefusedCase{"Missing", [](const auto&, const auto&) {}, "there is no file"},
        RefusedCase{"NotADatabase",
                    [](const auto&, const auto& file) { std::ofstream(file) << "gold = 999999999\n"; },
                    "not a save database"},
        RefusedCase{"CutShort",
                    [](const auto& good, const auto& file) {
                      // The first half still begins with SQLite's header, so the opening bytes
                      // alone do not give the damage away.
                      std::string bytes = bytesOf(good);
                      std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
                    },
                    "is not"},
        RefusedCase{"PagesOverwritten",
                    [](const auto& good, const auto& file) {
                      std::string bytes = bytesOf(good);
                      // Starting at byte 4196 keeps the 100-byte SQLite header intact. From there
                      // bytes 4196, 4203, 4210 and so on are overwritten, which spoils the content
                      // while the length stays the same.
                      for (size_t i = 4096 + 100; i < bytes.size(); i += 7) bytes[i] = '\x5a';
                      std::ofstream(file, std::ios::binary) << bytes;
                    },
                    "damaged"},
        RefusedCase{"FromANewerVersion",
                    [](const auto& good, const auto& file) {
                      // The copy is a valid save in everything but its version number, so the
                      // version is the one reason to refuse it.
                      std::filesystem::copy_file(good, file);
                      runSql(file, "PRAGMA user_version = 99");
                    },
                    "newer version"},
        RefusedCase{"OfAnotherProgram",
                    [](const auto&, const auto& file) { runSql(file, "CREATE TABLE notes (text)"); },
                    "not a save of this game"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both run from the command line and take the profile's lock: while another
// copy holds it they end with 3 and touch nothing; a file that fails the check
// ends with 2.
TEST_F(SaveExportTest, TheCommandLineTakesTheProfilesLockAndRefusesWhileACopyPlays) {
  playSomething();
  // Builds a profile folder the way the program lays it out, with the save at documents/kelpra.db.
  // Each profile gets its own copy, so a run on one cannot change another.
  auto profileWithTheSave = [this](const char* name) {
    const std::filesystem::path profile = kelpra_test::freshTempFolder(name);
    std::filesystem::create_directories(profile / "documents");
    std::filesystem::copy_file(savePath(), profile / "documents" / "kelpra.db");
    return profile;
  };
  auto run = [](const std::filesystem::path& profile, const char* option, const std::filesystem::path& file) {
    std::vector<std::string> args{"kelpra", "--profile", profile.string(), option, file.string()};
    // argv points into the strings of args, so args must be complete before the pointers are taken
    // and must outlive the call to runMain.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    int code = engine::runMain(static_cast<int>(argv.size()), argv.data(), startUp);
    // App is a global that outlasts the run, so it is cleared before the next run or test can see
    // what this one left there.
    App = nullptr;
    return code;
  };
  const std::filesystem::path playing = profileWithTheSave("playing-profile");
  // The other copy: its own open file, which flock tells apart from this process's.
  const int other = ::open((playing / "documents" / "kelpra.lock").c_str(), O_RDWR | O_CREAT, 0644);
  // LOCK_NB makes flock fail at once instead of waiting, so a lock held elsewhere would fail the
  // test rather than hang it.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const std::string before = bytesOf(playing / "documents" / "kelpra.db");
  EXPECT_EQ(run(playing, "--export-save", exported()), 3);
  EXPECT_FALSE(std::filesystem::exists(exported()));
  ::close(other);

  // With no lock held, the same export succeeds. Its file is the valid one that the imports below
  // are given.
  const std::filesystem::path idle = profileWithTheSave("idle-profile");
  EXPECT_EQ(run(idle, "--export-save", exported()), 0);
  EXPECT_EQ(save_file::firstFault(exported()), "");
  // Closing the first descriptor released its lock, so the lock is taken anew for the import half.
  const int again = ::open((playing / "documents" / "kelpra.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(run(playing, "--import-save", exported()), 3);
  EXPECT_EQ(bytesOf(playing / "documents" / "kelpra.db"), before);
  ::close(again);

  const std::filesystem::path fresh = kelpra_test::freshTempFolder("fresh-profile");
  std::ofstream(device.caches / "bad.kelpra") << "not a save";
  // The bad file must not leave a save behind in the new profile. The good import that follows on
  // the same profile shows that the refused one did not block it, for example by keeping the lock.
  EXPECT_EQ(run(fresh, "--import-save", device.caches / "bad.kelpra"), 2);
  EXPECT_FALSE(std::filesystem::exists(fresh / "documents" / "kelpra.db"));
  EXPECT_EQ(run(fresh, "--import-save", exported()), 0);
  EXPECT_EQ(save_file::firstFault(fresh / "documents" / "kelpra.db"), "");
}

}  // namespace
}  // namespace game
