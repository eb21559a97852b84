/*
 * Feeds saves in various states to the kill harness program and checks its verdict. firstRunSave()
 * lets the game's own code write a first-run save and then alters it with SQL, while other cases
 * make a bare file or table by hand. harnessCheck() runs the built program with --check and
 * returns its exit code and its output. A sound save must give 0 and silence, a broken one 1 and
 * the named problem.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/device/fake_device.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Verdict {
  // Stays -1 when the program can't be started or is ended by a signal, which matches neither of
  // the expected codes.
  int exitCode = -1;
  std::string output;
};

// The harness's own check of one save, as it checks a save after a kill.
Verdict harnessCheck(const fs::path& save) {
  // The quotes keep a path with spaces in one argument. popen reads only standard output, so 2>&1
  // is what brings error messages into the verdict.
  const std::string command =
      std::string(KELPRA_BINARY_DIR) + "/kelpra-kill-harness --check '" + save.string() + "' 2>&1";
  Verdict verdict;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return verdict;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) verdict.output += buffer;
  // pclose waits for the program and returns a wait status, not the exit code: on Linux an exit
  // with 1 comes back as 256, which WEXITSTATUS turns into 1.
  const int status = ::pclose(pipe);
  verdict.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return verdict;
}

// A save as the game's first run leaves it, on the shipped data, changed by `sql`.
fs::path firstRunSave(const fs::path& folder, const std::string& sql) {
  engine::device::FakeDevice device;
  device.documents = folder;
  device.language = "ja";
  game::data::load(fs::path(KELPRA_SOURCE_DIR) / "data");
  game::db::load(device);
  // The game's connection is closed before the file is opened again below, so the SQL works on a
  // finished save.
  game::db::close();
  const fs::path save = folder / "kelpra.db";
  sqlite3* db = nullptr;
  sqlite3_open(save.c_str(), &db);
  char* error = nullptr;
  // An empty `sql` is accepted and changes nothing, which is how the untouched first run is made.
  // `error` stays null on success, and sqlite3_free takes null.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
  return save;
}

// What divides the cases is nothing written against partly written. A missing file, an empty one
// and a table without rows are all a first run not begun, but settings without a profile are a
// first run cut in the middle.
TEST(KillHarnessCheck, AFirstRunNotBegunIsSoundAndAHalfWrittenFlowIsNot) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path& folder)> save;
    const char* problem;  // nullptr: sound
  };
  const Case cases[] = {
      {"a whole first run", [](const fs::path& f) { return firstRunSave(f, ""); }, nullptr},
      {"no save yet", [](const fs::path& f) { return f / "kelpra.db"; }, nullptr},
      {"killed before the tables: an empty file",
       [](const fs::path& f) {
         // The unnamed stream creates the file and closes it at the end of the statement, leaving
         // zero bytes.
         std::ofstream(f / "kelpra.db");
         return f / "kelpra.db";
       },
       nullptr},
      {"a table and no rows",
       [](const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open((f / "kelpra.db").c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE setting (music_vol)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return f / "kelpra.db";
       },
       nullptr},
      {"two rods equipped",
       [](const fs::path& f) {
         // The first run already has a rod equipped in IC0001, so this row makes two in that
         // category.
         return firstRunSave(f, "INSERT INTO myitem VALUES ('IT1002', 'IC0001', 1, 1, '', '')");
       },
       "equip: 1 categories without exactly one item equipped"},
      {"a catch in today's catches and not in the library",
       [](const fs::path& f) {
         // Only one of the places a catch is recorded gets the row, so the counts disagree: 1
         // today against 0 in the library.
         return firstRunSave(f, "INSERT INTO todayfish (fish_id, num) VALUES ('FS0001', 1)");
       },
       "landing: landings: 1 today, 0 in the library, 0 gold"},
      {"a flight paid and not flown",
       [](const fs::path& f) { return firstRunSave(f, "UPDATE udb SET diamond = diamond + 1"); },
       "flight: a flight half-written"},
      {"a first run without its profile",
       [](const fs::path& f) { return firstRunSave(f, "DELETE FROM udb"); },
       "first run: 1 settings, 0 profiles"},
      {"a table gone after the first run",
       [](const fs::path& f) { return firstRunSave(f, "DROP TABLE myitem"); },
       "equip: myitem cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = kelpra_test::freshTempFolder("kill-check");
    Verdict verdict = harnessCheck(c.save(folder));
    if (!c.problem) {
      EXPECT_EQ(verdict.exitCode, 0) << verdict.output;
      EXPECT_EQ(verdict.output, "");
    } else {
      EXPECT_EQ(verdict.exitCode, 1) << verdict.output;
      EXPECT_NE(verdict.output.find(c.problem), std::string::npos) << verdict.output;
    }
  }
}

}  // namespace
