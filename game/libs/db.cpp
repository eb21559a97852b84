#include "game/libs/db.h"

#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <variant>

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

std::function<void(Refusal)> refusalListener;
bool inMemory = false;

Refusal refusalOf(int code) {
  switch (code & 0xff) {
    case SQLITE_READONLY:
      return Refusal::ReadOnly;
    case SQLITE_FULL:
      return Refusal::NoSpace;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Refusal::Locked;
    default:
      return Refusal::Other;
  }
}

void logFailure(std::string_view sql, int code) {
  utils::log("save database: \"" + std::string(sql) + "\" failed (" + causeName(refusalOf(code)) +
             "): " + sqlite3_errmsg(handle));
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
      logFailure(sql_, result);
      failed_ = true;
      code_ = result;
    }
    return false;
  }
  // Whether no row came because the statement failed (a busy save, for one),
  // not because there was none.
  bool failed() const { return failed_ || statement_ == nullptr; }
  // SQLite's code for the failure; SQLITE_OK when there was no save to ask.
  int code() const { return code_; }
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
    if (handle == nullptr) return false;
    code_ = sqlite3_prepare_v2(handle, sql_.data(), static_cast<int>(sql_.size()), &statement_, nullptr);
    if (code_ == SQLITE_OK) return true;
    logFailure(sql_, code_);
    failed_ = true;
    return false;
  }
  template <typename Iterator>
  void bindAll(Iterator first, Iterator last) {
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
        sqlite3_bind_text(statement_, index, param.text.data(), static_cast<int>(param.text.size()),
                          SQLITE_TRANSIENT);
        break;
    }
  }

  std::string sql_;
  sqlite3_stmt* statement_ = nullptr;
  bool failed_ = false;
  int code_ = SQLITE_OK;
};

// The open transaction: how many scopes are nested in it, and whether it can
// still commit (false once BEGIN failed or an inner scope rolled back).
int transactionDepth = 0;
// Goes back to true when the outermost scope is destroyed, so one failed transaction does not
// block the next.
bool transactionSound = true;

void tellRefusal(int code) {
  if (code != SQLITE_OK && refusalListener) refusalListener(refusalOf(code));
}

// Runs a change. Inside a transaction a failed change dooms the whole of it,
// and once doomed later changes are refused, so no part lands on its own.
std::optional<int> run(std::string_view sql, const std::vector<Param>& params = {}) {
  if (transactionDepth > 0 && !transactionSound) {
    utils::log("save database: \"" + std::string(sql) + "\" refused: its transaction already failed");
    return std::nullopt;
  }
  Statement change(sql, params);
  change.run();
  if (!change.failed()) return sqlite3_changes(handle);
  if (transactionDepth > 0) transactionSound = false;
  tellRefusal(change.code());
  return std::nullopt;
}

// Runs a statement of transaction control; false when SQLite refuses it.
// BEGIN and COMMIT are writes the player hears of; a failed ROLLBACK leaves
// nothing written.
bool control(const char* sql, bool tell = true) {
  if (handle == nullptr) return false;
  int code = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return true;
  logFailure(sql, code);
  if (tell) tellRefusal(code);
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

void openSave(const std::filesystem::path& path) {
  if (openFile(path)) return;
  close();
  if (std::filesystem::exists(path) && moveAside(path) && openFile(path)) return;
  // The damaged file stays untouched; this run plays on a save in memory.
  close();
  utils::log("playing without a save file this time");
  sqlite3_open(":memory:", &handle);
  inMemory = true;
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

// --- the schema ---
//
// Each save table once: per column its name, the record's field (whose C++
// type is the type the column holds) and the value it takes on the first run
// and in the rows of an older file that lacks it. The CREATE, the SELECT
// lists, the readers, the inserts of whole records and the migration are all
// made from these tables. Every column is declared without a type, so each
// value keeps the form it was bound in: numbers as numbers, texts as texts.

template <typename Record>
using Field = std::variant<int Record::*, std::int64_t Record::*, double Record::*, std::string Record::*>;

// A column's value, which may depend on the device the save is made on.
using Value = std::function<Param(const engine::device::Device&)>;

Value fixed(Param value) {
  return [value](const engine::device::Device&) { return value; };
}

template <typename Record>
struct Column {
  const char* name;
  Field<Record> field;
  Value first{};  // none: the field's zero (0 or "")
  Value added{};  // the rows of an older file when the column is added; none: `first`
  bool unique = false;
};

template <typename Record>
struct Table {
  const char* name;
  std::vector<Column<Record>> columns;
};

const Table<Setting>& settingTable() {
  static const Table<Setting> table{
      "setting",
      {{"music_vol", &Setting::music_vol, fixed(5)},
       {"vibration", &Setting::vibration, fixed(1)},
       {"lang", &Setting::lang,
        [](const engine::device::Device& device) -> Param {
          return isJapanese(device) ? init::defaultLanguage : "eng";
        }},
       {"ishint", &Setting::ishint, fixed(0)},
       {"unitname", &Setting::unitname,
        [](const engine::device::Device& device) -> Param {
          return isJapanese(device) ? init::defaultUnitname : "in_lb";
        }},
       {"usegyro", &Setting::usegyro, fixed(1),
        [](const engine::device::Device& device) -> Param { return device.hasGyroscope() ? 1 : 0; }}}};
  return table;
}

const Table<Udb>& profileTable() {
  static const Table<Udb> table{"udb",
                                {{"nickname", &Udb::nickname, fixed("Player")},
                                 {"country_id", &Udb::country_id, fixed(init::defaultCountry)},
                                 {"gold", &Udb::gold, fixed(0)},
                                 {"diamond", &Udb::diamond, fixed(0)},
                                 {"area_id", &Udb::area_id, fixed(init::defaultAreaID)},
                                 {"month", &Udb::month, fixed(init::defaultMonth)},
                                 {"week", &Udb::week, fixed(init::defaultWeek)},
                                 {"weekstep", &Udb::weekstep, fixed(0)},
                                 {"tention_align", &Udb::tention_align, fixed("left")},
                                 {"is_tutorial_done", &Udb::is_tutorial_done, fixed(0)}}};
  return table;
}

// Items held before their dates were kept count as added now.
Value now() {
  return [](const engine::device::Device&) -> Param { return localStamp(); };
}

const Table<MyItem>& myItemTable() {
  static const Table<MyItem> table{"myitem",
                                   {{"item_id", &MyItem::item_id, {}, {}, true},
                                    {"category_id", &MyItem::category_id},
                                    {"num", &MyItem::num},
                                    {"is_equip", &MyItem::is_equip},
                                    {"adddate", &MyItem::adddate, now()},
                                    {"upddate", &MyItem::upddate, now()}}};
  return table;
}

const Table<TodayFish>& todayFishTable() {
  static const Table<TodayFish> table{"todayfish",
                                      {{"fish_id", &TodayFish::fish_id},
                                       {"num", &TodayFish::num},
                                       {"max_length", &TodayFish::max_length},
                                       {"max_weight", &TodayFish::max_weight},
                                       {"cls_size", &TodayFish::cls_size},
                                       {"size", &TodayFish::size},
                                       {"fin_sec", &TodayFish::fin_sec},
                                       {"rank", &TodayFish::rank}}};
  return table;
}

const Table<Library>& libraryTable() {
  static const Table<Library> table{"library",
                                    {{"fish_id", &Library::fish_id, {}, {}, true},
                                     {"num", &Library::num},
                                     {"area_id", &Library::area_id},
                                     {"gmonth", &Library::gmonth},
                                     {"gweek", &Library::gweek},
                                     {"max_length", &Library::max_length},
                                     {"max_weight", &Library::max_weight},
                                     {"cls_size", &Library::cls_size},
                                     {"size", &Library::size},
                                     {"score", &Library::score},
                                     {"fin_sec", &Library::fin_sec},
                                     {"rank", &Library::rank},
                                     {"y", &Library::y},
                                     {"m", &Library::m},
                                     {"d", &Library::d}}};
  return table;
}

const Table<Tutorial>& tutorialTable() {
  static const Table<Tutorial> table{"tutorial", {{"id", &Tutorial::id}, {"status", &Tutorial::status}}};
  return table;
}

const Table<TutorialItem>& tutorialItemTable() {
  static const Table<TutorialItem> table{
      "tutorial_item", {{"tutorial_id", &TutorialItem::tutorial_id}, {"tag", &TutorialItem::tag}}};
  return table;
}

const Table<Bonus>& bonusTable() {
  static const Table<Bonus> table{"bonus",
                                  {{"day", &Bonus::day}, {"status", &Bonus::status}, {"md", &Bonus::md}}};
  return table;
}

// Calls `each` with every save table, in the order they are created.
template <typename Each>
void forEachTable(Each&& each) {
  each(settingTable());
  each(profileTable());
  each(myItemTable());
  each(todayFishTable());
  each(libraryTable());
  each(tutorialTable());
  each(tutorialItemTable());
  each(bonusTable());
}

template <typename Record>
std::string columnList(const Table<Record>& table) {
  std::string names;
  for (const Column<Record>& column : table.columns) names += std::string(names.empty() ? "" : ", ") + column.name;
  return names;
}

template <typename Record>
std::string createStatement(const Table<Record>& table) {
  std::string columns;
  for (const Column<Record>& column : table.columns)
    columns += std::string(columns.empty() ? "" : ", ") + column.name + (column.unique ? " UNIQUE" : "");
  return "CREATE TABLE IF NOT EXISTS " + std::string(table.name) + " (" + columns + ")";
}

// "SELECT every column FROM the table", for read() to take apart.
template <typename Record>
std::string selectAll(const Table<Record>& table) {
  return "SELECT " + columnList(table) + " FROM " + table.name;
}

void readInto(int& field, const Statement& row, int column) { field = row.small(column); }
void readInto(std::int64_t& field, const Statement& row, int column) { field = row.integer(column); }
void readInto(double& field, const Statement& row, int column) { field = row.real(column); }
void readInto(std::string& field, const Statement& row, int column) { field = row.text(column); }

// The record of a row of selectAll(table).
template <typename Record>
Record read(const Statement& row, const Table<Record>& table) {
  Record record;
  int index = 0;
  for (const Column<Record>& column : table.columns) {
    std::visit([&](auto member) { readInto(record.*member, row, index); }, column.field);
    ++index;
  }
  return record;
}

template <typename Record>
std::vector<Record> readAll(const Table<Record>& table, std::string_view rest,
                            const std::vector<Param>& params = {}) {
  std::vector<Record> records;
  Statement rows(selectAll(table) + " " + std::string(rest), params);
  while (rows.next()) records.push_back(read(rows, table));
  return records;
}

template <typename Record>
std::optional<Record> readFirst(const Table<Record>& table, std::string_view rest,
                                const std::vector<Param>& params = {}) {
  Statement row(selectAll(table) + " " + std::string(rest) + " LIMIT 1", params);
  if (!row.next()) return std::nullopt;
  return read(row, table);
}

void insertValues(std::string_view table, const std::string& names, const std::vector<Param>& values) {
  std::string marks;
  for (std::size_t i = 0; i < values.size(); ++i) marks += i == 0 ? "?" : ", ?";
  run("INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + marks + ")", values);
}

// Inserts a whole record as a row.
template <typename Record>
void insertRecord(const Table<Record>& table, const Record& record) {
  std::vector<Param> values;
  for (const Column<Record>& column : table.columns)
    std::visit([&](auto member) { values.emplace_back(record.*member); }, column.field);
  insertValues(table.name, columnList(table), values);
}

template <typename Record>
Param zeroOf(const Column<Record>& column) {
  return std::visit(
      [](auto member) -> Param {
        using Type = std::remove_reference_t<decltype(std::declval<Record&>().*member)>;
        if constexpr (std::is_same_v<Type, std::string>) {
          return "";
        } else {
          return Type{};
        }
      },
      column.field);
}

template <typename Record>
Param firstOf(const Column<Record>& column, const engine::device::Device& device) {
  return column.first ? column.first(device) : zeroOf(column);
}

// The table's row as the first run writes it.
template <typename Record>
void insertFirstRow(const Table<Record>& table, const engine::device::Device& device) {
  std::vector<Param> values;
  for (const Column<Record>& column : table.columns) values.push_back(firstOf(column, device));
  insertValues(table.name, columnList(table), values);
}

// Adds the columns an older file lacks, each filled with its value for them.
template <typename Record>
void addMissingColumns(const Table<Record>& table, const engine::device::Device& device) {
  std::vector<std::string> present = columnsOf(table.name);
  for (const Column<Record>& column : table.columns) {
    if (contains(present, column.name)) continue;
    const std::string name = std::string(table.name) + "." + column.name;
    run("ALTER TABLE " + std::string(table.name) + " ADD COLUMN " + column.name);
    run("UPDATE " + std::string(table.name) + " SET " + column.name + " = ?",
        {column.added ? column.added(device) : firstOf(column, device)});
    utils::log("save: column " + name + " added");
  }
}

bool holdsItem(std::string_view item_id) {
  return Statement("SELECT 1 FROM myitem WHERE item_id = ?", {item_id}).next();
}

// Writes whichever first-run row is missing: the profile, the first bonus day
// and, on a file that may hold a first run cut short, the starting items (a
// later file may lack them because the player used them up). Returns what it
// wrote; nothing is written when the save cannot be read.
std::vector<std::string> writeMissingFirstRunRows(const engine::device::Device& device, bool itemsToo) {
  std::vector<std::string> written;
  std::optional<bool> profile = hasRow("udb");
  std::optional<bool> bonus = hasRow("bonus");
  if (!profile || !bonus) return written;
  if (!*profile) {
    insertFirstRow(profileTable(), device);
    written.push_back("profile");
  }
  if (!*bonus) {
    addLastBonus(1);
    written.push_back("bonus day 1");
  }
  if (!itemsToo) return written;
  for (const init::StartingItem& item : init::defaultItem) {
    if (holdsItem(item.item_id) || data::getItem(item.item_id) == nullptr) continue;
    addMyItem(item.item_id, item.num, item.is_equip);
    written.push_back(std::string(item.item_id));
  }
  return written;
}

// A profile whose area the master data does not know would send every start
// back to the title; it goes back to the starting area instead. Without the
// starting area in the data there is nothing to judge by, and nothing changes.
void repairArea() {
  std::optional<Udb> profile = getUdb();
  if (!profile || data::getArea(profile->area_id) != nullptr) return;
  if (data::getArea(init::defaultAreaID) == nullptr) return;
  setArea(init::defaultAreaID);
  utils::log("save: the profile's area \"" + profile->area_id + "\" is not in the master data; the player is back at " +
             std::string(init::defaultAreaID));
}

void firstRun(const engine::device::Device& device) {
  insertFirstRow(settingTable(), device);
  writeMissingFirstRunRows(device, true);
}

void migrate(const engine::device::Device& device, int version) {
  if (version > kSchemaVersion) {
    utils::log("save was written by a newer version (schema " + std::to_string(version) +
               "); it is used as it is, reading and writing only the columns this version knows");
  } else {
    forEachTable([&device](const auto& table) { addMissingColumns(table, device); });
  }
  std::vector<std::string> repaired = writeMissingFirstRunRows(device, version == 0);
  if (!repaired.empty()) {
    std::string list;
    for (const std::string& each : repaired) list += (list.empty() ? "" : ", ") + each;
    utils::log("save: a first run cut short is completed; written: " + list);
  }
  repairArea();
  if (!device.hasGyroscope()) setSettingGyro(0);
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
  if (!finished_) {
    transactionSound = false;
    --transactionDepth;
    if (outermost_ && handle != nullptr && sqlite3_get_autocommit(handle) == 0) control("ROLLBACK", false);
  }
  if (outermost_) transactionSound = true;
}

bool Transaction::commit() {
  if (finished_) return false;
  finished_ = true;
  --transactionDepth;
  if (!outermost_) return transactionSound;
  if (transactionSound && control("COMMIT")) return true;
  // A failed COMMIT (or a doomed change) must not stay open for the next scope.
  if (handle != nullptr && sqlite3_get_autocommit(handle) == 0) control("ROLLBACK", false);
  transactionSound = false;
  return false;
}

void Transaction::refuse() {
  if (transactionDepth > 0) transactionSound = false;
}

const char* causeName(Refusal cause) {
  switch (cause) {
    case Refusal::ReadOnly:
      return "read-only";
    case Refusal::NoSpace:
      return "no space";
    case Refusal::Locked:
      return "locked";
    case Refusal::Other:
      break;
  }
  return "error";
}

int schemaVersionWritten() {
  return kSchemaVersion;
}

std::vector<std::string> tableNames() {
  std::vector<std::string> names;
  forEachTable([&names](const auto& table) { names.push_back(table.name); });
  return names;
}

void onRefusal(std::function<void(Refusal)> tell) {
  refusalListener = std::move(tell);
}

std::optional<int> change(std::string_view sql, const std::vector<Param>& params) {
  return run(sql, params);
}

void load(const engine::device::Device& device) {
  close();
  openSave(device.documentsFolder() / "kelpra.db");
  // One lock over the whole start-up work: a second copy of the game started
  // at the same moment waits here, then finds the first run done.
  Transaction tx;
  forEachTable([](const auto& table) { run(createStatement(table)); });
  initial(device);
  tx.commit();
}

void close() {
  sqlite3_close_v2(handle);
  handle = nullptr;
  inMemory = false;
}

bool playingInMemory() {
  return inMemory;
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
  return readFirst(settingTable(), "");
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
  return readFirst(profileTable(), "");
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
  return readAll(todayFishTable(), "ORDER BY num DESC, max_length ASC");
}

std::optional<TodayFish> getTodayFishDetail(std::string_view fish_id) {
  return readFirst(todayFishTable(), "WHERE fish_id = ?", {fish_id});
}

void addTodayFish(std::string_view fish_id, int n, int length, int weight, std::string_view cls_size,
                  std::string_view size, double fin_sec, std::string_view rank) {
  std::optional<TodayFish> held = getTodayFishDetail(fish_id);
  if (!held) {
    insertRecord(todayFishTable(), TodayFish{std::string(fish_id), n, length, weight, std::string(cls_size),
                                             std::string(size), fin_sec, std::string(rank)});
  } else if (length < held->max_length) {
    run("UPDATE todayfish SET num = num + ? WHERE fish_id = ?", {n, fish_id});
  } else {
    run("UPDATE todayfish SET num = num + ?, max_length = ?, max_weight = ?, cls_size = ?, size = ?, "
        "fin_sec = ?, rank = ? WHERE fish_id = ?",
        {n, length, weight, cls_size, size, fin_sec, rank, fish_id});
  }
}

void resetTodayFish() {
  run("DELETE FROM todayfish");
}

std::optional<Library> getLibrary(std::string_view fish_id) {
  return readFirst(libraryTable(), "WHERE fish_id = ?", {fish_id});
}

std::vector<Library> getLibraryList(std::optional<std::string_view> cls_size) {
  if (cls_size) return readAll(libraryTable(), "WHERE cls_size = ? ORDER BY max_length ASC", {*cls_size});
  return readAll(libraryTable(), "ORDER BY max_length ASC");
}

void addLibrary(std::string_view fish_id, int n, std::string_view area_id, int gmonth, int gweek, int length,
                int weight, std::string_view cls_size, std::string_view size, std::int64_t score,
                double fin_sec, std::string_view rank) {
  std::tm today = localNow();
  int y = today.tm_year + 1900;
  int m = today.tm_mon + 1;
  int d = today.tm_mday;
  std::optional<Library> held = getLibrary(fish_id);
  if (!held) {
    insertRecord(libraryTable(),
                 Library{std::string(fish_id), n, std::string(area_id), gmonth, gweek, length, weight,
                         std::string(cls_size), std::string(size), score, fin_sec, std::string(rank), y, m, d});
  } else if (length < held->max_length) {
    run("UPDATE library SET num = num + ?, y = ?, m = ?, d = ? WHERE fish_id = ?", {n, y, m, d, fish_id});
  } else {
    // A new record: the first catch's area and score stay.
    run("UPDATE library SET num = num + ?, max_length = ?, max_weight = ?, cls_size = ?, size = ?, fin_sec = "
        "?, "
        "rank = ?, y = ?, m = ?, d = ?, gmonth = ?, gweek = ? WHERE fish_id = ?",
        {n, length, weight, cls_size, size, fin_sec, rank, y, m, d, gmonth, gweek, fish_id});
  }
}

std::vector<MyItem> getMyItemActive() {
  return readAll(myItemTable(), "WHERE is_equip = 1 ORDER BY category_id");
}

std::vector<MyItem> getMyItemAll() {
  return readAll(myItemTable(), "ORDER BY adddate, rowid");
}

std::vector<MyItem> getMyItemCategory(std::string_view category_id) {
  return readAll(myItemTable(), "WHERE category_id = ? ORDER BY adddate, rowid", {category_id});
}

void addMyItem(std::string_view item_id, int n, int equip) {
  int flag = equip == 1 ? 1 : 0;
  const data::Row* item = data::getItem(item_id);
  if (item == nullptr) return;
  if (holdsItem(item_id)) {
    run("UPDATE myitem SET num = num + ?, is_equip = ?, upddate = ? WHERE item_id = ?",
        {n, flag, localStamp(), item_id});
  } else {
    std::string now = localStamp();
    insertRecord(myItemTable(), MyItem{std::string(item_id), item->text("category_id"), n, flag, now, now});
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
  return readFirst(tutorialTable(), "ORDER BY id DESC");
}

void addTutorial(int id, std::string_view status) {
  insertRecord(tutorialTable(), Tutorial{id, std::string(status)});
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
  return readFirst(tutorialItemTable(), "WHERE tag = ?", {tag});
}

void addTutorialItem(int tutorial_id, std::string_view tag) {
  insertRecord(tutorialItemTable(), TutorialItem{tutorial_id, std::string(tag)});
}

std::optional<Bonus> getLastBonus() {
  return readFirst(bonusTable(), "ORDER BY day DESC");
}

void addLastBonus(int day) {
  insertRecord(bonusTable(), Bonus{day, "done", todayText()});
}

// Month and day carry no leading zero, so the seventh of March ends in "-3-7". Compare these texts
// for equality only; they do not sort by date.
std::string todayText() {
  std::tm today = localNow();
  return std::to_string(today.tm_year + 1900) + "-" + std::to_string(today.tm_mon + 1) + "-" +
         std::to_string(today.tm_mday);
}

}  // namespace game::db
