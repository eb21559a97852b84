// kelpra-hostile-harness --game PATH [--port P] [--case NAME]...
// Runs the game headless on a new profile against a hostile server on
// 127.0.0.1, once for each way of being hostile (every one, or those named),
// as far as the loading screen's material list. For each it prints whether
// the game crashed, its peak memory, and the wall-clock seconds from the list
// request to the screen the loading screen leaves for: the opening screen,
// where a failed list or file sends the player, or home, where a failed list
// goes on when the area's last known list is all on the device. Exits 1 when
// a run crashed, passed the memory bound, or did not leave in time.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hostile_server.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kMemoryBoundMB = 100;
// A list that fails sends the player back within this many seconds; a file
// that fails after its bounded retries, within the longer one.
constexpr double kListBoundSeconds = 20;
constexpr double kFileBoundSeconds = 120;
// A run that has not ended by then is killed and counted as hung.
constexpr auto kRunLimit = std::chrono::seconds(240);

// A new profile's way to the first loading screen: start, then touch control.
constexpr const char* kScript =
    "wait 4000\n"
    "tap 360 710\n"
    "wait 1500\n"
    "tap 360 720\n"
    "wait 200000\n"
    "quit\n";

struct Options {
  std::string game;
  int port = 0;
  std::vector<std::string> only;
};

// What the game wrote, as it wrote it.
struct GameLog {
  std::mutex mutex;
  std::vector<std::pair<Clock::time_point, std::string>> scenes;  // each "kelpra: scene NAME ..." line
  bool sanitizerReport = false;
  std::deque<std::string> lastLines;
};

struct Outcome {
  bool ended = false;  // by itself, before the run limit
  int status = 0;
  double peakMB = 0;
  std::string leftFor;                   // the first scene after the list request
  std::optional<double> secondsToLeave;  // from the list request
};

double vmHighWaterMB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

void readLog(int fd, GameLog& log) {
  std::string pending;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      std::string line = pending.substr(0, end);
      std::lock_guard lock(log.mutex);
      constexpr std::string_view kScene = "kelpra: scene ";
      if (line.rfind(kScene, 0) == 0)
        log.scenes.emplace_back(Clock::now(),
                                line.substr(kScene.size(), line.find(' ', kScene.size()) - kScene.size()));
      if (line.find("AddressSanitizer") != std::string::npos ||
          line.find("runtime error:") != std::string::npos)
        log.sanitizerReport = true;
      log.lastLines.push_back(line);
      if (log.lastLines.size() > 12) log.lastLines.pop_front();
    }
  }
  ::close(fd);
}

pid_t spawnGame(const Options& options, const fs::path& profile, const fs::path& script, int port,
                int output) {
  const std::string server = "http://127.0.0.1:" + std::to_string(port);
  std::vector<std::string> words = {options.game, "--headless", "--profile", profile.string(),
                                    "--seed",     "1",          "--script",  script.string()};
  std::vector<std::string> variables = {"KELPRA_DOMAIN=" + server, "KELPRA_DOMAIN_STG=" + server};
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (std::strncmp(*variable, "KELPRA_DOMAIN", 13) != 0) variables.emplace_back(*variable);
  std::vector<char*> argv, envp;
  for (std::string& word : words) argv.push_back(word.data());
  for (std::string& variable : variables) envp.push_back(variable.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Runs the game to its end (or the run limit), sampling its peak memory.
Outcome runGame(const Options& options, const fs::path& profile, const fs::path& script,
                hostile::HostileServer& server, GameLog& log) {
  Outcome outcome;
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return outcome;
  pid_t pid = spawnGame(options, profile, script, server.port(), pipeEnds[1]);
  ::close(pipeEnds[1]);
  std::thread reader(readLog, pipeEnds[0], std::ref(log));
  if (pid == 0) {
    reader.join();
    std::cerr << "kelpra-hostile-harness: cannot start " << options.game << "\n";
    return outcome;
  }
  const auto limit = Clock::now() + kRunLimit;
  rusage usage{};
  for (;;) {
    outcome.peakMB = std::max(outcome.peakMB, vmHighWaterMB(pid));
    if (::wait4(pid, &outcome.status, WNOHANG, &usage) == pid) {
      outcome.ended = true;
      break;
    }
    if (Clock::now() > limit) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &outcome.status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The last moments before the end are seen only by the kernel's count.
  outcome.peakMB = std::max(outcome.peakMB, static_cast<double>(usage.ru_maxrss) / 1024.0);
  reader.join();
  if (auto asked = server.listAsked()) {
    std::lock_guard lock(log.mutex);
    for (const auto& [at, scene] : log.scenes) {
      if (at > *asked && scene != "source.indicate") {
        outcome.leftFor = scene;
        outcome.secondsToLeave = std::chrono::duration<double>(at - *asked).count();
        break;
      }
    }
  }
  return outcome;
}

std::string crashText(const Outcome& outcome, const GameLog& log) {
  if (!outcome.ended) return "hung (killed at the run limit)";
  if (WIFSIGNALED(outcome.status))
    return std::string("crashed (") + strsignal(WTERMSIG(outcome.status)) + ")";
  if (log.sanitizerReport) return "crashed (sanitizer report)";
  if (WEXITSTATUS(outcome.status) != 0)
    return "crashed (exit " + std::to_string(WEXITSTATUS(outcome.status)) + ")";
  return "no crash";
}

// "2 requests, held up to 15.0 s, up to 4.2 MB sent"
std::string describe(const std::vector<hostile::Exchange>& exchanges, bool lists) {
  int count = 0;
  double longest = 0, most = 0;
  for (const hostile::Exchange& exchange : exchanges) {
    if (exchange.isList != lists) continue;
    ++count;
    longest = std::max(longest, std::chrono::duration<double>(exchange.held).count());
    most = std::max(most, static_cast<double>(exchange.bytesSent) / 1e6);
  }
  std::ostringstream text;
  text.precision(1);
  text << std::fixed << count << (count == 1 ? " request" : " requests");
  if (count > 0) text << ", held up to " << longest << " s, up to " << most << " MB sent";
  return text.str();
}

bool runCase(const Options& options, const hostile::Case& which, const fs::path& work) {
  const fs::path profile = work / which.name;
  const fs::path script = work / "to-the-loading-screen.txt";
  fs::remove_all(profile);
  std::ofstream(script) << kScript;

  hostile::HostileServer server(which.behaviour);
  if (!server.start(options.port)) {
    std::cout << which.name << ": cannot listen on 127.0.0.1:" << options.port << "\n";
    return false;
  }
  GameLog log;
  Outcome outcome = runGame(options, profile, script, server, log);
  server.stop();

  const double bound = which.aboutTheList ? kListBoundSeconds : kFileBoundSeconds;
  const std::string crash = crashText(outcome, log);
  bool good = crash == "no crash" && outcome.peakMB < kMemoryBoundMB && outcome.secondsToLeave &&
              *outcome.secondsToLeave <= bound;
  std::ostringstream line;
  line.precision(1);
  line << std::fixed << (good ? "ok    " : "FAIL  ") << which.name << " (" << which.what << "): " << crash
       << ", peak " << outcome.peakMB << " MB, ";
  if (!server.listAsked())
    line << "the list was never asked for";
  else if (!outcome.secondsToLeave)
    line << "the loading screen never left";
  else
    line << outcome.leftFor << " " << *outcome.secondsToLeave << " s after the list request";
  line << " (bounds " << kMemoryBoundMB << " MB, " << bound << " s)\n"
       << "      list: " << describe(server.exchanges(), true)
       << "; files: " << describe(server.exchanges(), false) << "\n";
  std::cout << line.str();
  if (crash != "no crash")
    for (const std::string& last : log.lastLines) std::cout << "      | " << last << "\n";
  std::cout.flush();
  return good;
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i], value = argv[i + 1];
    if (name == "--game") options.game = value;
    if (name == "--port") options.port = std::atoi(value.c_str());
    if (name == "--case") options.only.push_back(value);
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = parse(argc, argv);
  if (options.game.empty()) {
    std::cerr << "usage: kelpra-hostile-harness --game PATH [--port P] [--case NAME]...\ncases:";
    for (const hostile::Case& which : hostile::cases()) std::cerr << " " << which.name;
    std::cerr << "\n";
    return 2;
  }
  const fs::path work = fs::temp_directory_path() / ("kelpra-hostile-" + std::to_string(getpid()));
  fs::create_directories(work);
  int runs = 0, failures = 0;
  for (const hostile::Case& which : hostile::cases()) {
    if (!options.only.empty() &&
        std::find(options.only.begin(), options.only.end(), which.name) == options.only.end())
      continue;
    ++runs;
    if (!runCase(options, which, work)) ++failures;
  }
  fs::remove_all(work);
  std::cout << runs << " hostile servers: " << failures << " failed\n";
  return failures == 0 && runs > 0 ? 0 : 1;
}
