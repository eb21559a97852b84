#include "tools/balance/calibrate.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "game/libs/utils.h"
#include "game/source/play/bite.h"

namespace game::balance {

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

int run(const std::string& command) { return std::system(command.c_str()); }

// The profile's save holds the tackle alone, every item equipped and plenty of it.
bool equip(const fs::path& save, const Tackle& tackle) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  std::string sql = "BEGIN; DELETE FROM myitem;";
  for (const data::Row* item : tackle.items) {
    sql += "INSERT INTO myitem VALUES ('" + item->text("id") + "','" + item->text("category_id") +
           "',9999,1,'2027-01-01 00:00:00','2027-01-01 00:00:00');";
  }
  sql += "COMMIT;";
  const bool done = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One seed: a profile made by a first short run, the tackle put in its save,
// then the casts, recorded so that each cast's start has its time.
bool playSeed(const CalibrationJob& job, int seed, PlayFigures& figures) {
  const fs::path dir = fs::path(job.work) / (job.fish->text("id") + "-" + std::to_string(seed));
  if (job.reuse && fs::exists(dir / "casts.rec")) {
    addLog(fileText(dir / "casts.log"), fileText(dir / "casts.rec"), figures);
    return true;
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string common = quoted(job.game) + " --headless --profile " + quoted((dir / "profile").string()) +
                             " --seed " + std::to_string(seed) + " --dev skipTutorial=true --dev forceAreaID=" +
                             job.area_id;
  {
    std::ofstream script(dir / "start.txt");
    script << "wait 10\n";
  }
  if (run(common + " --script " + quoted((dir / "start.txt").string()) + " >/dev/null 2>&1") != 0) return false;
  if (!equip(dir / "profile" / "documents" / "kelpra.db", job.tackle)) return false;
  {
    std::ofstream script(dir / "casts.txt");
    script << "goto source.play\nwait 3000\n";
    for (int i = 0; i < job.casts; ++i) script << "autoplay 1\n";
    script << "wait 1\n";
  }
  const std::string forced = " --dev forceFishID=" + job.area_id + ":" + job.fish->text("id");
  if (run(common + forced + " --script " + quoted((dir / "casts.txt").string()) + " --record " +
          quoted((dir / "casts.rec").string()) + " 2>" + quoted((dir / "casts.log").string()) + " >/dev/null") != 0)
    return false;
  addLog(fileText(dir / "casts.log"), fileText(dir / "casts.rec"), figures);
  return true;
}

}  // namespace

void addLog(const std::string& log, const std::string& recording, PlayFigures& figures) {
  static const std::regex castLine(R"(cast ending=(\w+) fish=\w* cast=([0-9.]+) hit=[0-9.]+ seconds=(\d+))");
  std::vector<double> fightSeconds;
  for (std::sregex_iterator it(log.begin(), log.end(), castLine), end; it != end; ++it) {
    const std::string ending = (*it)[1];
    if (ending == "empty") continue;
    ++figures.fights;
    figures.landed += ending == "landed";
    figures.castMetres += std::stod((*it)[2]);
    fightSeconds.push_back(std::stod((*it)[3]));
    figures.fightSeconds += fightSeconds.back();
  }
  // A cast's time is from its autoplay line to the next; the first cast's
  // wait for the throw button is left out with it.
  static const std::regex atLine(R"(at ([0-9.]+)\nautoplay 1)");
  std::vector<double> starts;
  for (std::sregex_iterator it(recording.begin(), recording.end(), atLine), end; it != end; ++it)
    starts.push_back(std::stod((*it)[1]));
  for (size_t i = 1; i + 1 < starts.size() && i < fightSeconds.size(); ++i) {
    figures.secondsAround += (starts[i + 1] - starts[i]) / 1000 - fightSeconds[i];
    ++figures.timedCasts;
  }
}

PlayFigures playInGame(const CalibrationJob& job) {
  PlayFigures figures;
  for (int seed : job.seeds) {
    if (!playSeed(job, seed, figures))
      utils::log("calibration: the game's run of " + job.fish->text("id") + " on seed " + std::to_string(seed) +
                 " failed; see " + job.work);
  }
  return figures;
}

PlayFigures playInSimulator(const CalibrationJob& job, int fightsPerSeed) {
  PlayFigures figures;
  const game::play::HookedFish kind = game::play::hookedFishFrom(*job.fish);
  const FightSetup setup = setupFor(job.tackle);
  const CastDistances autoplay;
  for (int seed : job.seeds) {
    engine::Random random(static_cast<std::uint64_t>(seed));
    Sky sky;
    double clock = 0;
    for (int i = 0; i < fightsPerSeed; ++i) {
      const bool recordSize = sky.cast(clock, clock + kSecondsToTheHook, random);
      const game::play::Centimetres cast = autoplay.draw(random);
      const FightOutcome outcome = simulateFight(kind, setup, cast, random, recordSize);
      clock += kSecondsAroundAFight + outcome.seconds;
      ++figures.fights;
      figures.landed += outcome.ending == game::play::Ending::Landed;
      figures.fightSeconds += outcome.fightSeconds;
      figures.castMetres += game::play::metres(cast);
    }
  }
  return figures;
}

std::string disagreement(const PlayFigures& game, const PlayFigures& simulated) {
  std::string differs;
  if (game.fights == 0) return "no fights in the game";
  if (std::abs(game.landRate() - simulated.landRate()) > 0.03) differs += "land rate";
  const double gameMean = game.meanFight();
  if (gameMean > 0 && std::abs(simulated.meanFight() - gameMean) > 0.10 * gameMean)
    differs += std::string(differs.empty() ? "" : ", ") + "mean fight";
  return differs;
}

}  // namespace game::balance
