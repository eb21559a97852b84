// Headless virtual time: the real game taken to the water and playing ten
// casts headless, as tests and tools run it. The figure is how many times
// faster than real time the fishing scene runs: the game's clock over that
// scene against the wall time its frames took (from --frame-times), over
// runs of the same seed and script. The mark: at least 100 times. Beside it,
// the whole run from the spawn to the exit against the game's whole clock,
// start-up and the loading screens' downloads (which keep to the wall clock)
// included.

#include <cstdio>
#include <string>
#include <vector>

#include "bench/fishing_trip.h"
#include "bench/frame_times.h"
#include "bench/report.h"

namespace {

struct Span {
  double clockMs = 0, wallMs = 0;
  size_t frames = 0;
};

Span fishingSpan(const bench::FrameTimes& times) {
  Span span;
  double first = -1, last = 0;
  for (const bench::Frame& frame : times.frames) {
    if (frame.scene != "source.play") continue;
    if (first < 0) first = frame.clock - bench::kFrameMs;
    last = frame.clock;
    span.wallMs += frame.ms;
    ++span.frames;
  }
  span.clockMs = first < 0 ? 0 : last - first;
  return span;
}

}  // namespace

int main() {
  bench::begin("bench_headless (the game's fishing trip headless)");
  const bench::TripBench trips("headless");
  const std::string script =
      bench::writeScript((trips.work / "trip.txt").string(), bench::kToTheWater + "autoplay 10\n");
  std::vector<double> clock, wall, wholeClock, wholeWall;
  std::string renderer;
  size_t frames = 0;
  constexpr int kRuns = 3;
  for (int run = 0; run < kRuns; ++run) {
    const std::string file = (trips.work / ("frames-" + std::to_string(run) + ".txt")).string();
    const auto profile = trips.work / ("profile-" + std::to_string(run));
    std::vector<std::string> argv = bench::gameCommand(trips.build, profile.string(), script);
    argv.insert(argv.end(), {"--headless", "--frame-times", file});
    const bench::Run whole = bench::run(argv, (trips.work / "game.log").string());
    const bench::FrameTimes read = bench::readFrameTimes(file);
    const Span span = fishingSpan(read);
    if (span.frames == 0 || span.wallMs <= 0) {
      std::printf("cannot run: the fishing scene never came (see %s)\n", trips.work.c_str());
      return 1;
    }
    renderer = read.renderer;
    frames = span.frames;
    clock.push_back(span.clockMs);
    wall.push_back(span.wallMs);
    wholeClock.push_back(read.frames.back().clock);
    wholeWall.push_back(whole.ms);
  }
  std::printf("  renderer %s, %zu fishing frames a run (ten casts)\n", renderer.c_str(), frames);
  const double share = bench::printComparison("the fishing scene: the wall time its frames took", "ms",
                                              "real time (the game's clock over the scene)", clock, wall);
  std::printf("    times real time: %.0f\n", 1 / share);
  bench::printMark("times real time", 1 / share, ">=", 100);
  const double wholeShare = bench::printComparison("the whole run, spawn to exit", "ms",
                                                   "real time (the game's whole clock)", wholeClock, wholeWall);
  std::printf("    times real time: %.0f\n", 1 / wholeShare);
  bench::printLoad();
  std::printf("work folder: %s\n", trips.work.c_str());
  return 0;
}
