/*
 * Keeps the player's save in an SQLite database and offers functions to read and change it. load
 * opens the file, falling back to a fresh or in-memory save, then creates the tables and does the
 * first-run or migration work in one transaction. Reads step a Statement directly, while changes
 * go through run, which refuses them once the open transaction has failed. The connection and the
 * transaction state are plain globals without a lock, so the functions must not be called from
 * several threads at once.
 */
#include "game/libs/db.h"

#include <sqlite3.h>

#include <ctime>
#include <initializer_list>

#include "engine/runtime/runtime.h"
#include "game/libs/data.h"
#include "game/libs/init.h"
#include "game/libs/format.h"
#include "game/libs/globals.h"

namespace game::db {

namespace {

// Null while no database is open. A failed open can still leave a handle here that has to be
// closed.
sqlite3* handle = nullptr;

// A value bound to a statement. Nothing the game stores is spliced into SQL.
struct Param {
  // Tells which of the three value members counts; the others keep their defaults.
  enum class Kind { Integer, Real, Text } kind;
  std::int64_t integer = 0;
  double real = 0;
  // Not owned: the text must live until the parameter is bound, at which point SQLite makes its
  // copy.
  std::string_view text;

  Param(int value) : kind(Kind::Integer), integer(value) {}
  Param(std::int64_t value) : kind(Kind::Integer), integer(value) {}
  Param(double value) : kind(Kind::Real), real(value) {}
  Param(std::string_view value) : kind(Kind::Text), text(value) {}
  // Needed for literals: without it a literal would take two user-defined conversions to become a
  // Param, which the language does not do implicitly.
  Param(const char* value) : kind(Kind::Text), text(value) {}
  Param(const std::string& value) : kind(Kind::Text), text(value) {}
};

// sqlite3_errmsg describes the connection's most recent call, so log before making another one.
void logFailure(std::string_view sql) {
  utils::log("save database: \"" + std::string(sql) + "\" failed: " + sqlite3_errmsg(handle));
}

// One prepared statement with its parameters bound. Without an open database,
// or when preparing fails, it yields no rows and changes nothing.
class Statement {
 public:
  Statement(std::string_view sql, std::initializer_list<Param> params) : sql_(sql) {
    if (prepare()) bindAll(params.begin(), params.end());
  }
  Statement(std::string_view sql, const std::vector<Param>& params) : sql_(sql) {
    if (prepare()) bindAll(params.begin(), params.end());
  }
  // Finalizing null does nothing, so a statement that failed to prepare needs no special case.
  // Copies are forbidden because two owners would finalize the same statement twice.
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Steps to the next row; false at the end or on a failure.
  bool next() {
    if (statement_ == nullptr) return false;
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) {
      logFailure(sql_);
      failed_ = true;
    }
    // Callers must stop at false: another step after the end would start the statement over from
    // its first row.
    return false;
  }
  // Whether no row came because the statement failed (a busy save, for one),
  // not because there was none.
  bool failed() const { return failed_ || statement_ == nullptr; }
  // A change takes effect through stepping, not through preparing. Rows that come back are
  // dropped.
  void run() {
    while (next()) {
    }
  }

  // The readers are valid only after next returned true. Columns count from 0, unlike parameters,
  // and SQLite converts on reading: NULL or non-numeric text comes out as 0.
  std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
  int small(int column) const { return sqlite3_column_int(statement_, column); }
  double real(int column) const { return sqlite3_column_double(statement_, column); }
  std::string text(int column) const {
    // SQLite owns this buffer and may release it at the next step, so the text is copied out. NULL
    // becomes "".
    const unsigned char* value = sqlite3_column_text(statement_, column);
    return value ? reinterpret_cast<const char*>(value) : "";
  }

 private:
  bool prepare() {
    // Nothing is logged here, yet failed still reports true because statement_ stays null.
    if (handle == nullptr) return false;
    if (sqlite3_prepare_v2(handle, sql_.data(), static_cast<int>(sql_.size()), &statement_, nullptr) ==
        SQLITE_OK)
      return true;
    logFailure(sql_);
    failed_ = true;
    return false;
  }
  template <typename Iterator>
  void bindAll(Iterator first, Iterator last) {
    // SQLite numbers its parameters from 1.
    int index = 1;
    for (; first != last; ++first) bind(index++, *first);
  }
  void bind(int index, const Param& param) {
    switch (param.kind) {
      case Param::Kind::Integer:
        sqlite3_bind_int64(statement_, index, param.integer);
        break;
      case Param::Kind::Real:
        sqlite3_bind_double(statement_, index, param.real);
        break;
      case Param::Kind::Text:
        // SQLITE_TRANSIENT makes SQLite copy the text now. The statement is stepped after the
        // constructor returns, when a temporary passed as a parameter may be gone.
        sqlite3_bind_text(statement_, index, param.text.data(), static_cast<int>(param.text.size()),
                          SQLITE_TRANSIENT);
        break;
    }
  }

  // An own copy, because the view passed in may refer to a temporary and next still needs the text
  // for its log line.
  std::string sql_;
  sqlite3_stmt* statement_ = nullptr;
  bool failed_ = false;
};

// The open transaction: how many scopes are nested in it, and whether it can
// still commit (false once BEGIN failed or an inner scope rolled back).
int transactionDepth = 0;
// Goes back to true when the outermost scope is destroyed, so one failed transaction does not
// block the next.
bool transactionSound = true;

// Runs a change. Inside a transaction a failed change dooms the whole of it,
// and once doomed later changes are refused, so no part lands on its own.
void run(std::string_view sql, const std::vector<Param>& params = {}) {
  if (transactionDepth > 0 && !transactionSound) {
    utils::log("save database: \"" + std::string(sql) + "\" refused: its transaction already failed");
    return;
  }
  Statement change(sql, params);
  change.run();
  // Outside a transaction SQLite commits each statement by itself, so there a failure affects that
  // one change and is only logged.
  if (change.failed() && transactionDepth > 0) transactionSound = false;
}

// Runs a statement of transaction control; false when SQLite refuses it.
bool control(const char* sql) {
  // Without a database BEGIN counts as failed, so a Transaction starts out doomed and its changes
  // are refused.
  if (handle == nullptr) return false;
  if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  logFailure(sql);
  return false;
}

// The game's calendar (a replay's is the recorded one); the machine's when no
// game runs.
std::tm localNow() { return App != nullptr ? App->localTime() : engine::machineLocalTime(); }

// As SQLite's datetime('now', 'localtime') writes it, from the game's calendar.
std::string localStamp() {
  std::tm now = localNow();
  char stamp[32];
  // Zero-padded parts from year down to second make these texts sort in time order, which the
  // queries ordered by adddate rely on.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &now);
  return stamp;
}

bool isJapanese(const engine::device::Device& device) {
  std::string code = device.languageCode();
  // Only the bare code matches; "ja-JP" would count as not Japanese.
  return code == "ja" || code == "JA";
}

// Every column is declared without a type, so each value keeps the form it was
// bound in: numbers as numbers, texts as texts.
constexpr const char* kTables[] = {
    "CREATE TABLE IF NOT EXISTS setting (music_vol, vibration, lang, ishint, unitname, usegyro)",
    "CREATE TABLE IF NOT EXISTS udb (nickname, country_id, gold, diamond, area_id, month, week, weekstep, "
    "tention_align, is_tutorial_done)",
    "CREATE TABLE IF NOT EXISTS myitem (item_id UNIQUE, category_id, num, is_equip, adddate, upddate)",
    "CREATE TABLE IF NOT EXISTS todayfish "
    "(fish_id, num, max_length, max_weight, cls_size, size, fin_sec, rank)",
    "CREATE TABLE IF NOT EXISTS library (fish_id UNIQUE, num, area_id, gmonth, gweek, "
    "max_length, max_weight, cls_size, size, score, fin_sec, rank, y, m, d)",
    "CREATE TABLE IF NOT EXISTS tutorial (id, status)",
    "CREATE TABLE IF NOT EXISTS tutorial_item (tutorial_id, tag)",
    "CREATE TABLE IF NOT EXISTS bonus (day, status, md)",
};

// Whether the file is a save SQLite can read. A file held busy by another
// program is not damaged, only busy.
bool passesQuickCheck() {
  sqlite3_stmt* check = nullptr;
  int result = sqlite3_prepare_v2(handle, "PRAGMA quick_check", -1, &check, nullptr);
  if (result == SQLITE_OK) result = sqlite3_step(check);
  const unsigned char* verdict = result == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  // Compared before the finalize below, which frees the text that verdict points to. A sound file
  // gives the single row "ok"; other text describes damage.
  bool ok = verdict != nullptr && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
  sqlite3_finalize(check);
  if (result == SQLITE_BUSY || result == SQLITE_LOCKED) {
    utils::log(std::string("save database is busy: ") + sqlite3_errstr(result));
    // Answering false here would make openSave rename a healthy save aside just because another
    // program holds it.
    return true;
  }
  return ok;
}

// Creates the file when there is none. After false the caller has to call close, since the handle
// may be set even then.
bool openFile(const std::filesystem::path& path) {
  int result = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) {
    utils::log("save database " + path.string() + " cannot be opened: " + sqlite3_errstr(result));
    return false;
  }
  // Lets SQLite wait for another program's lock up to this limit before it reports the save as
  // busy.
  sqlite3_busy_timeout(handle, init::saveBusyTimeOut);
  return passesQuickCheck();
}

std::filesystem::path damagedName(const std::filesystem::path& path) {
  std::tm now = localNow();
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &now);
  std::filesystem::path aside = path.string() + ".damaged-" + stamp;
  // Two damaged saves within the same second would share a name; the second gets "-2", the next
  // "-3".
  for (int n = 2; std::filesystem::exists(aside); ++n)
    aside = path.string() + ".damaged-" + stamp + "-" + std::to_string(n);
  return aside;
}

// Renames the save and its journal aside; false if the save stays where it is.
bool moveAside(const std::filesystem::path& path) {
  std::filesystem::path aside = damagedName(path);
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  if (error) {
    utils::log("damaged save " + path.string() + " cannot be renamed aside (" + error.message() + ")");
    return false;
  }
  // A journal left beside the fresh save would be played back into it.
  std::filesystem::path journal = path.string() + "-journal";
  if (std::filesystem::exists(journal)) std::filesystem::rename(journal, aside.string() + "-journal", error);
  utils::log("save " + path.string() + " is damaged; kept as " + aside.string() + ", a new save is started");
  return true;
}

// Tries the file as it is, then a fresh file after moving the old one aside, and last a save in
// memory, which is lost on close.
void openSave(const std::filesystem::path& path) {
  if (openFile(path)) return;
  close();
  // close has to come before this, so the file is not renamed under an open connection. Without an
  // existing file there is nothing to move, and the memory save is next.
  if (std::filesystem::exists(path) && moveAside(path) && openFile(path)) return;
  // The damaged file stays untouched; this run plays on a save in memory.
  close();
  utils::log("playing without a save file this time");
  sqlite3_open(":memory:", &handle);
}

std::vector<std::string> columnsOf(std::string_view table) {
  std::vector<std::string> names;
  // A table name cannot be a bound parameter, so it is spliced in; pass only names fixed in the
  // code. Field 1 of table_info is the column's name.
  Statement columns("PRAGMA table_info(" + std::string(table) + ")", {});
  while (columns.next()) names.push_back(columns.text(1));
  return names;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& each : names) {
    if (each == name) return true;
  }
  return false;
}

// Whether the table holds a row; nothing when the save could not be read, so a
// busy or failing save is never taken for an empty one.
std::optional<bool> hasRow(std::string_view table) {
  Statement row("SELECT 1 FROM " + std::string(table) + " LIMIT 1", {});
  if (row.next()) return true;
  if (row.failed()) return std::nullopt;
  return false;
}

// The schema this version writes, kept in the file's user_version. 0 is a file
// from before it was recorded.
constexpr int kSchemaVersion = 1;

int schemaVersion() {
  Statement version("PRAGMA user_version", {});
  return version.next() ? version.small(0) : 0;
}

// A column with the value it takes on the first run, or when an older file
// lacks it.
struct Column {
  // Spliced into SQL by insertRow and addMissingColumns, so it has to be a plain identifier from
  // the code.
  const char* name;
  // A Param does not own its text, so a text here must outlive the whole row, as a literal does.
  Param first;
};

// usegyro must stay the last entry, because migrate replaces the value of whatever stands at the
// back.
std::vector<Column> settingRow(const engine::device::Device& device) {
  bool japanese = isJapanese(device);
  return {{"music_vol", 5},
          {"vibration", 1},
          {"lang", japanese ? init::defaultLanguage : "eng"},
          {"ishint", 0},
          {"unitname", japanese ? init::defaultUnitname : "in_lb"},
          {"usegyro", 1}};
}

// Serves both a new profile and the filling in of columns an older file lacks, so a new udb column
// needs its default here.
std::vector<Column> profileRow() {
  return {{"nickname", "Player"},
          {"country_id", init::defaultCountry},
          {"gold", 0},
          {"diamond", 0},
          {"area_id", init::defaultAreaID},
          {"month", init::defaultMonth},
          {"week", init::defaultWeek},
          {"weekstep", 0},
          {"tention_align", "left"},
          {"is_tutorial_done", 0}};
}

// Builds names and marks in step: columns a and b give "(a, b) VALUES (?, ?)". The values are
// collected in the same order, so each lands in its own column.
void insertRow(std::string_view table, const std::vector<Column>& row) {
  std::string names;
  std::string marks;
  for (const Column& column : row) {
    names += std::string(names.empty() ? "" : ", ") + column.name;
    marks += marks.empty() ? "?" : ", ?";
  }
  std::vector<Param> values;
  for (const Column& column : row) values.push_back(column.first);
  run("INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + marks + ")", values);
}

// Adds the columns an older file lacks, each filled with its first-run value.
void addMissingColumns(std::string_view table, const std::vector<Column>& row) {
  // Read once before the first change; a column already present keeps the player's value.
  std::vector<std::string> present = columnsOf(table);
  for (const Column& column : row) {
    if (contains(present, column.name)) continue;
    run("ALTER TABLE " + std::string(table) + " ADD COLUMN " + column.name);
    // ADD COLUMN leaves NULL in the existing rows, which would read back as 0 or "", so the
    // first-run value is written at once.
    run("UPDATE " + std::string(table) + " SET " + column.name + " = ?", {column.first});
    utils::log("save: column " + std::string(table) + "." + column.name + " added");
  }
}

bool holdsItem(std::string_view item_id) {
  return Statement("SELECT 1 FROM myitem WHERE item_id = ?", {item_id}).next();
}

// Writes whichever first-run row is missing: the profile, the first bonus day
// and, on a file that may hold a first run cut short, the starting items (a
// later file may lack them because the player used them up). Returns what it
// wrote; nothing is written when the save cannot be read.
std::vector<std::string> writeMissingFirstRunRows(bool itemsToo) {
  std::vector<std::string> written;
  std::optional<bool> profile = hasRow("udb");
  std::optional<bool> bonus = hasRow("bonus");
  // Both checks are made before the first write, so a save that cannot be read is not given a
  // second profile or bonus row.
  if (!profile || !bonus) return written;
  if (!*profile) {
    insertRow("udb", profileRow());
    written.push_back("profile");
  }
  if (!*bonus) {
    addLastBonus(1);
    written.push_back("bonus day 1");
  }
  if (!itemsToo) return written;
  for (const init::StartingItem& item : init::defaultItem) {
    // A held item is skipped because addMyItem would add to its count, and an unknown one because
    // addMyItem would write nothing while the log claimed it. The master data has to be loaded
    // before this, or no starting item is known.
    if (holdsItem(item.item_id) || data::getItem(item.item_id) == nullptr) continue;
    addMyItem(item.item_id, item.num, item.is_equip);
    written.push_back(std::string(item.item_id));
  }
  return written;
}

void firstRun(const engine::device::Device& device) {
  insertRow("setting", settingRow(device));
  writeMissingFirstRunRows(true);
}

void migrate(const engine::device::Device& device, int version) {
  if (version > kSchemaVersion) {
    utils::log("save was written by a newer version (schema " + std::to_string(version) +
               "); it is used as it is, reading and writing only the columns this version knows");
  } else {
    std::vector<Column> setting = settingRow(device);
    // Counts only for a file that has no usegyro column; an existing one is not overwritten by
    // addMissingColumns.
    setting.back().first = device.hasGyroscope() ? 1 : 0;  // usegyro
    addMissingColumns("setting", setting);
    addMissingColumns("udb", profileRow());
  }
  // Starting items are repaired only at version 0. From version 1 on, a missing item may simply
  // have been used up.
  std::vector<std::string> repaired = writeMissingFirstRunRows(version == 0);
  if (!repaired.empty()) {
    std::string list;
    for (const std::string& each : repaired) list += (list.empty() ? "" : ", ") + each;
    utils::log("save: a first run cut short is completed; written: " + list);
  }
  // Applies to an existing column too, so a save carried to a device without the sensor has the
  // setting switched off.
  if (!device.hasGyroscope()) setSettingGyro(0);
}

// Reads by position, so the order here, in kMyItemColumns and in the MyItem struct must stay the
// same.
MyItem readMyItem(const Statement& row) {
  return {row.text(0), row.text(1), row.small(2), row.small(3), row.text(4), row.text(5)};
}

std::vector<MyItem> myItems(std::string_view sql, std::initializer_list<Param> params) {
  std::vector<MyItem> items;
  Statement rows(sql, params);
  while (rows.next()) items.push_back(readMyItem(rows));
  return items;
}

constexpr const char* kTodayFishColumns =
    "SELECT fish_id, num, max_length, max_weight, cls_size, size, fin_sec, rank FROM todayfish";

// Tied to the order of kTodayFishColumns: field 6, for example, is fin_sec and is read as a real.
TodayFish readTodayFish(const Statement& row) {
  return {row.text(0), row.small(1), row.small(2), row.small(3),
          row.text(4), row.text(5),  row.real(6),  row.text(7)};
}

constexpr const char* kLibraryColumns =
    "SELECT fish_id, num, area_id, gmonth, gweek, max_length, max_weight, cls_size, size, score, fin_sec, "
    "rank, "
    "y, m, d FROM library";

// Tied to the order of kLibraryColumns. Field 9, the score, is read as 64 bits; the other whole
// numbers are read as int.
Library readLibrary(const Statement& row) {
  return {row.text(0),  row.small(1), row.text(2),   row.small(3),  row.small(4),
          row.small(5), row.small(6), row.text(7),   row.text(8),   row.integer(9),
          row.real(10), row.text(11), row.small(12), row.small(13), row.small(14)};
}

}  // namespace

Transaction::Transaction() : outermost_(transactionDepth == 0) {
  // SQLite does not nest BEGIN, so only the outermost scope sends it. IMMEDIATE takes the write
  // lock up front, so waiting for another program happens here and not halfway through the
  // changes.
  if (outermost_) transactionSound = control("BEGIN IMMEDIATE");
  ++transactionDepth;
}

Transaction::~Transaction() {
  // Reached when a scope is left without commit, by an early return or an exception. An inner
  // scope only marks the transaction as failed; the outermost then rolls back in its commit or
  // here.
  if (!finished_) {
    transactionSound = false;
    --transactionDepth;
    // Autocommit is 0 only while a transaction is open. SQLite ends one by itself on some errors,
    // and a ROLLBACK after that would fail.
    if (outermost_ && handle != nullptr && sqlite3_get_autocommit(handle) == 0) control("ROLLBACK");
  }
  if (outermost_) transactionSound = true;
}

bool Transaction::commit() {
  // A second call must not lower the depth again.
  if (finished_) return false;
  finished_ = true;
  --transactionDepth;
  // An inner commit writes nothing yet. True only means the outer scope can still commit, and that
  // scope decides whether the changes land.
  if (!outermost_) return transactionSound;
  if (transactionSound && control("COMMIT")) return true;
  // A failed COMMIT (or a doomed change) must not stay open for the next scope.
  if (handle != nullptr && sqlite3_get_autocommit(handle) == 0) control("ROLLBACK");
  transactionSound = false;
  return false;
}

void load(const engine::device::Device& device) {
  // Releases the connection of an earlier load, so calling this again does not leak it.
  close();
  openSave(device.documentsFolder() / "kelpra.db");
  // One lock over the whole start-up work: a second copy of the game started
  // at the same moment waits here, then finds the first run done.
  Transaction tx;
  // Harmless on an existing save, since each statement creates its table only if it is absent.
  // Columns added to these texts later reach old files through addMissingColumns.
  for (const char* table : kTables) run(table);
  initial(device);
  tx.commit();
}

void close() {
  // Closing null is allowed, so this may be called at any time. Resetting the handle turns later
  // reads and changes into no-ops.
  sqlite3_close_v2(handle);
  handle = nullptr;
}

void initSetting(const engine::device::Device& device) {
  Transaction tx;
  // A row in setting is the mark that a first run has happened.
  std::optional<bool> settled = hasRow("setting");
  if (!settled) {
    utils::log("save cannot be read now; the first-run and migration work waits for the next start");
    // Leaving without commit dooms the enclosing transaction as well, so when load is the caller
    // its table creation is rolled back too.
    return;
  }
  int version = schemaVersion();
  if (*settled) {
    migrate(device, version);
  } else {
    firstRun(device);
  }
  if (version < kSchemaVersion) run("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  tx.commit();
}

void initial(const engine::device::Device& device) {
  Transaction tx;
  initSetting(device);
  // The hint flag does not survive a restart: each successful start sets it back to 0.
  setSettingHint(0);
  tx.commit();
}

std::optional<Setting> getSetting() {
  Statement row("SELECT music_vol, vibration, lang, ishint, unitname, usegyro FROM setting LIMIT 1", {});
  // No row and a failed read look the same to the caller.
  if (!row.next()) return std::nullopt;
  return Setting{row.small(0), row.small(1), row.text(2), row.small(3), row.text(4), row.small(5)};
}

// Like the setters below, it has no WHERE because the table holds a single row. Without that row
// nothing is changed.
void setSettingMusicVolume(int step) {
  run("UPDATE setting SET music_vol = ?", {step});
}
void setSettingVibration(int flag) {
  run("UPDATE setting SET vibration = ?", {flag});
}
void setSettingLang(std::string_view lang) {
  run("UPDATE setting SET lang = ?", {lang});
}
void setSettingHint(int flag) {
  run("UPDATE setting SET ishint = ?", {flag});
}
void setSettingUnitname(std::string_view unitname) {
  run("UPDATE setting SET unitname = ?", {unitname});
}
void setSettingGyro(int flag) {
  run("UPDATE setting SET usegyro = ?", {flag});
}

std::optional<Udb> getUdb() {
  Statement row(
      "SELECT nickname, country_id, gold, diamond, area_id, month, week, weekstep, tention_align, "
      "is_tutorial_done FROM udb LIMIT 1",
      {});
  if (!row.next()) return std::nullopt;
  return Udb{row.text(0),  row.text(1),  row.integer(2), row.integer(3), row.text(4),
             row.small(5), row.small(6), row.small(7),   row.text(8),    row.small(9)};
}

// Replaces the balance and does not add to it; the caller works out the new total.
void setGold(std::int64_t total) {
  run("UPDATE udb SET gold = ?", {total});
}
void setDiamond(std::int64_t total) {
  run("UPDATE udb SET diamond = ?", {total});
}
void setArea(std::string_view area_id) {
  run("UPDATE udb SET area_id = ?", {area_id});
}
void setTentionAlign(std::string_view side) {
  run("UPDATE udb SET tention_align = ?", {side});
}
void setTutorial(int done) {
  run("UPDATE udb SET is_tutorial_done = ?", {done});
}

// Moves the game calendar one step on, with four weeks to a month. From month 12, week 4 and the
// last step, weekstep returns to 0, week 5 becomes 1 and month 13 becomes 1.
void forwardWeek() {
  std::optional<Udb> profile = getUdb();
  if (!profile) return;
  int month = profile->month;
  int week = profile->week;
  int weekstep = profile->weekstep + 1;
  if (weekstep >= init::defaultWeekStep) {
    weekstep = 0;
    if (++week > 4) {
      week = 1;
      if (++month > 12) month = 1;
    }
  }
  // One statement writes all three parts, so no half-advanced date can be stored.
  run("UPDATE udb SET month = ?, week = ?, weekstep = ?", {month, week, weekstep});
}

std::vector<TodayFish> getTodayFishList() {
  std::vector<TodayFish> list;
  // Most caught first; among equal counts the shorter fish comes first.
  Statement rows(std::string(kTodayFishColumns) + " ORDER BY num DESC, max_length ASC", {});
  while (rows.next()) list.push_back(readTodayFish(rows));
  return list;
}

std::optional<TodayFish> getTodayFishDetail(std::string_view fish_id) {
  Statement row(std::string(kTodayFishColumns) + " WHERE fish_id = ? LIMIT 1", {fish_id});
  if (!row.next()) return std::nullopt;
  return readTodayFish(row);
}

void addTodayFish(std::string_view fish_id, int n, int length, int weight, std::string_view cls_size,
                  std::string_view size, double fin_sec, std::string_view rank) {
  std::optional<TodayFish> held = getTodayFishDetail(fish_id);
  if (!held) {
    run("INSERT INTO todayfish (fish_id, num, max_length, max_weight, cls_size, size, fin_sec, rank) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {fish_id, n, length, weight, cls_size, size, fin_sec, rank});
  } else if (length < held->max_length) {
    // A shorter fish only adds to the count: with 3 held and a record of 50, one more of length 40
    // gives num 4 and leaves the record alone.
    run("UPDATE todayfish SET num = num + ? WHERE fish_id = ?", {n, fish_id});
  } else {
    // An equal length also lands here, so the latest catch wins a tie. max_weight is thus the
    // weight of the longest fish, not the greatest weight seen.
    run("UPDATE todayfish SET num = num + ?, max_length = ?, max_weight = ?, cls_size = ?, size = ?, "
        "fin_sec = ?, rank = ? WHERE fish_id = ?",
        {n, length, weight, cls_size, size, fin_sec, rank, fish_id});
  }
}

void resetTodayFish() {
  run("DELETE FROM todayfish");
}

std::optional<Library> getLibrary(std::string_view fish_id) {
  // Needs no LIMIT, since fish_id is UNIQUE in this table.
  Statement row(std::string(kLibraryColumns) + " WHERE fish_id = ?", {fish_id});
  if (!row.next()) return std::nullopt;
  return readLibrary(row);
}

std::vector<Library> getLibraryList(std::optional<std::string_view> cls_size) {
  std::vector<Library> list;
  std::string sql = kLibraryColumns;
  // Statement cannot be copied; this works because either branch is constructed directly in
  // `rows`.
  Statement rows = cls_size ? Statement(sql + " WHERE cls_size = ? ORDER BY max_length ASC", {*cls_size})
                            : Statement(sql + " ORDER BY max_length ASC", {});
  while (rows.next()) list.push_back(readLibrary(rows));
  return list;
}

void addLibrary(std::string_view fish_id, int n, std::string_view area_id, int gmonth, int gweek, int length,
                int weight, std::string_view cls_size, std::string_view size, std::int64_t score,
                double fin_sec, std::string_view rank) {
  std::tm today = localNow();
  // tm_year counts from 1900 and tm_mon from 0.
  int y = today.tm_year + 1900;
  int m = today.tm_mon + 1;
  int d = today.tm_mday;
  std::optional<Library> held = getLibrary(fish_id);
  if (!held) {
    run("INSERT INTO library (fish_id, num, area_id, gmonth, gweek, max_length, max_weight, cls_size, size, "
        "score, fin_sec, rank, y, m, d) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {fish_id, n, area_id, gmonth, gweek, length, weight, cls_size, size, score, fin_sec, rank, y, m, d});
  } else if (length < held->max_length) {
    // The date changes even for a shorter fish, so y, m and d tell of the last catch, while gmonth
    // and gweek belong to the record.
    run("UPDATE library SET num = num + ?, y = ?, m = ?, d = ? WHERE fish_id = ?", {n, y, m, d, fish_id});
  } else {
    // A new record: the first catch's area and score stay.
    run("UPDATE library SET num = num + ?, max_length = ?, max_weight = ?, cls_size = ?, size = ?, fin_sec = "
        "?, "
        "rank = ?, y = ?, m = ?, d = ?, gmonth = ?, gweek = ? WHERE fish_id = ?",
        {n, length, weight, cls_size, size, fin_sec, rank, y, m, d, gmonth, gweek, fish_id});
  }
}

constexpr const char* kMyItemColumns =
    "SELECT item_id, category_id, num, is_equip, adddate, upddate FROM myitem";

std::vector<MyItem> getMyItemActive() {
  return myItems(std::string(kMyItemColumns) + " WHERE is_equip = 1 ORDER BY category_id", {});
}

std::vector<MyItem> getMyItemAll() {
  // Items added within the same second share an adddate; rowid breaks the tie.
  return myItems(std::string(kMyItemColumns) + " ORDER BY adddate, rowid", {});
}

std::vector<MyItem> getMyItemCategory(std::string_view category_id) {
  return myItems(std::string(kMyItemColumns) + " WHERE category_id = ? ORDER BY adddate, rowid",
                 {category_id});
}

void addMyItem(std::string_view item_id, int n, int equip) {
  // Stores exactly 0 or 1, because getMyItemActive looks for is_equip = 1.
  int flag = equip == 1 ? 1 : 0;
  const data::Row* item = data::getItem(item_id);
  if (item == nullptr) return;
  Statement held("SELECT 1 FROM myitem WHERE item_id = ?", {item_id});
  if (held.next()) {
    // For a held item n is added to the count, but the equip flag is replaced, so adding with
    // equip 0 also takes the item off.
    run("UPDATE myitem SET num = num + ?, is_equip = ?, upddate = ? WHERE item_id = ?",
        {n, flag, localStamp(), item_id});
  } else {
    // One stamp for both columns, so a new item's adddate and upddate cannot differ by a second.
    std::string now = localStamp();
    run("INSERT INTO myitem (item_id, category_id, num, is_equip, adddate, upddate) VALUES (?, ?, ?, ?, ?, ?)",
        {item_id, item->text("category_id"), n, flag, now, now});
  }
}

// Sets the count outright. At 0 the row remains until deleteMyItem removes it.
void updateMyItemNum(std::string_view item_id, int n) {
  run("UPDATE myitem SET num = ?, upddate = ? WHERE item_id = ?", {n, localStamp(), item_id});
}

void updateMyItemEquip(std::string_view item_id, int flag) {
  const data::Row* item = data::getItem(item_id);
  if (item == nullptr) return;
  Transaction tx;
  // Must come before the next update, which it would otherwise undo, as the item belongs to this
  // category. The transaction keeps a failure in between from leaving the category with nothing
  // equipped.
  updateMyItemDequip(item->text("category_id"));
  run("UPDATE myitem SET is_equip = ? WHERE item_id = ?", {flag, item_id});
  tx.commit();
}

void updateMyItemDequip(std::string_view category_id) {
  run("UPDATE myitem SET is_equip = 0 WHERE category_id = ?", {category_id});
}

void deleteMyItem(std::string_view item_id) {
  run("DELETE FROM myitem WHERE item_id = ?", {item_id});
}

std::optional<Tutorial> getTutorial() {
  // The row with the highest id counts as the current one.
  Statement row("SELECT id, status FROM tutorial ORDER BY id DESC LIMIT 1", {});
  if (!row.next()) return std::nullopt;
  return Tutorial{row.small(0), row.text(1)};
}

void addTutorial(int id, std::string_view status) {
  run("INSERT INTO tutorial (id, status) VALUES (?, ?)", {id, status});
}

void updateTutorial(int id, std::string_view status) {
  // id is not unique in this table, so every row with this id is changed.
  run("UPDATE tutorial SET status = ? WHERE id = ?", {status, id});
}

void resetTutorial() {
  // Clears tutorial only; the tags in tutorial_item stay.
  run("DELETE FROM tutorial");
}

std::optional<TutorialItem> getTutorialItem(std::string_view tag) {
  Statement row("SELECT tutorial_id, tag FROM tutorial_item WHERE tag = ? LIMIT 1", {tag});
  if (!row.next()) return std::nullopt;
  return TutorialItem{row.small(0), row.text(1)};
}

void addTutorialItem(int tutorial_id, std::string_view tag) {
  run("INSERT INTO tutorial_item (tutorial_id, tag) VALUES (?, ?)", {tutorial_id, tag});
}

std::optional<Bonus> getLastBonus() {
  // Rows are added and not replaced, so the highest day is taken as the last one.
  Statement row("SELECT day, status, md FROM bonus ORDER BY day DESC LIMIT 1", {});
  if (!row.next()) return std::nullopt;
  return Bonus{row.small(0), row.text(1), row.text(2)};
}

void addLastBonus(int day) {
  run("INSERT INTO bonus (day, status, md) VALUES (?, ?, ?)", {day, "done", todayText()});
}

// Month and day carry no leading zero, so the seventh of March ends in "-3-7". Compare these texts
// for equality only; they do not sort by date.
std::string todayText() {
  std::tm today = localNow();
  return std::to_string(today.tm_year + 1900) + "-" + std::to_string(today.tm_mon + 1) + "-" +
         std::to_string(today.tm_mday);
}

}  // namespace game::db
