// Start-up: the game run to its first frame and out again (a script of one
// `quit`), against a bare SDL program that starts SDL and presents one frame,
// both started from here and timed from the spawn to the exit, in turns.
//
// The headline is against the bare program linked to the same SDL as the
// game (scripts/build-libs' static SDL, which loads its window and sound back
// ends only when it starts them): what the game's own start costs beyond
// SDL's. Marks: within 1.3 times in a window, 2 times headless, on the
// medians. The same program on Debian's shared SDL is printed beside it.
//
// What "first frame" is on each side:
// - in a window, both present one frame: the game draws its first scene (the
//   frame in which the script's `quit` runs) and the bare program a clear;
// - headless, the bare program presents a cleared surface; the game starts
//   what its first frame needs (SDL, the software renderer, the mixer, the
//   data and its check, the save, the first scene with its texts measured)
//   and ends where it would draw: a headless run draws only for a screenshot.
// Both end as they always do: the bare one tears SDL down, the game ends its
// process without tearing down (its save is written by then).

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/display.h"
#include "bench/process.h"
#include "bench/report.h"

namespace {

namespace fs = std::filesystem;

bool startToFirstFrame(bool headless, int runs) {
  const std::string build = KELPRA_BINARY_DIR;
  const std::string mode = headless ? "--headless" : "--window";
  const fs::path profile = fs::temp_directory_path() / ("kelpra-bench-startup-" + std::to_string(getpid()));
  const std::string script = bench::writeScript(profile.string() + "-quit.txt", "quit\n");
  std::vector<std::string> game = {build + "/kelpra", "--profile", profile.string(), "--script", script};
  if (headless) game.push_back("--headless");
  // The first run writes the save; every measured one finds it, as a player's start does.
  if (bench::Run first = bench::run(game); first.status != 0) {
    std::printf("cannot run: the game ended with status %d\n", first.status);
    return false;
  }
  std::vector<double> bareSame, bareShared, gameMs;
  for (int run = 0; run < runs; ++run) {
    bareSame.push_back(bench::run({build + "/bench/bare_sdl_linked_whole", mode}).ms);
    gameMs.push_back(bench::run(game).ms);
    bareShared.push_back(bench::run({build + "/bench/bare_sdl", mode}).ms);
  }
  fs::remove_all(profile);
  fs::remove(script);
  const char* where = headless ? "headless" : "in a window";
  const double ratio = bench::printComparison(std::string(where) + ", spawn to exit", "ms",
                                              "bare SDL program on the game's own SDL", bareSame, gameMs);
  bench::printComparison(std::string(where) + ", against the bare program on Debian's shared SDL", "ms",
                         "bare SDL program on Debian's shared SDL", bareShared, gameMs);
  // On a busy machine other work only ever lengthens a start: the two quickest are the least disturbed.
  std::printf("    quickest over quickest: %.3g\n", bench::spreadOf(gameMs).low / bench::spreadOf(bareSame).low);
  bench::printMark(std::string(where) + ", game over bare SDL on the same SDL", ratio, "<=", headless ? 2 : 1.3);
  return true;
}

}  // namespace

int main() {
  bench::begin("bench_startup (start to first frame)");
  bool ran = startToFirstFrame(true, 41);
  bench::Display display;
  if (display.name().empty()) {
    std::printf("cannot run in a window: no display, and Xvfb did not start\n");
    ran = false;
  } else {
    std::printf("  window on %s\n", display.described().c_str());
    ran &= startToFirstFrame(false, 21);
  }
  bench::printLoad();
  return ran ? 0 : 1;
}
