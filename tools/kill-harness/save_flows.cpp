#include "save_flows.h"

#include <array>

#include "game/libs/db.h"
#include "game/libs/init.h"
#include "game/libs/wallet.h"
#include "game/source/area.h"
#include "game/source/play/result.h"

namespace kill_harness {
namespace {

long long count(sqlite3* save, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  long long result = -1;
  if (sqlite3_prepare_v2(save, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
    result = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return result;
}

// Two rods take turns: each round equips one (dequip the category, equip it).
constexpr std::array<const char*, 2> kRods = {"IT1001", "IT1002"};

void driveEquip(int round) {
  // addMyItem also sets the flag, so a rod already held is left as it is.
  if (round == 0 && game::db::getMyItemCategory("IC0001").size() < kRods.size())
    game::db::addMyItem(kRods[1], 1, 0);
  game::db::updateMyItemEquip(kRods[round % 2], 1);
}

std::string checkEquip(sqlite3* save) {
  long long broken = count(save,
                           "SELECT count(*) FROM (SELECT category_id FROM myitem GROUP BY category_id "
                           "HAVING sum(is_equip = 1) != 1)");
  // -1: no item table yet, a first run not begun.
  return broken <= 0 ? "" : std::to_string(broken) + " categories without exactly one item equipped";
}

// The same small goby every round, a little longer each time: its today's
// catch, its library record and its gold land together.
game::play::LandedFish harnessCatch(int round) {
  game::play::LandedFish fish;
  fish.fish_id = "FS0001";
  fish.size = "xs";
  fish.rank = "c";
  fish.size_now = "s";
  fish.length = 100 + round % 100;
  fish.weight = 100;
  fish.fish_vitality = 100;
  fish.fightSeconds = 300;
  fish.hitDistance = 500;
  return fish;
}

void driveLanding(int round) {
  game::play::recordLanding(harnessCatch(round), {"AR0001", 4, 1}, "IT2001");
}

std::string checkLanding(sqlite3* save) {
  const long long score = game::play::calcScore(harnessCatch(0));
  long long gold = count(save, "SELECT gold FROM udb");
  if (gold < 0) return "";  // no profile yet
  long long today = count(save, "SELECT coalesce(sum(num), 0) FROM todayfish");
  long long book = count(save, "SELECT coalesce(sum(num), 0) FROM library");
  if (today == book && gold == today * score) return "";
  return "landings: " + std::to_string(today) + " today, " + std::to_string(book) + " in the library, " +
         std::to_string(gold) + " gold";
}

// Flights back and forth between two areas at 1 diamond each (gold is the
// landings' to count). A flight pays, moves and steps the calendar together,
// so the diamonds' parity follows the calendar's and the area tells which way
// the last flight went. The first run (no diamonds, AR0001, an even step)
// already holds both.
constexpr const char* kBrokenFlights =
    "SELECT count(*) FROM udb WHERE (diamond + (month * 4 + week) * 2 + weekstep) % 2 != 0 "
    "OR (area_id = 'AR0002') != (((month * 4 + week) * 2 + weekstep) % 2 = 1)";
constexpr std::int64_t kFlightDiamonds = 1'000'000;

void driveFlight(int) {
  std::optional<game::db::Udb> player = game::db::getUdb();
  if (!player) return;
  if (player->diamond < 1) {
    const int steps = (player->month * 4 + player->week) * 2 + player->weekstep;
    game::db::Transaction change;
    game::wallet::credit(game::wallet::Currency::Diamond, kFlightDiamonds + steps % 2);
    change.commit();
    return;
  }
  const char* destination = player->area_id == "AR0002" ? "AR0001" : "AR0002";
  game::area::payFlight({destination, {std::nullopt, 1}}, game::wallet::Currency::Diamond);
}

std::string checkFlight(sqlite3* save) {
  long long broken = count(save, kBrokenFlights);
  return broken <= 0 ? "" : "a flight half-written: gold, area and calendar disagree";
}

}  // namespace

const std::vector<SaveFlow>& saveFlows() {
  static const std::vector<SaveFlow> flows = {
      {"equip", driveEquip, checkEquip},
      {"landing", driveLanding, checkLanding},
      {"flight", driveFlight, checkFlight},
  };
  return flows;
}

std::string checkFirstRun(sqlite3* save) {
  long long settings = count(save, "SELECT count(*) FROM setting");
  if (settings <= 0) return "";  // nothing written yet, or not even the tables
  long long profiles = count(save, "SELECT count(*) FROM udb");
  long long bonuses = count(save, "SELECT count(*) FROM bonus");
  long long items = count(save, "SELECT count(*) FROM myitem");
  if (settings == 1 && profiles == 1 && bonuses >= 1 &&
      items >= static_cast<long long>(game::init::defaultItem.size()))
    return "";
  return "first run: " + std::to_string(settings) + " settings, " + std::to_string(profiles) + " profiles, " +
         std::to_string(bonuses) + " bonus days, " + std::to_string(items) + " items";
}

}  // namespace kill_harness
