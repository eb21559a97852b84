/*
 * Tests the save file from two sides: the db functions write and read it through the game's
 * connection, while raw SQL on a second connection shows what the file really holds. A plain case
 * loads a save for the fake device, calls some writers and compares rows. Cases about old, cut
 * short or damaged files prepare the file by hand and then load it, so that the upgrade or repair
 * done at load shows in the rows, in the log or in files kept aside. The save must be loaded
 * before the db functions are used, and closed before its file is removed or overwritten.
 */
#include "game/libs/db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/audio/fake_mixer.h"
#include "engine/net/fake_http_client.h"
#include "engine/runtime/runtime.h"
#include "game/libs/data.h"
#include "game/libs/globals.h"
#include "tests/game/libs/save_fixture.h"

namespace game::db {
namespace {

// The helpers open and close a connection for each call, so they see only what the game has
// committed. An open transaction of the game is invisible to them, which the transaction tests
// rely on.
class SaveFileTest : public SaveTest {
 protected:
  // Runs SQL on the save through a connection of its own, as another program would.
  std::vector<std::vector<std::string>> query(const std::string& sql) const {
    sqlite3* raw = nullptr;
    sqlite3_open(savePath().c_str(), &raw);
    sqlite3_stmt* statement = nullptr;
    std::vector<std::vector<std::string>> rows;
    // Only the first statement of the text is prepared, so scripts of several go through execute.
    // SQL that fails gives no rows and shows up as a mismatch in the caller's comparison. An
    // UPDATE or CREATE works here too: its one step does the work and returns no row.
    if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
          // SQLite turns numbers into text here, so 5 and '5' look alike in the rows; tests that
          // care about the kind ask for typeof. A null pointer means SQL NULL. The text is copied
          // at once, as the next step may free it.
          const unsigned char* text = sqlite3_column_text(statement, i);
          row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        rows.push_back(row);
      }
    }
    // The statement must be finalized first, since sqlite3_close refuses a connection that still
    // has one. Finalizing a null statement, left by SQL that did not compile, does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    return rows;
  }

  // Runs a script of SQL on the save as another program would.
  void execute(const std::string& sql) const {
    sqlite3* raw = nullptr;
    // Opening creates the file when there is none, so a test can build an old save before the
    // first load. The statements then run in order up to the first that fails.
    sqlite3_open(savePath().c_str(), &raw);
    sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(raw);
  }

  std::vector<std::string> damagedFiles() const {
    std::vector<std::string> names;
    // The folder is listed in no fixed order, so callers compare the count or expect exactly one
    // name.
    for (const auto& entry : std::filesystem::directory_iterator(device.documents)) {
      std::string name = entry.path().filename().string();
      if (name.starts_with("kelpra.db.damaged-")) names.push_back(name);
    }
    return names;
  }
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(SaveFileTest, FirstRunWritesTheStartingRowsInTheDeviceLanguage) {
  // Settings stand in column order: music_vol, vibration, lang, ishint, unitname, usegyro. The
  // language must match "ja" as a whole but in either case: "JA" gives Japanese and centimetres,
  // while "ja-JP" and an empty language give English and inches.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"ja", {"5", "1", "jpn", "0", "cm_kg", "1"}}, {"JA", {"5", "1", "jpn", "0", "cm_kg", "1"}},
      {"en", {"5", "1", "eng", "0", "in_lb", "1"}}, {"ja-JP", {"5", "1", "eng", "0", "in_lb", "1"}},
      {"", {"5", "1", "eng", "0", "in_lb", "1"}},
  };
  for (const auto& [language, settings] : cases) {
    SCOPED_TRACE(language);
    // Without removing the file, later passes would find the settings of the first language and no
    // first run would happen.
    close();
    std::filesystem::remove(savePath());
    device.language = language;
    load(device);
    EXPECT_EQ(query("SELECT * FROM setting"), Rows{settings});
    // The profile does not follow the device language: country and area are the same in all five
    // cases.
    EXPECT_EQ(query("SELECT * FROM udb"),
              (Rows{{"Player", "jpn", "0", "0", "AR0001", "4", "1", "0", "left", "0"}}));
    EXPECT_EQ(query("SELECT * FROM bonus"), (Rows{{"1", "done", todayText()}}));
    EXPECT_EQ(query("SELECT item_id, category_id, num, is_equip FROM myitem ORDER BY rowid"),
              (Rows{{"IT1001", "IC0001", "1", "1"},
                    {"IT2001", "IC0002", "1", "1"},
                    {"IT3001", "IC0003", "1", "1"},
                    {"IT4001", "IC0004", "1", "1"},
                    {"IT5001", "IC0005", "1", "1"}}));
  }
}

TEST_F(SaveFileTest, NumbersAreStoredAsIntegersAndTextsAsTexts) {
  load(device);
  // The columns are declared without types, so SQLite keeps each value in the kind it was bound
  // with, and a text '5' would not equal the number 5 in later comparisons. The type is therefore
  // part of the file format that the tests hold fixed.
  EXPECT_EQ(
      query("SELECT typeof(music_vol), typeof(vibration), typeof(lang), typeof(ishint), typeof(unitname), "
            "typeof(usegyro) FROM setting"),
      (Rows{{"integer", "integer", "text", "integer", "text", "integer"}}));
  EXPECT_EQ(query("SELECT DISTINCT typeof(nickname), typeof(gold), typeof(area_id), typeof(month), "
                  "typeof(tention_align), typeof(is_tutorial_done) FROM udb"),
            (Rows{{"text", "integer", "text", "integer", "text", "integer"}}));
  EXPECT_EQ(
      query("SELECT DISTINCT typeof(item_id), typeof(num), typeof(is_equip), typeof(adddate) FROM myitem"),
      (Rows{{"text", "integer", "integer", "text"}}));
  EXPECT_EQ(query("SELECT typeof(day), typeof(md) FROM bonus"), (Rows{{"integer", "text"}}));
}

TEST_F(SaveFileTest, StartingItemsTheItemTableLacksAreLeftOut) {
  // The erase comes before load because the first run looks its starting items up in this table.
  data::Items.erase(data::Items.begin());  // IT1001
  load(device);
  EXPECT_EQ(query("SELECT item_id FROM myitem ORDER BY rowid"),
            (Rows{{"IT2001"}, {"IT3001"}, {"IT4001"}, {"IT5001"}}));
}

// A save of an older version: the settings table has no unitname or usegyro.
constexpr const char* kOldSave =
    "CREATE TABLE setting (music_vol, vibration, lang, ishint);"
    "INSERT INTO setting VALUES (12, 0, 'jpn', 1);"
    "CREATE TABLE udb (nickname, country_id, gold, diamond, area_id, month, week, weekstep, "
    "tention_align, is_tutorial_done);"
    "INSERT INTO udb VALUES ('Player', 'jpn', 750, 3, 'AR0002', 9, 2, 1, 'right', 1);"
    "CREATE TABLE bonus (day, status, md);"
    "INSERT INTO bonus VALUES (4, 'done', '2025-1-9');";

TEST_F(SaveFileTest, OlderSaveGainsTheNewSettingColumns) {
  struct Case {
    const char* language;
    bool gyroscope;
    std::vector<std::string> settings;
  };
  // The new unit follows the device language and not the saved one: the third case keeps lang
  // "jpn" yet gets inches. The new gyro setting follows the hardware. The stored ishint of 1 comes
  // back as 0, as after any start.
  const Case cases[] = {
      {"ja", false, {"12", "0", "jpn", "0", "cm_kg", "0"}},
      {"ja", true, {"12", "0", "jpn", "0", "cm_kg", "1"}},
      {"en", true, {"12", "0", "jpn", "0", "in_lb", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + std::string(c.gyroscope ? " with gyroscope" : " without"));
    close();
    std::filesystem::remove(savePath());
    // Creates the file anew in the old form, so that load meets an existing save and upgrades it
    // instead of making a first run.
    execute(kOldSave);
    device.language = c.language;
    device.gyroscope = c.gyroscope;
    load(device);
    EXPECT_EQ(query("SELECT * FROM setting"), Rows{c.settings});
    EXPECT_EQ(query("SELECT * FROM udb"),
              (Rows{{"Player", "jpn", "750", "3", "AR0002", "9", "2", "1", "right", "1"}}));
    EXPECT_EQ(query("SELECT * FROM bonus"), (Rows{{"4", "done", "2025-1-9"}}));  // not a first run
    // Three tables come from the old save and load adds the other five.
    EXPECT_EQ(query("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), Rows{{"8"}});
  }
}

TEST_F(SaveFileTest, OlderProfileGainsItsMissingColumnsWithTheirFirstRunValues) {
  execute(
      "CREATE TABLE setting (music_vol, vibration, lang, ishint, unitname, usegyro);"
      "INSERT INTO setting VALUES (12, 0, 'eng', 1, 'in_lb', 1);"
      "CREATE TABLE udb (nickname, gold, diamond, area_id, month);"
      "INSERT INTO udb VALUES ('Kai', 750, 3, 'AR0002', 9);");
  ::testing::internal::CaptureStderr();
  load(device);
  std::string log = ::testing::internal::GetCapturedStderr();
  // Added columns stand after those the file had, so they are selected by name here. The stored
  // name, gold and area stay, and the five missing columns get the values of a new profile; typeof
  // shows that week was filled with a number, not with text.
  EXPECT_EQ(query("SELECT nickname, country_id, gold, diamond, area_id, month, week, weekstep, tention_align, "
                  "is_tutorial_done, typeof(week) FROM udb"),
            (Rows{{"Kai", "jpn", "750", "3", "AR0002", "9", "1", "0", "left", "0", "integer"}}));
  EXPECT_EQ(getUdb()->tention_align, "left");
  EXPECT_NE(log.find("udb.tention_align"), std::string::npos) << log;
  // The old file had no number, which SQLite reads as 0. Load writes the current one once the
  // columns are there.
  EXPECT_EQ(query("PRAGMA user_version"), Rows{{"1"}});
}

TEST_F(SaveFileTest, SaveFromANewerVersionIsUsedAsItIs) {
  // Each table has one column more than this game knows, and the version is above its own. Load
  // must neither drop the columns nor lower the number.
  execute(
      "CREATE TABLE setting (music_vol, vibration, lang, ishint, unitname, usegyro, theme);"
      "INSERT INTO setting VALUES (12, 0, 'eng', 1, 'in_lb', 1, 'dark');"
      "CREATE TABLE udb (nickname, country_id, gold, diamond, area_id, month, week, weekstep, "
      "tention_align, is_tutorial_done, title);"
      "INSERT INTO udb VALUES ('Kai', 'jpn', 750, 3, 'AR0002', 9, 2, 1, 'right', 1, 'Captain');"
      "CREATE TABLE bonus (day, status, md, note);"
      "INSERT INTO bonus VALUES (4, 'done', '2025-1-9', '');"
      "PRAGMA user_version = 7;");
  // With a gyroscope present, load has no reason to turn usegyro off, so ishint is the only
  // setting expected to change.
  device.gyroscope = true;
  ::testing::internal::CaptureStderr();
  load(device);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("newer version (schema 7)"), std::string::npos) << log;
  EXPECT_EQ(query("SELECT * FROM setting"), (Rows{{"12", "0", "eng", "0", "in_lb", "1", "dark"}}));
  EXPECT_EQ(query("PRAGMA user_version"), Rows{{"7"}});
  // The writers have to name their columns for this to work: storing gold leaves the title alone,
  // and the new bonus row simply has NULL in the note column.
  storeGold(800);
  addLastBonus(5);
  EXPECT_EQ(query("SELECT gold, title FROM udb"), (Rows{{"800", "Captain"}}));
  EXPECT_EQ(query("SELECT day, note FROM bonus ORDER BY day"), (Rows{{"4", ""}, {"5", "NULL"}}));
}

// A first run stopped part-way by an older version of the game.
TEST_F(SaveFileTest, FirstRunCutShortIsCompletedOnTheNextStart) {
  const struct {
    const char* name;
    const char* written;  // what the first run had written before it stopped
    Rows profile;
    Rows items;
  } cases[] = {
      {"only the settings row",
       "INSERT INTO setting VALUES (5, 1, 'jpn', 0, 'cm_kg', 1);",
       {{"Player", "0", "AR0001"}},
       {{"IT1001", "1"}, {"IT2001", "1"}, {"IT3001", "1"}, {"IT4001", "1"}, {"IT5001", "1"}}},
      {"profile, bonus and two items",
       "INSERT INTO setting VALUES (5, 1, 'jpn', 0, 'cm_kg', 1);"
       "INSERT INTO udb VALUES ('Player', 'jpn', 300, 0, 'AR0002', 4, 1, 0, 'left', 0);"
       "INSERT INTO bonus VALUES (1, 'done', '2025-1-9');"
       "INSERT INTO myitem VALUES ('IT1001', 'IC0001', 3, 1, '', ''), ('IT2001', 'IC0002', 1, 1, '', '');",
       {{"Player", "300", "AR0002"}},
       {{"IT1001", "3"}, {"IT2001", "1"}, {"IT3001", "1"}, {"IT4001", "1"}, {"IT5001", "1"}}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    close();
    std::filesystem::remove(savePath());
    // This load makes the tables in their current form. The rows are then deleted and the version
    // set back to 0, so the file looks like one whose first run never finished.
    load(device);
    close();
    execute("DELETE FROM setting; DELETE FROM udb; DELETE FROM bonus; DELETE FROM myitem;"
            "PRAGMA user_version = 0;");
    // What was already written must survive the completion: in the second case gold 300, area
    // AR0002 and the three pieces of IT1001 stay, and only the three missing items are added.
    execute(each.written);

    ::testing::internal::CaptureStderr();
    load(device);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("first run cut short is completed"), std::string::npos) << log;
    EXPECT_EQ(query("SELECT nickname, gold, area_id FROM udb"), each.profile);
    // A count of 1 shows that a bonus row already there was not joined by a second one.
    EXPECT_EQ(query("SELECT count(*) FROM bonus"), Rows{{"1"}});
    EXPECT_EQ(query("SELECT item_id, num FROM myitem ORDER BY item_id"), each.items);
    EXPECT_EQ(query("SELECT count(*) FROM setting"), Rows{{"1"}});
  }
}

TEST_F(SaveFileTest, StartingItemUsedUpIsNotGivenAgain) {
  load(device);
  // A missing starting item looks the same here as in a first run cut short. The difference is
  // that this save finished its first run, so the next load must leave the gap.
  deleteMyItem("IT2001");
  close();
  load(device);
  EXPECT_EQ(query("SELECT count(*) FROM myitem WHERE item_id = 'IT2001'"), Rows{{"0"}});
}

TEST_F(SaveFileTest, SaveHeldBusyAtStartIsWaitedForNotTakenForANewOne) {
  load(device);
  storeGold(40);
  close();
  sqlite3* other = nullptr;
  sqlite3_open(savePath().c_str(), &other);
  // The exclusive lock keeps the game from writing and, outside WAL mode, from reading too. A save
  // that cannot be read for a moment must not pass for an empty or damaged one.
  sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  // Load blocks this thread while it waits, so the lock has to be released from another one, after
  // 300 ms.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  load(device);
  // The join comes before the close, so the thread is done with the connection when it goes away.
  release.join();
  sqlite3_close(other);
  // Single rows, five items and the 40 gold show that load neither repeated the first run nor put
  // the file aside.
  EXPECT_EQ(query("SELECT count(*) FROM setting"), Rows{{"1"}});
  EXPECT_EQ(query("SELECT count(*) FROM udb"), Rows{{"1"}});
  EXPECT_EQ(query("SELECT count(*) FROM bonus"), Rows{{"1"}});
  EXPECT_EQ(query("SELECT count(*) FROM myitem"), Rows{{"5"}});
  EXPECT_EQ(getUdb()->gold, 40);
  EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(SaveFileTest, EveryStartSwitchesHintsOff) {
  load(device);
  // The setter itself is obeyed, and the value lasts until the next load. That load needs no close
  // before it.
  setSettingHint(1);
  EXPECT_EQ(getSetting()->ishint, 1);
  load(device);
  EXPECT_EQ(getSetting()->ishint, 0);
}

TEST_F(SaveFileTest, GyroControlFallsBackOnADeviceWithoutAGyroscope) {
  device.gyroscope = false;
  load(device);
  EXPECT_EQ(getSetting()->usegyro, 1);  // the first run offers it everywhere
  load(device);
  EXPECT_EQ(getSetting()->usegyro, 0);

  // Once a gyroscope is there, load leaves the setting alone in both directions, so a stored 1 and
  // a stored 0 each survive it.
  device.gyroscope = true;
  setSettingGyro(1);
  load(device);
  EXPECT_EQ(getSetting()->usegyro, 1);
  setSettingGyro(0);
  load(device);
  EXPECT_EQ(getSetting()->usegyro, 0);  // the player's choice of touch control stays
}

TEST_F(SaveFileTest, SettingAndProfileWritersChangeOneColumn) {
  load(device);
  setSettingMusicVolume(20);
  setSettingVibration(0);
  setSettingLang("eng");
  setSettingUnitname("in_lb");
  storeGold(1234);
  storeDiamond(56);
  setArea("AR0003");
  setTentionAlign("right");
  setTutorial(1);
  // The values written all differ from the starting ones, so a writer that misses its column shows
  // up. Columns no call touched, such as usegyro and month, must still hold their starting values.
  EXPECT_EQ(query("SELECT * FROM setting"), (Rows{{"20", "0", "eng", "0", "in_lb", "1"}}));
  EXPECT_EQ(query("SELECT * FROM udb"),
            (Rows{{"Player", "jpn", "1234", "56", "AR0003", "4", "1", "0", "right", "1"}}));
  Udb profile = *getUdb();
  EXPECT_EQ(profile.gold, 1234);
  EXPECT_EQ(profile.area_id, "AR0003");
  EXPECT_EQ(profile.tention_align, "right");
}

TEST_F(SaveFileTest, ForwardWeekStepsTheCalendar) {
  load(device);
  struct Case {
    int month, week, step;
    int nextMonth, nextWeek, nextStep;
  };
  // A week has two steps, a month four weeks and a year twelve months. Each part starts again when
  // it overflows: 4/4/1 goes to 5/1/0, and 12/4/1 to 1/1/0.
  const Case cases[] = {
      {4, 1, 0, 4, 1, 1}, {4, 1, 1, 4, 2, 0}, {4, 4, 1, 5, 1, 0}, {12, 4, 1, 1, 1, 0}, {12, 3, 1, 12, 4, 0},
  };
  for (const Case& c : cases) {
    std::string set = "UPDATE udb SET month = " + std::to_string(c.month) +
                      ", week = " + std::to_string(c.week) + ", weekstep = " + std::to_string(c.step);
    // Sets the date through the second connection. It is committed at once, so forwardWeek has to
    // work from the stored row and not from a remembered one.
    query(set);
    forwardWeek();
    Udb profile = *getUdb();
    EXPECT_EQ((std::vector<int>{profile.month, profile.week, profile.weekstep}),
              (std::vector<int>{c.nextMonth, c.nextWeek, c.nextStep}))
        << c.month << "/" << c.week << "/" << c.step;
  }
  query("UPDATE udb SET month = 4, week = 1, weekstep = 0");
  // Eight steps are four weeks of two, so month 4 moves to month 5 exactly. The type is asked for
  // as well, because the sums must leave a number in the column.
  for (int i = 0; i < 8; ++i) forwardWeek();
  EXPECT_EQ(query("SELECT month, week, weekstep, typeof(month) FROM udb"),
            (Rows{{"5", "1", "0", "integer"}}));
}

TEST_F(SaveFileTest, TodayFishKeepsTheLongestCatch) {
  load(device);
  addTodayFish("FS0001", 1, 500, 2000, "m", "l", 12.5, "a");
  addTodayFish("FS0001", 1, 400, 1500, "m", "m", 8, "a");
  // A catch of equal length takes the record over: 500 meets 500, and weight, size, time and rank
  // become those of this later fish. The shorter one before it only raised the count.
  addTodayFish("FS0001", 1, 500, 2100, "m", "xl", 20, "s");
  TodayFish fish = *getTodayFishDetail("FS0001");
  EXPECT_EQ(fish.num, 3);
  EXPECT_EQ(fish.max_length, 500);
  EXPECT_EQ(fish.max_weight, 2100);
  EXPECT_EQ(fish.size, "xl");
  EXPECT_EQ(fish.fin_sec, 20);
  EXPECT_EQ(fish.rank, "s");
  EXPECT_FALSE(getTodayFishDetail("FS0002"));

  resetTodayFish();
  // The expected order is the reverse of the order of adding, so a list that merely gave the rows
  // as stored would fail.
  addTodayFish("A", 2, 300, 1, "s", "s", 1, "c");
  addTodayFish("B", 2, 200, 1, "s", "s", 1, "c");
  addTodayFish("C", 5, 100, 1, "s", "s", 1, "c");
  std::vector<std::string> order;
  for (const TodayFish& each : getTodayFishList()) order.push_back(each.fish_id);
  EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
  resetTodayFish();
  EXPECT_TRUE(getTodayFishList().empty());
}

TEST_F(SaveFileTest, LibraryRecordKeepsTheFirstAreaAndScore) {
  load(device);
  // The row is put in by hand with a date in 2020, which no call can produce today, so a change of
  // the date can be seen.
  query(
      "INSERT INTO library VALUES ('FS0001', 1, 'AR0001', 4, 1, 500, 2000, 'm', 'l', 300, 12, 'a', 2020, 1, "
      "1)");
  // A shorter catch raises the count and sets the date to today, but the lengths and the game
  // month of the record stay.
  addLibrary("FS0001", 1, "AR0002", 6, 3, 400, 1000, "m", "m", 100, 9, "a");
  std::tm today{};
  std::time_t now = std::time(nullptr);
  localtime_r(&now, &today);
  Library shorter = *getLibrary("FS0001");
  EXPECT_EQ(shorter.num, 2);
  EXPECT_EQ(shorter.max_length, 500);
  // The month passed was 6; the 4 of the longest catch stays.
  EXPECT_EQ(shorter.gmonth, 4);
  EXPECT_EQ((std::vector<int>{shorter.y, shorter.m, shorter.d}),
            (std::vector<int>{today.tm_year + 1900, today.tm_mon + 1, today.tm_mday}));

  // A longer catch replaces length, weight, size, month and week. The area and the score stay
  // those of the first row, though AR0003 and 900 are passed here.
  addLibrary("FS0001", 1, "AR0003", 7, 2, 600, 2500, "m", "xl", 900, 15, "a");
  Library record = *getLibrary("FS0001");
  EXPECT_EQ(record.num, 3);
  EXPECT_EQ(record.max_length, 600);
  EXPECT_EQ(record.max_weight, 2500);
  EXPECT_EQ(record.size, "xl");
  EXPECT_EQ(record.area_id, "AR0001");
  EXPECT_EQ(record.score, 300);
  EXPECT_EQ(record.gmonth, 7);
  EXPECT_EQ(record.gweek, 2);

  addLibrary("FS0002", 1, "AR0002", 5, 1, 200, 100, "s", "s", 50, 3, "c");
  std::vector<std::string> all;
  for (const Library& each : getLibraryList()) all.push_back(each.fish_id);
  EXPECT_EQ(all, (std::vector<std::string>{"FS0002", "FS0001"}));
  // Only FS0002 was caught with "s". The size is asserted because the next line takes the first
  // element.
  ASSERT_EQ(getLibraryList("s").size(), 1u);
  EXPECT_EQ(getLibraryList("s")[0].area_id, "AR0002");
}

TEST_F(SaveFileTest, AddMyItemAddsPiecesAndReplacesTheEquipFlag) {
  load(device);
  addMyItem("IT1002", 2, 0);
  addMyItem("IT1002", 3, 1);
  // Index 1, because the starting rod IT1001 comes first in its category. The pieces add up, 2 + 3
  // = 5, while the flag is that of the last call.
  MyItem rod = getMyItemCategory("IC0001")[1];
  EXPECT_EQ(rod.item_id, "IT1002");
  EXPECT_EQ(rod.num, 5);
  EXPECT_EQ(rod.is_equip, 1);
  // Only the length is compared, since the time itself changes with each run.
  EXPECT_EQ(rod.adddate.size(), std::string("2026-01-01 00:00:00").size());

  addMyItem("IT1001", 1, 7);  // any flag but 1 unequips
  EXPECT_EQ(getMyItemCategory("IC0001")[0].num, 2);
  EXPECT_EQ(getMyItemCategory("IC0001")[0].is_equip, 0);

  // An item that the item table lacks is not added: the five starting items and IT1002 make six.
  addMyItem("IT9999", 1, 1);
  EXPECT_EQ(getMyItemAll().size(), 6u);

  // Unlike addMyItem this sets the count, so 5 becomes 9 and not 14.
  updateMyItemNum("IT1002", 9);
  EXPECT_EQ(getMyItemCategory("IC0001")[1].num, 9);
  deleteMyItem("IT1002");
  EXPECT_EQ(getMyItemCategory("IC0001").size(), 1u);
}

TEST_F(SaveFileTest, EquippingKeepsOneItemPerCategory) {
  load(device);
  addMyItem("IT5002", 1, 0);
  updateMyItemEquip("IT5002", 1);
  EXPECT_EQ(query("SELECT item_id, is_equip FROM myitem WHERE category_id = 'IC0005' ORDER BY rowid"),
            (Rows{{"IT5001", "0"}, {"IT5002", "1"}}));

  // The category is cleared although there is nothing to equip in its place, so afterwards no rod
  // is equipped at all.
  updateMyItemEquip("IT1002", 1);  // a rod the player does not hold
  EXPECT_EQ(query("SELECT item_id, is_equip FROM myitem WHERE category_id = 'IC0001'"),
            (Rows{{"IT1001", "0"}}));

  updateMyItemEquip("IT9999", 1);  // unknown to the item table: nothing changes
  std::vector<std::string> active;
  for (const MyItem& item : getMyItemActive()) active.push_back(item.category_id);
  // IC0001 is absent because of the step above, not because of the unknown item.
  EXPECT_EQ(active, (std::vector<std::string>{"IC0002", "IC0003", "IC0004", "IC0005"}));

  updateMyItemDequip("IC0002");
  EXPECT_EQ(getMyItemActive().size(), 3u);
}

TEST_F(SaveFileTest, EquipThatFailsKeepsTheItemEquippedBefore) {
  load(device);
  addMyItem("IT5002", 1, 0);
  // The trigger refuses any update that sets the flag to 1, so equipping fails inside the
  // database. ABORT takes back only the statement it stops; an unequip done earlier by a statement
  // of its own has to be undone as well. The whole trigger is one statement, so query can run it.
  query("CREATE TRIGGER refuse AFTER UPDATE OF is_equip ON myitem WHEN NEW.is_equip = 1 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  ::testing::internal::CaptureStderr();
  updateMyItemEquip("IT5002", 1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(query("SELECT item_id, is_equip FROM myitem WHERE category_id = 'IC0005' ORDER BY rowid"),
            (Rows{{"IT5001", "1"}, {"IT5002", "0"}}));
}

TEST_F(SaveFileTest, TutorialProgressAndGifts) {
  load(device);
  EXPECT_FALSE(getTutorial());
  // The steps are added out of order to show that getTutorial picks the highest id, 12, and not
  // the row added last.
  for (int step : {10, 12, 11}) addTutorial(step, "start");
  updateTutorial(12, "done");
  Tutorial last = *getTutorial();
  EXPECT_EQ(last.id, 12);
  EXPECT_EQ(last.status, "done");

  addTutorialItem(11, "gold");
  // The reset clears the steps but keeps the gifts, so a gift already given is still known when
  // the tutorial starts over.
  resetTutorial();
  EXPECT_FALSE(getTutorial());
  ASSERT_TRUE(getTutorialItem("gold"));
  EXPECT_EQ(getTutorialItem("gold")->tutorial_id, 11);
  EXPECT_FALSE(getTutorialItem("diamond"));
}

TEST_F(SaveFileTest, BonusLogGivesTheLatestDay) {
  load(device);
  // The log already holds day 1 from the first run. Day 2 is added after day 3, so the answer has
  // to go by the day and not by the order of adding.
  addLastBonus(3);
  addLastBonus(2);
  Bonus last = *getLastBonus();
  EXPECT_EQ(last.day, 3);
  EXPECT_EQ(last.status, "done");
  EXPECT_EQ(last.md, todayText());
  std::tm today{};
  std::time_t now = std::time(nullptr);
  localtime_r(&now, &today);
  // Month and day carry no leading zero, as in 2025-1-9. tm_year counts from 1900 and tm_mon from
  // 0, hence the additions.
  EXPECT_EQ(todayText(), std::to_string(today.tm_year + 1900) + "-" + std::to_string(today.tm_mon + 1) + "-" +
                             std::to_string(today.tm_mday));
}

// A replay fakes the calendar through the runtime; every date the save keeps follows it.
TEST_F(SaveFileTest, TheGamesCalendarDatesTheCatchesTheItemsAndTheBonus) {
  engine::Runtime runtime(engine::Options{.headless = true, .date = "2030-02-03 04:05:06"},
                          engine::Devices{std::make_unique<engine::audio::FakeMixer>(),
                                          std::make_unique<engine::net::FakeHttpClient>(),
                                          std::make_unique<engine::device::FakeDevice>(device)},
                          720, 1280);
  // Set before load, so the rows of the first run get the faked date as well as those added below.
  App = &runtime;
  load(device);
  addLibrary("FS0001", 1, "AR0001", 6, 3, 400, 1000, "m", "m", 100, 9, "a");
  addMyItem("IT1002", 2, 0);
  addLastBonus(1);
  // The runtime is a local of this test, so the global pointer must not outlive it. The checks
  // below read only stored values and no longer need the clock.
  App = nullptr;
  // The three formats differ: library keeps plain numbers, items a padded date with the time, and
  // the bonus a date without padding.
  EXPECT_EQ(query("SELECT y, m, d FROM library"), (Rows{{"2030", "2", "3"}}));
  EXPECT_EQ(query("SELECT adddate, upddate FROM myitem WHERE item_id = 'IT1002'"),
            (Rows{{"2030-02-03 04:05:06", "2030-02-03 04:05:06"}}));
  EXPECT_EQ(getLastBonus()->md, "2030-2-3");
}

TEST_F(SaveFileTest, FailedStatementLeavesTheRestOfTheSave) {
  load(device);
  // Takes the table away behind the game's back. The write and the read that follow fail without
  // an exception, and the list is simply empty.
  query("DROP TABLE todayfish");
  addTodayFish("FS0001", 1, 500, 2000, "m", "l", 12, "a");
  EXPECT_TRUE(getTodayFishList().empty());
  storeGold(40);
  EXPECT_EQ(getUdb()->gold, 40);
  close();
  load(device);
  // A missing table does not count as damage, so the file stays in use with its gold instead of
  // being put aside.
  EXPECT_TRUE(damagedFiles().empty());
  EXPECT_EQ(getUdb()->gold, 40);
}

TEST_F(SaveFileTest, TransactionLandsWholeOnCommitAndNotAtAllWithout) {
  load(device);
  {
    // Ends at the brace without a commit, and its destructor takes both changes back: gold returns
    // to 0 and the sixth item is gone.
    Transaction tx;
    storeGold(100);
    addMyItem("IT1002", 1, 0);
  }
  EXPECT_EQ(getUdb()->gold, 0);
  EXPECT_EQ(query("SELECT count(*) FROM myitem"), Rows{{"5"}});

  Transaction tx;
  storeGold(100);
  addMyItem("IT1002", 1, 0);
  EXPECT_TRUE(tx.commit());
  // Asked through the second connection, so the commit is known to have reached the file.
  EXPECT_EQ(query("SELECT gold FROM udb"), Rows{{"100"}});
  EXPECT_EQ(query("SELECT count(*) FROM myitem"), Rows{{"6"}});
}

TEST_F(SaveFileTest, NestedTransactionJoinsTheOuterOne) {
  load(device);
  // Gold is 30 only if both scopes commit. An inner scope left open spoils the outer one, and the
  // commit of an inner scope is worth nothing when the outer one is left open.
  const struct {
    const char* name;
    bool inner_commits;
    bool outer_commits;
    std::int64_t gold;
  } cases[] = {
      {"both commit", true, true, 30},
      {"inner left open", false, true, 0},
      {"outer left open", true, false, 0},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // Each case has to start from 0, or the 30 of the first would still be there to be read in the
    // others.
    storeGold(0);
    {
      Transaction outer;
      storeGold(10);
      {
        Transaction inner;
        storeGold(30);
        if (each.inner_commits) {
          EXPECT_TRUE(inner.commit());
          // Only the outer scope commits: another connection sees nothing yet.
          EXPECT_EQ(query("SELECT gold FROM udb"), Rows{{"0"}});
        }
      }
      // After an inner scope left open the outer commit must return false, since it cannot save
      // the outer half alone.
      if (each.outer_commits) EXPECT_EQ(outer.commit(), each.inner_commits);
    }
    EXPECT_EQ(getUdb()->gold, each.gold);
  }
  // Later changes land on their own again.
  storeGold(7);
  EXPECT_EQ(query("SELECT gold FROM udb"), Rows{{"7"}});
}

TEST_F(SaveFileTest, TransactionThatCannotBeginWritesNothing) {
  load(device);
  sqlite3* other = nullptr;
  sqlite3_open(savePath().c_str(), &other);
  // Holds the write lock, so the game's own BEGIN IMMEDIATE is refused. Reading stays possible for
  // others.
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  ::testing::internal::CaptureStderr();
  {
    Transaction tx;
    // This write has no transaction around it that really began. It has to be dropped, or it would
    // land by itself although the caller asked for all or nothing.
    storeGold(50);
    EXPECT_FALSE(tx.commit());
  }
  std::string log = ::testing::internal::GetCapturedStderr();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_NE(log.find("BEGIN IMMEDIATE"), std::string::npos) << log;
  // Read after the other connection has let go, so the 0 means that the write was dropped and not
  // merely delayed.
  EXPECT_EQ(getUdb()->gold, 0);
}

TEST_F(SaveFileTest, TheTablesAreMadeAsEarlierVersionsMadeThem) {
  load(device);
  // SQLite keeps the text of each CREATE TABLE as it was written, so even spacing and column order
  // are compared. Sorting by rowid gives the order in which the tables were made.
  EXPECT_EQ(query("SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
            (Rows{{"CREATE TABLE setting (music_vol, vibration, lang, ishint, unitname, usegyro)"},
                  {"CREATE TABLE udb (nickname, country_id, gold, diamond, area_id, month, week, weekstep, "
                   "tention_align, is_tutorial_done)"},
                  {"CREATE TABLE myitem (item_id UNIQUE, category_id, num, is_equip, adddate, upddate)"},
                  {"CREATE TABLE todayfish (fish_id, num, max_length, max_weight, cls_size, size, fin_sec, rank)"},
                  {"CREATE TABLE library (fish_id UNIQUE, num, area_id, gmonth, gweek, max_length, max_weight, "
                   "cls_size, size, score, fin_sec, rank, y, m, d)"},
                  {"CREATE TABLE tutorial (id, status)"},
                  {"CREATE TABLE tutorial_item (tutorial_id, tag)"},
                  {"CREATE TABLE bonus (day, status, md)"}}));
}

// Tables of an older file that lack columns: every read of them failed.
TEST_F(SaveFileTest, EveryTableGainsTheColumnsAnOlderFileLacks) {
  // Three more tables are added to the old save, each without its last columns, and each holds or
  // later gets a row that needs them.
  execute(std::string(kOldSave) +
          "CREATE TABLE myitem (item_id UNIQUE, category_id, num, is_equip);"
          "INSERT INTO myitem VALUES ('IT1002', 'IC0001', 2, 1);"
          "CREATE TABLE library (fish_id UNIQUE, num, area_id, gmonth, gweek, max_length, max_weight, "
          "cls_size, size);"
          "INSERT INTO library VALUES ('FS0003', 4, 'AR0002', 5, 2, 410, 900, 'm', 'l');"
          "CREATE TABLE tutorial_item (tutorial_id);");
  ::testing::internal::CaptureStderr();
  load(device);
  const std::string log = ::testing::internal::GetCapturedStderr();

  // A file from before the schema was numbered also gets the starting items.
  const std::vector<MyItem> items = getMyItemAll();
  ASSERT_FALSE(items.empty());
  // The old row comes first, before the starting items added after it, and keeps its two pieces.
  EXPECT_EQ(items[0].item_id, "IT1002");
  EXPECT_EQ(items[0].num, 2);
  // The row had no dates, so it gets a full time stamp of the load, the same in both columns.
  EXPECT_EQ(items[0].adddate.size(), std::string("2026-12-23 07:20:00").size()) << items[0].adddate;
  EXPECT_EQ(items[0].upddate, items[0].adddate);
  const std::optional<Library> record = getLibrary("FS0003");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->max_length, 410);
  EXPECT_EQ(record->score, 0);
  // Missing numbers are filled with the integer 0 and missing texts with an empty text, never with
  // NULL, which query would show as "NULL".
  EXPECT_EQ(query("SELECT typeof(score), rank, y FROM library"), (Rows{{"integer", "", "0"}}));
  addTutorialItem(166, "gold");
  EXPECT_TRUE(getTutorialItem("gold"));
  // Each added column is logged with its table. The last check turns this round: music_vol was in
  // the file already, so it must not be named.
  for (const char* column : {"myitem.adddate", "library.score", "library.d", "tutorial_item.tag"})
    EXPECT_NE(log.find(std::string("column ") + column + " added"), std::string::npos) << column << "\n" << log;
  EXPECT_EQ(log.find("setting.music_vol"), std::string::npos) << log;
}

TEST_F(SaveFileTest, AProfileInAnAreaTheDataDoesNotKnowGoesBackToTheStart) {
  const struct {
    const char* stored;
    const char* area;
    bool logged;
  } cases[] = {{"", "AR0001", true}, {"AR9999", "AR0001", true}, {"AR0002", "AR0002", false}};
  openShippedSave();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Stores the id as it is given, even one no area has. The check happens at load, which is why
    // the log is captured only there.
    setArea(c.stored);
    close();
    ::testing::internal::CaptureStderr();
    load(device);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(getUdb()->area_id, c.area);
    // The log must speak up exactly when the area was changed, so the known AR0002 has to pass in
    // silence.
    EXPECT_EQ(log.find("is not in the master data") != std::string::npos, c.logged) << log;
  }
}

TEST_F(SaveFileTest, EveryWriteTheSaveRefusesIsToldWithItsCause) {
  const struct {
    Refusal cause;
    const char* logged;
  } cases[] = {{Refusal::ReadOnly, "(read-only)"}, {Refusal::NoSpace, "(no space)"}, {Refusal::Locked, "(locked)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    close();
    load(device);
    sqlite3* other = nullptr;
    switch (c.cause) {
      case Refusal::ReadOnly:
        change("PRAGMA query_only = 1");
        break;
      case Refusal::NoSpace:
        // Caps the file at the pages it has now, so the next write that needs a new page fails as
        // if the disk were full.
        change("PRAGMA max_page_count = " + query("PRAGMA page_count")[0][0]);
        break;
      case Refusal::Locked:
        // Without this the write would wait for the lock; now it fails at once. The other
        // connection then takes the write lock.
        change("PRAGMA busy_timeout = 0");
        sqlite3_open(savePath().c_str(), &other);
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        break;
      // No case uses this cause; it is listed so that the switch covers every value.
      case Refusal::Other:
        break;
    }
    std::vector<Refusal> told;
    onRefusal([&told](Refusal cause) { told.push_back(cause); });
    ::testing::internal::CaptureStderr();
    // A catch with a long rank: a write that needs a new page of the file.
    addTodayFish("FS0001", 1, 500, 2000, "m", "l", 12, std::string(9000, 'a'));
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The handler refers to the local told, so it is removed before that list goes away.
    onRefusal(nullptr);
    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
    // One refused write must give exactly one notice, so the whole list is compared and not only
    // its first entry.
    EXPECT_EQ(told, std::vector<Refusal>{c.cause});
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_TRUE(getTodayFishList().empty());
  }
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes, std::streamoff at = 0) {
  // Opening for reading and writing keeps the old content, so the bytes replace only what lies at
  // the given place. This mode fails when the file is missing, and then the second open creates
  // it.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) file.open(path, std::ios::out | std::ios::binary);
  file.seekp(at);
  file << bytes;
}

std::string readBytes(const std::filesystem::path& path) {
  // Reads the whole file unchanged; a missing file gives an empty string.
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(SaveFileTest, UnreadableSaveIsKeptAsideAndAFreshOneStarted) {
  const std::string garbage = "this is no database, only a damaged save of many bytes ......................";
  writeBytes(savePath(), garbage);
  ::testing::internal::CaptureStderr();
  load(device);
  std::string log = ::testing::internal::GetCapturedStderr();

  std::vector<std::string> aside = damagedFiles();
  ASSERT_EQ(aside.size(), 1u);
  // The name ends in a date and time that change with each run, so only its length is compared.
  EXPECT_EQ(aside[0].size(), std::string("kelpra.db.damaged-20261223-072000").size()) << aside[0];
  // The damaged file must be kept byte for byte, so that it can still be looked at or rescued
  // later.
  EXPECT_EQ(readBytes(device.documents / aside[0]), garbage);
  EXPECT_NE(log.find(aside[0]), std::string::npos) << log;
  EXPECT_EQ(getSetting()->lang, "jpn");
  EXPECT_EQ(query("SELECT count(*) FROM myitem"), Rows{{"5"}});
}

TEST_F(SaveFileTest, SaveFailingItsQuickCheckIsKeptAside) {
  load(device);
  // 300 catches make the file grow well past its second page, so there is something real to
  // overwrite.
  for (int i = 0; i < 300; ++i) addTodayFish("FS" + std::to_string(i), 1, i, i, "m", "m", 1, "a");
  close();
  // Overwrite the second page of the file with noise.
  writeBytes(savePath(), std::string(4096, '\x5a'), 4096);
  std::string damaged = readBytes(savePath());
  ::testing::internal::CaptureStderr();
  load(device);
  ::testing::internal::GetCapturedStderr();

  std::vector<std::string> aside = damagedFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(device.documents / aside[0]), damaged);
  // Nothing of the old save is carried over: the catches are gone and the profile is a new one.
  EXPECT_TRUE(getTodayFishList().empty());
  EXPECT_EQ(getUdb()->nickname, "Player");
}

TEST_F(SaveFileTest, SecondDamageOnTheSameSecondKeepsBothFiles) {
  for (int i = 0; i < 2; ++i) {
    close();
    // On the second pass this overwrites the header of the fresh save that the first pass left, so
    // it is damaged again. Both loads usually fall in the same second and would give the same
    // name, yet the second file must not replace the first.
    writeBytes(savePath(), "damaged save number " + std::to_string(i) +
                               " ................................................");
    ::testing::internal::CaptureStderr();
    load(device);
    ::testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(damagedFiles().size(), 2u);
}

}  // namespace
}  // namespace game::db
