// A session played headless on the game's own material server, recorded, and
// played again from the recording on a fresh profile: the catches it leaves in
// the save are the same, byte for byte, dates included.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/indicate/test_server.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

// Every row of a table, each value with its SQLite type.
std::vector<std::string> rowsOf(const std::filesystem::path& save, const std::string& table) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, ("SELECT * FROM " + table + " ORDER BY rowid").c_str(), -1, &select, nullptr);
  while (select && sqlite3_step(select) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(select); ++i) {
      const unsigned char* text = sqlite3_column_text(select, i);
      row += std::to_string(sqlite3_column_type(select, i)) + ":" +
             (text ? reinterpret_cast<const char*>(text) : "") + "|";
    }
    rows.push_back(row);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

class RecordReplayTest : public ::testing::Test {
 protected:
  std::filesystem::path folder = kelpra_test::freshTempFolder("record-replay");
  std::filesystem::path bin = KELPRA_BINARY_DIR;

  void TearDown() override { std::filesystem::remove_all(folder); }

  // The game on `profile`, with the extra arguments; its log goes to NAME.log.
  int play(const std::string& server, const std::string& name, const std::string& arguments) {
    const std::string command = "KELPRA_DOMAIN=" + server + " KELPRA_DOMAIN_STG=" + server + " " +
                                (bin / "kelpra").string() + " --headless --profile " + (folder / name).string() +
                                " " + arguments + " > " + (folder / (name + ".log")).string() + " 2>&1";
    return std::system(command.c_str());
  }

  std::filesystem::path save(const std::string& name) const { return folder / name / "documents" / "kelpra.db"; }
};

TEST_F(RecordReplayTest, AFewCastsReplayToTheSameCatchesInTheSave) {
  if (!std::filesystem::exists(bin / "kelpra") || !std::filesystem::exists(bin / "materials"))
    GTEST_SKIP() << "the game and its materials are not built";
  testing::MaterialServerProcess server(std::filesystem::path(KELPRA_SOURCE_DIR) / "data", bin / "materials",
                                        folder / "server.log");
  ASSERT_FALSE(server.base().empty()) << server.readLog();

  // From the title through the fee to the water, then two casts.
  const std::filesystem::path session = folder / "session.txt", recording = folder / "recording.txt";
  std::ofstream(session) << "wait 4000\ntap 360 710\nwait 1500\ntap 360 720\nwait 12000\ntap 510 630\n"
                            "wait 1500\ntap 360 810\nwait 11000\nautoplay 2\nwait 500\n";
  ASSERT_EQ(play(server.base(), "recorded",
                 "--seed 1 --dev skipTutorial=true --script " + session.string() + " --record " +
                     recording.string()),
            0);
  ASSERT_EQ(play(server.base(), "replayed", "--script " + recording.string()), 0);

  const std::vector<std::string> catches = rowsOf(save("recorded"), "todayfish");
  ASSERT_FALSE(catches.empty()) << "no fish was landed";
  EXPECT_EQ(rowsOf(save("replayed"), "todayfish"), catches);
  EXPECT_EQ(rowsOf(save("replayed"), "library"), rowsOf(save("recorded"), "library"));
  EXPECT_EQ(rowsOf(save("replayed"), "udb"), rowsOf(save("recorded"), "udb"));
  EXPECT_EQ(rowsOf(save("replayed"), "myitem"), rowsOf(save("recorded"), "myitem"));
}

}  // namespace
}  // namespace game
