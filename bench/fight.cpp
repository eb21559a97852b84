// Simulated fights without drawing: the fight's rules on the clock of the
// fishing scene (direction changes, power ticks, one frame of the player's
// reel or rod every 16.7 ms) against autoplay's player. The figure to read is
// `fights_per_second`; one fight's logic should cost well under a millisecond.

#include <benchmark/benchmark.h>

#include "engine/random/random.h"
#include "tools/balance/fight_sim.h"
#include "game/source/play/bite.h"

namespace {

namespace gp = game::play;
namespace gb = game::balance;

// A small shore fish on the starting line; a heavy one on a matched line and on the starting line.
struct Matchup {
  const char* name;
  double weight, swim, power, response;
  int degrees[4];
  double lineStrength;
};
constexpr Matchup kMatchups[] = {
    {"goby_on_starter_line", 180, 20, 25, 30, {2, 3, 3, 3}, 1000},
    {"sea_bass_on_matched_line", 4000, 60, 70, 60, {4, 3, 2, 3}, 10000},
    {"sea_bass_on_starter_line", 4000, 60, 70, 60, {4, 3, 2, 3}, 1000},
};

gp::HookedFish species(const Matchup& m) {
  game::data::Row row;
  row.set("id", std::string("FS9999"));
  row.set("weight", m.weight);
  row.set("length", 500.0);
  row.set("size_s", 40.0);
  row.set("swim_speed", m.swim);
  row.set("max_power", m.power);
  row.set("responce_speed", m.response);
  const char* columns[] = {"degree_n", "degree_e", "degree_s", "degree_w"};
  for (int i = 0; i < 4; ++i) row.set(columns[i], static_cast<double>(m.degrees[i]));
  return gp::hookedFishFrom(row);
}

void Fights(benchmark::State& bench, const Matchup& matchup) {
  engine::Random random(11);
  const gp::HookedFish kind = species(matchup);
  const gb::FightSetup setup{.rules = {.lineStrength = matchup.lineStrength, .reelSpeed = 5, .tutorialDone = true}};
  long landed = 0, fights = 0;
  double totalSeconds = 0;
  for (auto _ : bench) {
    const gb::FightOutcome outcome = gb::simulateFight(kind, setup, {.hitDistance = random.range(550, 2000)}, random);
    const gp::Ending ending = outcome.ending;
    totalSeconds += outcome.seconds;
    benchmark::DoNotOptimize(ending);
    landed += ending == gp::Ending::Landed;
    ++fights;
  }
  bench.counters["fights_per_second"] = benchmark::Counter(static_cast<double>(fights), benchmark::Counter::kIsRate);
  bench.counters["landed_share"] = static_cast<double>(landed) / static_cast<double>(fights);
  bench.counters["fight_seconds"] = totalSeconds / static_cast<double>(fights);
}

}  // namespace

BENCHMARK_CAPTURE(Fights, goby_on_starter_line, kMatchups[0])->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fights, sea_bass_on_matched_line, kMatchups[1])->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fights, sea_bass_on_starter_line, kMatchups[2])->Iterations(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
