// Start-up: the game run to its first frame and out again (a script of one
// `quit`), against a bare SDL program that starts SDL and presents one frame,
// both from the shell. Headless always; in a window when there is a display
// (run under xvfb-run for one). Read `ratio` (median game time over median
// bare time; the mark is 1.5) and the two medians in ms.
//
// The bare program is Debian's shared SDL, as a plain SDL program on this
// machine starts. The game links its own static SDL (scripts/build-libs),
// which loads its window and sound back ends only when it starts them; so
// `ratio_same_sdl` also compares the game with the bare program linked to
// that same SDL (`bare_same_sdl_ms`): what the game's own start costs beyond SDL's.
//
// What "first frame" is on each side, both timed from the spawn to the exit:
// - in a window, both present one frame: the game draws its first scene (the
//   frame in which the script's `quit` runs) and the bare program a clear;
// - headless, the bare program presents a cleared surface; the game starts
//   what its first frame needs (SDL, the software renderer, the mixer, the
//   data, the save, the first scene with its texts measured) and ends where
//   it would draw: a headless run draws only for a screenshot, so its
//   pictures and its texts' glyphs, made when first drawn, are not made at all.
// Both programs end as they always do: the bare one tears SDL down, the game
// ends its process without tearing down (its save is written by then).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/process.h"

namespace {

void StartToFirstFrame(benchmark::State& state, bool headless) {
  if (!headless && std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display for a window");
    return;
  }
  const std::string build = KELPRA_BINARY_DIR;
  const std::string mode = headless ? "--headless" : "--window";
  const auto profile = std::filesystem::temp_directory_path() / "kelpra-bench-startup";
  const std::string script = bench::writeScript((profile.string() + "-quit.txt"), "quit\n");
  // The first run writes the save; every measured one finds it, as a player's start does.
  std::vector<std::string> game_argv = {build + "/kelpra", "--profile", profile.string(), "--script", script};
  if (headless) game_argv.push_back("--headless");
  bench::run(game_argv);
  std::vector<double> bare, bareSameSdl, game;
  for (auto _ : state) {
    bare.push_back(bench::run({build + "/bench/bare_sdl", mode}).ms);
    bareSameSdl.push_back(bench::run({build + "/bench/bare_sdl_linked_whole", mode}).ms);
    game.push_back(bench::run(game_argv).ms);
    state.SetIterationTime(game.back() / 1000);
  }
  state.counters["bare_ms"] = bench::median(bare);
  state.counters["bare_same_sdl_ms"] = bench::median(bareSameSdl);
  state.counters["game_ms"] = bench::median(game);
  state.counters["ratio"] = bench::median(game) / bench::median(bare);
  state.counters["ratio_same_sdl"] = bench::median(game) / bench::median(bareSameSdl);
  std::filesystem::remove_all(profile);
}

}  // namespace

BENCHMARK_CAPTURE(StartToFirstFrame, headless, true)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToFirstFrame, window, false)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
