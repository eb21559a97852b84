// The master data at start: the shipped files read into their tables
// (`data::load`), against the same read followed by the check the game runs
// before it opens the save (`data::checkMasterData`, which also reads the
// store's file). Both in this one process and thread, interleaved round by
// round, on the machine's load as it is. Read `check_share`: the read and
// check over the read alone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "game/libs/data.h"
#include "game/libs/data_check.h"

namespace {

void ReadThenCheck(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::path(KELPRA_SOURCE_DIR) / "data";
  using Clock = std::chrono::steady_clock;
  double readMs = 0, checkedMs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    game::data::load(folder);
    auto read = Clock::now();
    game::data::load(folder);
    benchmark::DoNotOptimize(game::data::checkMasterData());
    auto checked = Clock::now();
    readMs += std::chrono::duration<double, std::milli>(read - start).count();
    checkedMs += std::chrono::duration<double, std::milli>(checked - read).count();
    state.SetIterationTime(std::chrono::duration<double>(checked - read).count());
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["read_ms"] = readMs / rounds;
  state.counters["read_and_check_ms"] = checkedMs / rounds;
  state.counters["check_share"] = checkedMs / readMs;
}

}  // namespace

BENCHMARK(ReadThenCheck)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
