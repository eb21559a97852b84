/*
 * Checks the fight simulator against the game itself by playing both with the same tackle and fish
 * and comparing the figures. playSeed runs the game from a script in a folder per seed, and addLog
 * turns the log and recording it leaves there into GameRuns. From those, replay repeats a single
 * fight on the draws the game traced, while playInSimulator plays fresh fights on its own seeds.
 * Both sides are reduced to PlayFigures, running sums that can be merged, which disagreement and
 * sampledDisagreement hold against the tolerances.
 */
#include "tools/balance/calibrate.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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
  // Opened without the create flag, so a missing save fails here instead of becoming a new, empty
  // database.
  if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it has to be closed too.
    sqlite3_close(db);
    return false;
  }
  // All changes sit in one transaction: sqlite3_exec stops at the first error, and closing the
  // database then rolls back, leaving the old items in place.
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

// A file that cannot be opened gives an empty string, not an error.
std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Label "deep" with seed 3 gives "deep-3", or "deep-hold-3" for the Hold style. Nothing else
// enters the name, so jobs that differ only in other settings need their own label or work folder.
std::string runFolder(const CalibrationJob& job, int seed) {
  return job.label + (job.style == Style::Hold ? "-hold-" : "-") + std::to_string(seed);
}

std::string forcedList(const CalibrationJob& job) {
  std::string ids;
  for (const data::Row* fish : job.fish) ids += (ids.empty() ? "" : ",") + fish->text("id");
  return ids;
}

// An unknown name gives None, which addLog takes as a cast to leave out.
game::play::Ending endingNamed(const std::string& name) {
  for (auto ending : {game::play::Ending::Landed, game::play::Ending::Snapped, game::play::Ending::GotAway})
    if (name == game::play::endingName(ending)) return ending;
  return game::play::Ending::None;
}

// "3,17,4" gives {3, 17, 4}; an empty list gives no draws.
std::vector<int> drawsIn(const std::string& list) {
  std::vector<int> draws;
  std::stringstream in(list);
  std::string draw;
  while (std::getline(in, draw, ',')) draws.push_back(std::stoi(draw));
  return draws;
}

}  // namespace

// A profile made by a first short run, the tackle put in its save, then the
// casts, recorded so that each cast's start has its time.
bool playSeed(const CalibrationJob& job, int seed, GameRuns& runs) {
  const fs::path dir = fs::path(job.work) / runFolder(job, seed);
  // A run is kept only once the game has ended it well.
  if (job.reuse && fs::exists(dir / "played")) {
    // The kept files are parsed again, so a reused run adds its fights to `runs` just as a new one
    // does.
    addLog(fileText(dir / "casts.log"), fileText(dir / "casts.rec"), runs);
    return true;
  }
  // Clears what an earlier run left, including its profile and its "played" marker.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string common = quoted(job.game) + " --headless --profile " + quoted((dir / "profile").string()) +
                             " --seed " + std::to_string(seed) + " --dev skipTutorial=true --dev forceAreaID=" +
                             job.area_id;
  {
    // The block closes the stream, so the script is fully on disk before the game is started to
    // read it.
    std::ofstream script(dir / "start.txt");
    script << "wait 10\n";
  }
  // The order matters: equip opens an existing save only, and this first run is what makes it.
  bool played = run(common + " --script " + quoted((dir / "start.txt").string()) + " >/dev/null 2>&1") == 0 &&
                equip(dir / "profile" / "documents" / "kelpra.db", job.tackle);
  if (played) {
    std::ofstream script(dir / "casts.txt");
    script << "goto source.play\nwait 3000\n";
    for (int i = 0; i < job.casts; ++i) script << "autoplay 1\n";
    script << "wait 1\n";
  }
  const std::string options = " --dev traceFight=true --dev forceFishID=" + job.area_id + ":" + forcedList(job) +
                              (job.style == Style::Hold ? " --dev autoplayHoldsReel=true" : "") +
                              (job.castHoldMs > 0 ? " --dev autoplayCastHoldMs=" + std::to_string(job.castHoldMs) : "");
  // The game's error stream becomes casts.log, where addLog looks for the fight and cast lines.
  played = played && run(common + options + " --script " + quoted((dir / "casts.txt").string()) + " --record " +
                         quoted((dir / "casts.rec").string()) + " 2>" + quoted((dir / "casts.log").string()) +
                         " >/dev/null") == 0;
  if (!played) {
    utils::log("calibration: the game's run of " + job.label + " on seed " + std::to_string(seed) +
               " failed; see " + dir.string());
    return false;
  }
  // Written last, so a run that failed or was cut short has no marker and is played again.
  std::ofstream(dir / "played") << "";
  addLog(fileText(dir / "casts.log"), fileText(dir / "casts.rec"), runs);
  return true;
}

// A "fight at=" line comes before the "cast ending=" line it belongs to, so it is held in `traced`
// until that cast takes it. A cast without one is still added, with a default clock and draws.
void addLog(const std::string& log, const std::string& recording, GameRuns& runs) {
  static const std::regex castLine(
      R"(cast ending=(\w+) fish=(\w*) cast=([0-9.]+) hit=([0-9.]+) seconds=(\d+) .* score=(\d+))");
  std::vector<int> fightSeconds;
  std::istringstream lines(log);
  std::string text;
  std::optional<GameFight> traced;
  while (std::getline(lines, text)) {
    const std::string::size_type fight = text.find("fight at=");
    if (fight != std::string::npos) {
      const std::string::size_type draws = text.find(" draws=", fight);
      if (draws == std::string::npos) continue;
      // The 9 and 7 are the lengths of "fight at=" and " draws=": "fight at=1200.5 draws=3,8"
      // gives a clock of 1200.5 and the draws 3 and 8.
      traced = GameFight{.clockMs = std::stod(text.substr(fight + 9, draws - fight - 9)),
                         .draws = drawsIn(text.substr(draws + 7))};
      continue;
    }
    std::smatch cast;
    if (!std::regex_search(text, cast, castLine)) continue;
    const game::play::Ending ending = endingNamed(cast[1]);
    GameFight one = traced.value_or(GameFight{});
    // Cleared before the ending is checked, so the trace of a skipped cast cannot pass to the next
    // one.
    traced.reset();
    if (ending == game::play::Ending::None) continue;
    one.fish_id = cast[2];
    one.ending = ending;
    one.cast = game::play::centimetres(std::stod(cast[3]));
    one.hit = game::play::centimetres(std::stod(cast[4]));
    one.seconds = std::stoi(cast[5]);
    one.score = std::stoll(cast[6]);
    fightSeconds.push_back(one.seconds);
    runs.fights.push_back(std::move(one));
  }
  // A cast's time is from its autoplay line to the next; the first cast's
  // wait for the throw button is left out with it.
  static const std::regex atLine(R"(at ([0-9.]+)\nautoplay 1)");
  std::vector<double> starts;
  for (std::sregex_iterator it(recording.begin(), recording.end(), atLine), end; it != end; ++it)
    starts.push_back(std::stod((*it)[1]));
  // Starts at 3000, 15000, 40000 and 52000 ms with fights of 5, 20 and 6 seconds add 25 - 20 = 5
  // and 12 - 6 = 6. The last cast has no following start and is not timed.
  for (size_t i = 1; i + 1 < starts.size() && i < fightSeconds.size(); ++i) {
    runs.secondsAround += (starts[i + 1] - starts[i]) / 1000 - fightSeconds[i];
    ++runs.timedCasts;
  }
  // The recording's last frame comes a frame after the last cast is done.
  static const std::regex anyAt(R"(at ([0-9.]+)\n)");
  double last = 0;
  for (std::sregex_iterator it(recording.begin(), recording.end(), anyAt), end; it != end; ++it)
    last = std::stod((*it)[1]);
  if (!starts.empty()) runs.playSeconds += (last - starts.front()) / 1000;
}

// The traced draws are scripted into the generator, so the simulator gets the same luck as the
// game. An unknown fish gives a default outcome.
FightOutcome replay(const GameFight& fight, const FightSetup& setup) {
  const data::Row* species = data::getFish(fight.fish_id);
  if (species == nullptr) return {};
  engine::Random random;
  random.script(fight.draws);
  return simulateFight(game::play::hookedFishFrom(*species), setup,
                       {.hitDistance = fight.hit, .clockMs = fight.clockMs}, random);
}

// The number of draws must match too, which catches a replay that took another course but came to
// the same ending and length.
bool sameFight(const GameFight& fight, const FightOutcome& replayed) {
  return replayed.ending == fight.ending && replayed.fightSeconds == fight.seconds &&
         replayed.draws == static_cast<int>(fight.draws.size());
}

void PlayFigures::add(game::play::Ending ending, int seconds, game::play::Centimetres cast) {
  ++fights;
  landed += ending == game::play::Ending::Landed;
  fightSeconds += seconds;
  // The sum of squares lets fightError find the spread without keeping each fight.
  fightSquares += static_cast<double>(seconds) * seconds;
  castMetres += game::play::metres(cast);
}

void PlayFigures::add(const PlayFigures& more) {
  fights += more.fights;
  landed += more.landed;
  fightSeconds += more.fightSeconds;
  fightSquares += more.fightSquares;
  castMetres += more.castMetres;
  score += more.score;
  playSeconds += more.playSeconds;
}

// The standard error of a proportion: a land rate of 0.8 over 100 fights gives sqrt(0.8 * 0.2 /
// 100) = 0.04.
double PlayFigures::landError() const {
  return fights ? std::sqrt(landRate() * (1 - landRate()) / fights) : 0;
}

double PlayFigures::fightError() const {
  if (fights < 2) return 0;
  // The sample variance from the sums: fights of 10 and 14 seconds give (296 - 24 * 12) / 1 = 8,
  // and so an error of 2. Rounding can push it just below zero, hence the max before the root.
  const double variance = (fightSquares - fightSeconds * meanFight()) / (fights - 1);
  return std::sqrt(std::max(0.0, variance) / fights);
}

PlayFigures figuresOf(const GameRuns& runs) {
  PlayFigures figures;
  for (const GameFight& fight : runs.fights) {
    figures.add(fight.ending, fight.seconds, fight.cast);
    figures.score += static_cast<double>(fight.score);
  }
  figures.playSeconds = runs.playSeconds;
  return figures;
}

PlayFigures playInSimulator(const CalibrationJob& job, int seeds, int fights) {
  PlayFigures figures;
  if (job.fish.empty()) return figures;
  std::vector<game::play::HookedFish> kinds;
  for (const data::Row* fish : job.fish) kinds.push_back(game::play::hookedFishFrom(*fish));
  FightSetup setup = setupFor(job.tackle);
  setup.holdReel = job.style == Style::Hold;
  const CastDistances autoplay;
  for (int seed = 1; seed <= seeds; ++seed) {
    engine::Random random(static_cast<std::uint64_t>(seed));
    Trip trip;
    for (int i = 0; i < fights; ++i) {
      // A trip lasts as many casts as one run of the game, so `casts` must not be zero. With 10
      // casts, 25 fights make trips of 10, 10 and 5, the last one counted after the loop.
      if (i % job.casts == 0) {
        figures.playSeconds += trip.secondsPlayed();
        trip = Trip{};
      }
      const game::play::Centimetres cast = job.castHoldMs > 0 ? castDistanceForHold(job.castHoldMs) : autoplay.draw(random);
      // The fish take turns in the job's order.
      const FightOutcome outcome = trip.fight(kinds[static_cast<size_t>(i) % kinds.size()], setup, cast, random);
      figures.add(outcome.ending, outcome.fightSeconds, cast);
      figures.score += static_cast<double>(outcome.score);
    }
    figures.playSeconds += trip.secondsPlayed();
  }
  return figures;
}

namespace {

// The figures outside their tolerance, named; whether any is outside by more
// than its margin.
SampledVerdict outside(double landExcess, double landMargin, double fightExcess, double fightMargin) {
  SampledVerdict verdict;
  auto note = [&](double excess, double margin, const char* what) {
    if (excess <= 0) return;
    verdict.outside += std::string(verdict.outside.empty() ? "" : ", ") + what;
    verdict.beyondSampling = verdict.beyondSampling || excess > margin;
  };
  note(landExcess, landMargin, "land rate");
  note(fightExcess, fightMargin, "mean fight");
  return verdict;
}

}  // namespace

// An empty result means agreement. The margins are zero because a replay uses the game's own
// draws, leaving no chance to allow for. The land tolerance is absolute, the fight tolerance a
// share of the game's mean.
std::string disagreement(const PlayFigures& game, const PlayFigures& replayed) {
  if (game.fights == 0) return "no fights in the game";
  return outside(std::abs(game.landRate() - replayed.landRate()) - kLandTolerance, 0,
                 std::abs(replayed.meanFight() - game.meanFight()) - kFightTolerance * game.meanFight(), 0)
      .outside;
}

// The margin is two standard errors of the difference: land errors of 0.03 and 0.04 combine to
// 0.05, a margin of 0.1. An excess of 0.06 is then named in `outside` but does not set
// `beyondSampling`.
SampledVerdict sampledDisagreement(const PlayFigures& game, const PlayFigures& simulated) {
  if (game.fights == 0) return {.outside = "no fights in the game", .beyondSampling = true};
  return outside(std::abs(game.landRate() - simulated.landRate()) - kLandTolerance,
                 2 * std::hypot(game.landError(), simulated.landError()),
                 std::abs(simulated.meanFight() - game.meanFight()) - kFightTolerance * game.meanFight(),
                 2 * std::hypot(game.fightError(), simulated.fightError()));
}

}  // namespace game::balance
