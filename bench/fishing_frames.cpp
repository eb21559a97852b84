// The fishing scene's frames as a player sees them: the game in its own
// window (under an Xvfb of its own when DISPLAY is unset), held to two cores,
// taken to the water and playing `autoplay` for a minute of real time, at
// 405 x 720 and at 720 x 1280 (or the sizes in KELPRA_BENCH_SIZES, "WxH,WxH").
// Frames are counted from the scene's first one, its entry included, as the
// game's --frame-times gives them. Printed: the GL renderer as the driver
// names it, the frames, the share over 16.7 and 34 ms, those over 700 ms,
// the entry frame, the median, the 99th percentile and the longest.
// Marks at 720 x 1280: under 5 % over 34 ms, none over 700 ms.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/display.h"
#include "bench/fishing_trip.h"
#include "bench/frame_times.h"
#include "bench/report.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kMinuteMs = 60000;
const std::string kFishing = "source.play";

std::vector<std::string> sizes() {
  const char* set = std::getenv("KELPRA_BENCH_SIZES");
  std::stringstream in(set != nullptr && *set != '\0' ? set : "405x720,720x1280");
  std::vector<std::string> out;
  for (std::string size; std::getline(in, size, ',');) out.push_back(size);
  return out;
}

// The fishing scene's frames from its first on, for a minute of its clock.
std::vector<double> fishingMinute(const bench::FrameTimes& times, double& entryMs) {
  std::vector<double> ms;
  double from = -1;
  for (const bench::Frame& frame : times.frames) {
    if (frame.scene != kFishing) continue;
    if (from < 0) {
      from = frame.clock;
      entryMs = frame.ms;
    }
    if (frame.clock - from < kMinuteMs) ms.push_back(frame.ms);
  }
  return ms;
}

bool windowMinute(const bench::TripBench& trips, const std::string& size) {
  const std::string script =
      bench::writeScript((trips.work / "window.txt").string(), bench::kToTheWater + "autoplay 1000\n");
  const std::string frames = (trips.work / ("window-" + size + "-frames.txt")).string();
  const fs::path profile = trips.work / ("window-" + size + "-profile");
  fs::remove_all(profile);
  std::vector<std::string> argv = bench::gameCommand(trips.build, profile.string(), script);
  argv.insert(argv.end(), {"--size", size, "--frame-times", frames});
  pid_t pid = bench::spawn(argv, (trips.work / ("window-" + size + ".log")).string());
  if (pid <= 0) {
    std::printf("cannot run: the game did not start\n");
    return false;
  }
  // Stopped once the scene has had its minute; the clock never runs ahead of the wall clock.
  const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long>(bench::kToTheWaterMs + kMinuteMs) + 15000);
  while (Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      break;
    }
  }
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  const bench::FrameTimes times = bench::readFrameTimes(frames);
  double entryMs = 0;
  const std::vector<double> ms = fishingMinute(times, entryMs);
  if (ms.empty()) {
    std::printf("cannot run: the fishing scene never came (see %s)\n", trips.work.c_str());
    return false;
  }
  const auto over700 = std::count_if(ms.begin(), ms.end(), [](double v) { return v > 700; });
  std::printf("  %s in a window, renderer %s\n", size.c_str(), times.renderer.c_str());
  std::printf("    fishing frames from the scene's first: %zu; entry frame %.1f ms; over 16.7 ms %.2f %%; "
              "over 34 ms %.2f %%; over 700 ms %ld\n",
              ms.size(), entryMs, bench::shareOver(ms, 16.7), bench::shareOver(ms, 34), static_cast<long>(over700));
  std::printf("    median %.2f ms, 99th percentile %.2f ms, longest %.1f ms\n", bench::percentile(ms, 0.5),
              bench::percentile(ms, 0.99), bench::percentile(ms, 1));
  if (size == "720x1280") {
    bench::printMark("720 x 1280, share of fishing frames over 34 ms, %", bench::shareOver(ms, 34), "<", 5);
    bench::printMark("720 x 1280, fishing frames over 700 ms", static_cast<double>(over700), "<=", 0);
  }
  return true;
}

}  // namespace

int main() {
  bench::begin("bench_fishing_frames");
  const bench::TripBench trips("frames");
  bool ran = true;
  {
    bench::Display display;
    if (display.name().empty()) {
      std::printf("cannot run: no display, and Xvfb did not start\n");
      return 1;
    }
    std::printf("  display %s\n", display.described().c_str());
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card here: the mixer still decodes and mixes
    for (const std::string& size : sizes()) ran &= windowMinute(trips, size);
  }
  bench::printLoad();
  std::printf("work folder: %s\n", trips.work.c_str());
  return ran ? 0 : 1;
}
