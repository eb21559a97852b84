#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/device.h"

// The save database, kelpra.db in the documents folder: the only store of the
// player's progress. Every change is written when it happens. A statement that
// fails leaves the data as it was; the failure is logged, and a write the save
// refuses is told to whoever listens (onRefusal), so the player hears of it.
namespace game::db {

struct Setting {
  int music_vol = 0;  // 0 to 20
  int vibration = 0;
  std::string lang;  // "jpn" or "eng"
  int ishint = 0;
  std::string unitname;  // "cm_kg" or "in_lb"
  int usegyro = 0;
};

struct Udb {
  std::string nickname;
  std::string country_id;
  std::int64_t gold = 0;
  std::int64_t diamond = 0;
  std::string area_id;
  int month = 0;
  int week = 0;
  int weekstep = 0;
  std::string tention_align;  // "left" or "right"
  int is_tutorial_done = 0;
};

struct TodayFish {
  std::string fish_id;
  int num = 0;
  int max_length = 0;  // mm
  int max_weight = 0;  // g
  std::string cls_size;
  std::string size;
  double fin_sec = 0;
  std::string rank;
};

struct Library {
  std::string fish_id;
  int num = 0;
  std::string area_id;
  int gmonth = 0;
  int gweek = 0;
  int max_length = 0;
  int max_weight = 0;
  std::string cls_size;
  std::string size;
  std::int64_t score = 0;
  double fin_sec = 0;
  std::string rank;
  int y = 0;
  int m = 0;
  int d = 0;
};

struct MyItem {
  std::string item_id;
  std::string category_id;
  int num = 0;
  int is_equip = 0;
  std::string adddate;
  std::string upddate;
};

struct Tutorial {
  int id = 0;
  std::string status;
};

struct TutorialItem {
  int tutorial_id = 0;
  std::string tag;
};

struct Bonus {
  int day = 0;
  std::string status;
  std::string md;  // local date of the claim, "2026-3-7"
};

// A value bound to a statement. Nothing the game stores is spliced into SQL.
struct Param {
  enum class Kind { Integer, Real, Text } kind;
  std::int64_t integer = 0;
  double real = 0;
  std::string text;

  Param(int value) : kind(Kind::Integer), integer(value) {}
  Param(std::int64_t value) : kind(Kind::Integer), integer(value) {}
  Param(double value) : kind(Kind::Real), real(value) {}
  Param(std::string_view value) : kind(Kind::Text), text(value) {}
  Param(const char* value) : kind(Kind::Text), text(value) {}
  Param(const std::string& value) : kind(Kind::Text), text(value) {}
};

// Why the save refused a write, as the log and the player are told.
enum class Refusal { ReadOnly, NoSpace, Locked, Other };
// "read-only", "no space", "locked" or "failed".
const char* causeName(Refusal cause);
// Called after the log line of every write the save refuses (a change, or the
// BEGIN or COMMIT of a transaction). A change refused only because its
// transaction had already failed is not told again.
void onRefusal(std::function<void(Refusal)> tell);

// Runs one change and gives the number of rows it changed, or none when the
// save refused it; inside a transaction a refused change makes all of it roll
// back.
std::optional<int> change(std::string_view sql, const std::vector<Param>& params = {});

// One all-or-nothing change of the save: begins with BEGIN IMMEDIATE, so the
// write lock is held from the start; commit() makes every change since then
// land together, and leaving the scope without commit() rolls them all back.
// A scope opened inside another joins it: only the outermost one commits, and
// an inner one left without commit() makes the whole change roll back.
// Writes made after BEGIN failed are refused, so nothing lands half-way.
class Transaction {
 public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // True when the changes landed (for an inner scope: when it joined an
  // outer one that is still sound).
  bool commit();
  // Makes the whole change roll back however it goes on: for a change that
  // must not land without one the save turned down (money it does not hold).
  static void refuse();

 private:
  bool outermost_ = false;
  bool finished_ = false;
};

// Opens (or creates) kelpra.db in the device's documents folder, creates the
// missing tables and runs initial(). A file that SQLite cannot open, or that
// fails its quick check, is renamed aside to kelpra.db.damaged-YYYYMMDD-HHMMSS
// and a fresh save is started; the damaged file is never deleted.
void load(const engine::device::Device& device);
// Closes the database; a later load opens it again.
void close();
// True when no save file could be used and this run plays on one in memory:
// nothing of it is kept.
bool playingInMemory();

// What a save file needs for this version to play on it: a schema version it
// knows (its user_version, at most this one) and every one of these tables.
int schemaVersionWritten();
std::vector<std::string> tableNames();

// First-run rows, or the migration of an older file.
void initSetting(const engine::device::Device& device);
// initSetting, then hints off: every start begins with hints switched off.
void initial(const engine::device::Device& device);

std::optional<Setting> getSetting();
void setSettingMusicVolume(int step);
void setSettingVibration(int flag);
void setSettingLang(std::string_view lang);
void setSettingHint(int flag);
void setSettingUnitname(std::string_view unitname);
void setSettingGyro(int flag);

std::optional<Udb> getUdb();
void setArea(std::string_view area_id);
void setTentionAlign(std::string_view side);
void setTutorial(int done);

// One step of the game calendar (12 months of 4 weeks of two steps).
void forwardWeek();

std::vector<TodayFish> getTodayFishList();
std::optional<TodayFish> getTodayFishDetail(std::string_view fish_id);
void addTodayFish(std::string_view fish_id, int n, int length, int weight, std::string_view cls_size,
                  std::string_view size, double fin_sec, std::string_view rank);
void resetTodayFish();

std::optional<Library> getLibrary(std::string_view fish_id);
// Ordered by max_length; with a class, only the species of that class.
std::vector<Library> getLibraryList(std::optional<std::string_view> cls_size = std::nullopt);
void addLibrary(std::string_view fish_id, int n, std::string_view area_id, int gmonth, int gweek, int length,
                int weight, std::string_view cls_size, std::string_view size, std::int64_t score,
                double fin_sec, std::string_view rank);

std::vector<MyItem> getMyItemActive();
std::vector<MyItem> getMyItemAll();
std::vector<MyItem> getMyItemCategory(std::string_view category_id);
// Adds pieces of an item the item table knows; the flag (1 or else 0) replaces
// the equip state.
void addMyItem(std::string_view item_id, int n, int equip);
void updateMyItemNum(std::string_view item_id, int n);
// Unequips every held item of the item's category, then sets the item's flag.
void updateMyItemEquip(std::string_view item_id, int flag);
void updateMyItemDequip(std::string_view category_id);
void deleteMyItem(std::string_view item_id);

std::optional<Tutorial> getTutorial();  // the step with the highest id
void addTutorial(int id, std::string_view status);
void updateTutorial(int id, std::string_view status);
void resetTutorial();  // the gifts of tutorial_item stay
std::optional<TutorialItem> getTutorialItem(std::string_view tag);
void addTutorialItem(int tutorial_id, std::string_view tag);

std::optional<Bonus> getLastBonus();
void addLastBonus(int day);

// Today's local date as the save writes it: year-month-day without leading zeros.
std::string todayText();

}  // namespace game::db
