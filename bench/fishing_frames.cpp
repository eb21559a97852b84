// The fishing scene's frames as a player sees them: the game in its own window
// (405 x 720, SDL's OpenGL renderer, under an Xvfb display of its own when DISPLAY is
// unset), pinned to two cores, playing `autoplay` for a minute of real time.
// Prints the renderer, the frame count, the share of frames over 16.7 and
// 34 ms, the frames over 700 ms, the median and the 99th percentile, the peak
// memory of that minute, and then the same trip headless in frames per second
// of wall time. Marks: no frame over 700 ms, under 5 % over 34 ms.
//
//   build/bench/bench_fishing_frames          (KELPRA_BENCH_PORT, default 18820)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/fishing_trip.h"
#include "bench/process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kMinuteMs = 60000;

// An X display of our own for as long as the benchmark runs; Xvfb picks a free
// number and writes it to the pipe.
class OwnDisplay {
 public:
  OwnDisplay() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                                     "800x1400x24", "-nolisten", "tcp"};
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, args.data(), environ) != 0) pid_ = -1;
    close(pipeEnds[1]);
    char number[16] = {};
    ssize_t got = pid_ > 0 ? read(pipeEnds[0], number, sizeof number - 1) : 0;
    close(pipeEnds[0]);
    if (got > 0) name_ = ":" + std::string(number, number + std::strcspn(number, "\n"));
  }
  ~OwnDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

struct FrameLog {
  std::string renderer;
  std::vector<double> ms;  // each frame of the measured span
  double firstClock = 0, lastClock = 0;
};

// The frames whose clock lies in [from, to).
FrameLog readFrames(const std::string& file, double from, double to) {
  FrameLog log;
  std::istringstream in(bench::readFile(file));
  std::string word;
  in >> word >> log.renderer;
  std::getline(in, word);
  for (std::string line; std::getline(in, line);) {
    double clock = 0, ms = 0;
    if (std::sscanf(line.c_str(), "%lf %lf", &clock, &ms) != 2 || clock < from || clock >= to) continue;
    if (log.ms.empty()) log.firstClock = clock;
    log.lastClock = clock;
    log.ms.push_back(ms);
  }
  return log;
}

long memoryKb(pid_t pid, const std::string& field) {
  std::istringstream status(bench::readFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
  }
  return 0;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

double shareOver(const std::vector<double>& values, double limit) {
  if (values.empty()) return 0;
  auto over = std::count_if(values.begin(), values.end(), [limit](double v) { return v > limit; });
  return 100.0 * static_cast<double>(over) / static_cast<double>(values.size());
}

int errorLines(const std::string& log) {
  int errors = 0;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find("ERROR") != std::string::npos || line.find("error") != std::string::npos) ++errors;
  }
  return errors;
}

// The minute in a window: the game is stopped once it is over.
void windowMinute(const std::string& build, const fs::path& work) {
  std::optional<OwnDisplay> display;
  if (std::getenv("DISPLAY") == nullptr) {
    display.emplace();
    if (display->name().empty()) {
      std::puts("no display: Xvfb did not start");
      return;
    }
    setenv("DISPLAY", display->name().c_str(), 1);
  }
  setenv("SDL_RENDER_DRIVER", "opengl", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // a machine without a sound card logs errors otherwise
  const std::string script = bench::writeScript((work / "window.txt").string(), bench::kToTheWater + "autoplay 1000\n");
  const std::string frames = (work / "window-frames.txt").string();
  std::vector<std::string> argv = bench::gameCommand(build, (work / "window-profile").string(), script);
  argv.insert(argv.end(), {"--frame-times", frames});
  const std::string logFile = (work / "window.log").string();
  pid_t pid = bench::spawn(argv, logFile);
  if (pid <= 0) {
    std::puts("the game did not start");
    return;
  }
  // The clock cannot run ahead of the wall clock: the minute is over by then,
  // with a little room for start-up.
  const auto start = Clock::now();
  const auto fishingFrom = start + std::chrono::milliseconds(static_cast<long>(bench::kToTheWaterMs) + 1000);
  const auto end = start + std::chrono::milliseconds(static_cast<long>(bench::kToTheWaterMs + kMinuteMs) + 3000);
  long peakKb = 0;
  while (Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      break;
    }
    if (Clock::now() >= fishingFrom) peakKb = std::max(peakKb, memoryKb(pid, "VmRSS:"));
  }
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  FrameLog log = readFrames(frames, bench::kToTheWaterMs, bench::kToTheWaterMs + kMinuteMs);
  std::printf("renderer: %s\n", log.renderer.c_str());
  std::printf("frames: %zu\n", log.ms.size());
  std::printf("over 16.7 ms: %.2f %%\n", shareOver(log.ms, 16.7));
  std::printf("over 34 ms: %.2f %%\n", shareOver(log.ms, 34));
  std::printf("over 700 ms: %ld\n", std::count_if(log.ms.begin(), log.ms.end(), [](double v) { return v > 700; }));
  std::printf("median: %.2f ms\n", percentile(log.ms, 0.5));
  std::printf("p99: %.2f ms\n", percentile(log.ms, 0.99));
  std::printf("longest: %.1f ms\n", percentile(log.ms, 1));
  std::printf("clock measured: %.0f ms from %.0f\n", log.lastClock - log.firstClock, log.firstClock);
  std::printf("peak memory of the minute: %ld kB\n", peakKb);
  std::printf("error lines in the log: %d (%s)\n", errorLines(bench::readFile(logFile)), logFile.c_str());
}

// The same trip headless, ten casts: frames computed per second of wall time.
void headlessTrip(const std::string& build, const fs::path& work) {
  const std::string script =
      bench::writeScript((work / "headless.txt").string(), bench::kToTheWater + "autoplay 10\n");
  const std::string frames = (work / "headless-frames.txt").string();
  std::vector<std::string> argv = bench::gameCommand(build, (work / "headless-profile").string(), script);
  argv.insert(argv.end(), {"--headless", "--frame-times", frames});
  bench::run(argv, (work / "headless.log").string());
  FrameLog log = readFrames(frames, bench::kToTheWaterMs, 1e18);
  double wallMs = 0;
  for (double ms : log.ms) wallMs += ms;
  const double playMs = log.lastClock - log.firstClock;
  std::printf("headless: %.0f frames per second, %.0f times real time (%.0f s of play in %.2f s)\n",
              wallMs > 0 ? 1000.0 * static_cast<double>(log.ms.size()) / wallMs : 0, wallMs > 0 ? playMs / wallMs : 0,
              playMs / 1000, wallMs / 1000);
}

}  // namespace

int main() {
  const bench::TripBench trips("frames");
  windowMinute(trips.build, trips.work);
  headlessTrip(trips.build, trips.work);
  std::printf("work folder: %s\n", trips.work.c_str());
  return 0;
}
