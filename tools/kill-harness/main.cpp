// kelpra-kill-harness --game PATH [--kills N] [--twins N] [--data DIR] [--seed S]
// Runs a driver of the save flows, kills it with SIGKILL at a random moment,
// checks the save as it was left, restarts the game headless on the profile,
// and checks the save again. Every few kills start from a new profile, so the
// first run is killed too. Then, --twins times, starts two copies of the game
// at once on a new profile and checks the save they made: one copy plays and
// ends with 0, the other either does the same (it started after the first
// ended) or finds the save held and ends with 3. Prints the counts; exits 1
// when any check failed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/fake_device.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "save_flows.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Options {
  int kills = 200;
  int twins = 0;
  std::string game;
  fs::path data = "data";
  unsigned seed = std::random_device{}();
};

// The driver: the save flows in turn, round after round, until it is killed.
[[noreturn]] void drive(const fs::path& profile, const fs::path& data) {
  engine::device::FakeDevice device;
  device.documents = profile / "documents";
  device.language = "ja";
  fs::create_directories(device.documents);
  game::data::load(data);
  game::db::load(device);
  for (int round = 0;; ++round) {
    for (const kill_harness::SaveFlow& flow : kill_harness::saveFlows()) flow.drive(round);
  }
}

pid_t spawn(const std::vector<std::string>& words, bool quiet) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit code of a copy refused because another holds its save.
constexpr int kSaveHeld = 3;

// A process's exit code, or -1 when it did not end by itself.
int exitCode(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct Verdict {
  bool intact = true;
  std::vector<std::string> halfWritten;
};

Verdict check(const fs::path& save) {
  Verdict verdict;
  if (!fs::exists(save)) return verdict;
  sqlite3* db = nullptr;
  // Read-write, as the game opens it: a killed writer leaves a hot journal
  // that the next connection rolls back.
  if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    verdict.intact = false;
    sqlite3_close(db);
    return verdict;
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* statement = nullptr;
  verdict.intact = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
                   sqlite3_step(statement) == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
  sqlite3_finalize(statement);
  if (verdict.intact) {
    std::string problem = kill_harness::checkFirstRun(db);
    if (!problem.empty()) verdict.halfWritten.push_back(problem);
    for (const kill_harness::SaveFlow& flow : kill_harness::saveFlows()) {
      problem = flow.check(db);
      if (!problem.empty()) verdict.halfWritten.push_back(std::string(flow.name) + ": " + problem);
    }
  }
  sqlite3_close(db);
  return verdict;
}

int damagedFiles(const fs::path& documents) {
  int found = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(documents, error))
    if (entry.path().filename().string().starts_with("kelpra.db.damaged-")) ++found;
  return found;
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    std::string value = argv[i + 1];
    if (name == "--kills") options.kills = std::atoi(value.c_str());
    if (name == "--twins") options.twins = std::atoi(value.c_str());
    if (name == "--game") options.game = value;
    if (name == "--data") options.data = value;
    if (name == "--seed") options.seed = static_cast<unsigned>(std::stoul(value));
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--drive") drive(argv[2], argv[3]);
  Options options = parse(argc, argv);
  if (options.game.empty()) {
    std::cerr << "usage: kelpra-kill-harness --game PATH [--kills N] [--twins N] [--data DIR] [--seed S]\n";
    return 2;
  }
  const fs::path work = fs::temp_directory_path() / ("kelpra-kill-" + std::to_string(getpid()));
  const fs::path profile = work / "profile";
  const fs::path script = work / "quit.txt";
  fs::create_directories(work);
  std::ofstream(script) << "wait 100\nquit\n";
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::mt19937 random(options.seed);

  int halfWritten = 0, integrityFailures = 0, restartFailures = 0, aside = 0;
  for (int kill = 0; kill < options.kills; ++kill) {
    bool fresh = kill % 4 == 0;
    if (fresh) {
      aside += damagedFiles(profile / "documents");
      fs::remove_all(profile);
    }
    pid_t driver = spawn({self, "--drive", profile.string(), options.data.string()}, true);
    if (driver <= 0) {  // kill(0) would end this whole process group
      std::cerr << "kelpra-kill-harness: cannot start the driver\n";
      return 2;
    }
    // A fresh profile is killed early, inside its first run, more often.
    int ms = std::uniform_int_distribution<int>(0, fresh ? 60 : 300)(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    ::kill(driver, SIGKILL);
    waitpid(driver, nullptr, 0);

    const fs::path save = profile / "documents" / "kelpra.db";
    for (int pass = 0; pass < 2; ++pass) {
      Verdict verdict = check(save);
      if (!verdict.intact) {
        ++integrityFailures;
        std::cout << "kill " << kill << (pass == 0 ? " as left" : " after restart") << ": integrity check failed\n";
      }
      if (!verdict.halfWritten.empty()) ++halfWritten;
      for (const std::string& problem : verdict.halfWritten)
        std::cout << "kill " << kill << (pass == 0 ? " as left: " : " after restart: ") << problem << "\n";
      if (pass == 1) break;
      pid_t game = spawn({options.game, "--headless", "--profile", profile.string(), "--script", script.string()},
                         true);
      int status = 0;
      if (game == 0 || waitpid(game, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ++restartFailures;
    }
  }
  aside += damagedFiles(profile / "documents");

  int goodTwins = 0, refusedTwins = 0;
  for (int twin = 0; twin < options.twins; ++twin) {
    fs::remove_all(profile);
    const std::vector<std::string> game = {options.game, "--headless", "--profile", profile.string(),
                                           "--script", script.string()};
    pid_t first = spawn(game, true);
    pid_t second = spawn(game, true);
    const int firstCode = exitCode(first), secondCode = exitCode(second);
    refusedTwins += (firstCode == kSaveHeld) + (secondCode == kSaveHeld);
    const bool onePlayed = (firstCode == 0 && (secondCode == 0 || secondCode == kSaveHeld)) ||
                           (secondCode == 0 && firstCode == kSaveHeld);
    if (!onePlayed)
      std::cout << "twins " << twin << ": the copies ended with " << firstCode << " and " << secondCode << "\n";
    Verdict verdict = check(profile / "documents" / "kelpra.db");
    bool good = onePlayed && verdict.intact && verdict.halfWritten.empty() &&
                damagedFiles(profile / "documents") == 0;
    if (good) ++goodTwins;
    for (const std::string& problem : verdict.halfWritten) std::cout << "twins " << twin << ": " << problem << "\n";
  }
  fs::remove_all(work);
  std::cout << options.kills << " kills (seed " << options.seed << "): " << integrityFailures
            << " integrity failures, " << halfWritten << " half-written flows, " << aside
            << " saves renamed aside, " << restartFailures << " failed restarts\n";
  if (options.twins > 0)
    std::cout << options.twins << " starts of two copies at once: " << goodTwins << " good saves, " << refusedTwins
              << " copies refused for a save already held\n";
  return integrityFailures + halfWritten + aside + restartFailures == 0 && goodTwins == options.twins ? 0 : 1;
}
