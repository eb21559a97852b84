// The master data at start: the shipped files read into their tables
// (`data::load`, the reference), against the same read followed by the check
// the game runs before it opens the save (`data::checkMasterData`, which also
// reads the store's file). Both in this process on its pinned cores, in turns.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/report.h"
#include "game/libs/data.h"
#include "game/libs/data_check.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 50;

double msOf(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  bench::begin("bench_master_data (the shipped data read, and read and checked)");
  const std::filesystem::path folder = std::filesystem::path(KELPRA_SOURCE_DIR) / "data";
  game::data::load(folder);  // warm: the files in the page cache
  std::vector<double> readMs, checkedMs;
  for (int run = 0; run < kRuns; ++run) {
    auto start = Clock::now();
    game::data::load(folder);
    readMs.push_back(msOf(start));
    start = Clock::now();
    game::data::load(folder);
    benchmark::DoNotOptimize(game::data::checkMasterData());
    checkedMs.push_back(msOf(start));
  }
  bench::printComparison("the eleven files at start", "ms", "read alone", readMs, checkedMs);
  bench::printLoad();
  return 0;
}
