/*
 * Copies the player's save out to a file and takes one back in, using SQLite to copy and check and
 * file renames to put the result in place. Both directions first write a file ending in .part
 * beside the target, so a copy that fails half-way never bears the target's name. An import runs
 * firstFault on the file and again on its copy, and only then moves the current save aside.
 * Failures are reported through the Outcome's message.
 */
#include "game/libs/save_file.h"

#include <sqlite3.h>

#include <ctime>
#include <set>
#include <system_error>

#include "game/libs/db.h"

namespace game::save_file {
namespace {

// One connection to a file of the player's, closed on every path out.
class Connection {
 public:
  // SQLite can hand back a handle even when opening fails; the destructor closes it in either
  // case, and closing a null handle does nothing.
  Connection(const std::filesystem::path& file, int flags) {
    result_ = sqlite3_open_v2(file.c_str(), &handle_, flags, nullptr);
  }
  ~Connection() { sqlite3_close_v2(handle_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool opened() const { return result_ == SQLITE_OK; }
  // Without a handle, only the result code is left to describe the failure.
  std::string error() const { return handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(result_); }

  // Runs `sql` with one text bound to ?1 (when given) and hands each row's first column to `row`.
  template <typename Row>
  bool each(const char* sql, const std::string* text, Row&& row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    if (text) sqlite3_bind_text(statement, 1, text->c_str(), -1, SQLITE_TRANSIENT);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      // Each row is offered both as text and as a number, and the callback uses the one it needs.
      // A NULL column arrives as an empty text and 0.
      const unsigned char* value = sqlite3_column_text(statement, 0);
      row(value ? reinterpret_cast<const char*>(value) : "", sqlite3_column_int64(statement, 0));
    }
    sqlite3_finalize(statement);
    // Any end other than SQLITE_DONE is a failure, even if some rows have already been handed
    // over.
    return step == SQLITE_DONE;
  }
  bool run(const char* sql, const std::string* text = nullptr) {
    return each(sql, text, [](const char*, sqlite3_int64) {});
  }

 private:
  sqlite3* handle_ = nullptr;
  int result_ = SQLITE_OK;
};

// The same folder as the target, so the final rename stays within one file system.
std::filesystem::path partOf(const std::filesystem::path& file) {
  return file.string() + ".part";
}

std::filesystem::path asideName(const std::filesystem::path& save) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path aside = save.string() + ".before-import-" + stamp;
  std::error_code error;
  // A second import within the same second would get the same name, so it takes the ending -2, the
  // next one -3, and no earlier save is overwritten.
  for (int n = 2; std::filesystem::exists(aside, error); ++n)
    aside = save.string() + ".before-import-" + stamp + "-" + std::to_string(n);
  return aside;
}

}  // namespace

Outcome exportSave(const std::filesystem::path& save, const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(save, error)) return {false, "there is no save at " + save.string()};
  const std::filesystem::path part = partOf(file);
  // VACUUM INTO refuses a target that already has content, so a part file left by an earlier run
  // must go first.
  std::filesystem::remove(part, error);
  {
    // Read-write so that a change a killed copy left half-done is rolled back first.
    Connection source(save, SQLITE_OPEN_READWRITE);
    if (!source.opened()) return {false, "the save " + save.string() + " cannot be opened: " + source.error()};
    const std::string target = part.string();
    // The path is bound as a value, so a quote in it cannot break the statement.
    if (!source.run("VACUUM INTO ?1", &target)) {
      std::string why = source.error();
      std::filesystem::remove(part, error);
      return {false, "the save cannot be copied to " + file.string() + ": " + why};
    }
  }
  // The source connection is closed by the end of the block above; the rename then replaces any
  // earlier export of that name in one step.
  std::filesystem::rename(part, file, error);
  if (error) {
    std::filesystem::remove(part, error);
    return {false, "the copy cannot be put at " + file.string() + ": " + error.message()};
  }
  return {true, "the save is written to " + file.string()};
}

std::string firstFault(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return "there is no file " + file.string();
  Connection saved(file, SQLITE_OPEN_READONLY);
  // Opening alone proves little, because SQLite reads the file's header only at the first
  // statement. A file of another kind is therefore turned away by the integrity check below.
  if (!saved.opened()) return "it cannot be opened: " + saved.error();
  std::string verdict;
  if (!saved.each("PRAGMA integrity_check", nullptr, [&](const char* line, sqlite3_int64) {
        // The check gives the single row "ok" or one row per problem, of which the first is kept.
        if (verdict.empty()) verdict = line;
      }))
    return "it is damaged or not a save database: " + saved.error();
  if (verdict != "ok") return "it is damaged: " + verdict;
  sqlite3_int64 version = 0;
  saved.each("PRAGMA user_version", nullptr, [&](const char*, sqlite3_int64 value) { version = value; });
  // Versions from 0 up to the one this game writes are accepted.
  if (version > db::schemaVersionWritten() || version < 0)
    return "it was written by a newer version of the game (schema " + std::to_string(version) + ", this one reads up to " +
           std::to_string(db::schemaVersionWritten()) + ")";
  std::set<std::string> tables;
  saved.each("SELECT name FROM sqlite_master WHERE type = 'table'", nullptr,
             [&](const char* name, sqlite3_int64) { tables.insert(name); });
  // Only missing tables count; additional ones are no fault.
  for (const std::string& needed : db::tableNames())
    if (!tables.contains(needed)) return "it is not a save of this game: it has no table " + needed;
  return "";
}

Outcome importSave(const std::filesystem::path& file, const std::filesystem::path& save) {
  if (std::string fault = firstFault(file); !fault.empty())
    return {false, file.string() + " is not taken, and the save is as it was: " + fault};
  std::error_code error;
  // An error here needs no test of its own: copy_file overwrites it and fails itself when the
  // folder is missing.
  std::filesystem::create_directories(save.parent_path(), error);
  const std::filesystem::path part = partOf(save);
  std::filesystem::copy_file(file, part, std::filesystem::copy_options::overwrite_existing, error);
  // Checked again where it lies, so that what is put in place is what passed.
  std::string fault = error ? error.message() : firstFault(part);
  if (!fault.empty()) {
    std::filesystem::remove(part, error);
    return {false, file.string() + " cannot be copied beside the save, and the save is as it was: " + fault};
  }
  std::string kept;
  std::filesystem::path aside;
  // When there is no save yet, aside stays empty, which later tells the failure path that there is
  // nothing to move back.
  if (std::filesystem::exists(save, error)) {
    aside = asideName(save);
    std::filesystem::rename(save, aside, error);
    if (error) {
      std::filesystem::remove(part, error);
      return {false, "the save cannot be kept aside (" + error.message() + "), so it is as it was"};
    }
    // A journal left beside the imported save would be played back into it.
    const std::filesystem::path journal = save.string() + "-journal";
    // SQLite looks for a journal under the database's name plus "-journal", so it must be renamed
    // to match the save it belongs to.
    if (std::filesystem::exists(journal, error)) std::filesystem::rename(journal, aside.string() + "-journal", error);
    kept = "; the save before it is kept as " + aside.string();
  }
  std::filesystem::rename(part, save, error);
  if (error) {
    // Copied now, because the rename below reuses error.
    std::string why = error.message();
    if (!aside.empty()) std::filesystem::rename(aside, save, error);
    std::filesystem::remove(part, error);
    return {false, "the imported save cannot be put in place (" + why + "), so the save is as it was"};
  }
  return {true, "the save is now " + file.string() + kept};
}

}  // namespace game::save_file
