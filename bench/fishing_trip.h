#pragma once

// Scripts that take a fresh profile to the water, and home and back again,
// as a player's taps would (content coordinates of a 720 x 1280 screen).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/process.h"
#include "bench/report.h"

namespace bench {

// Start, touch control, the fishing button, the fee; the fishing scene is up
// when the last wait ends, kToTheWaterMs into the run.
inline const std::string kToTheWater =
    "wait 4000\ntap 360 710\nwait 1500\ntap 360 720\nwait 12000\n"
    "tap 510 630\nwait 1500\ntap 360 810\nwait 11000\n";
constexpr double kToTheWaterMs = 30000;
constexpr double kFrameMs = 1000.0 / 60;

// From the fishing scene: the footer's go-home button and the window's yes,
// through the loading screen to home; then the fishing button and the fee
// through the loading screen back to the water.
inline const std::string kHomeAndBack =
    "tap 540 1203\nwait 1000\ntap 360 605\nwait 8000\n"
    "tap 510 630\nwait 1500\ntap 360 810\nwait 11000\n";

// The game's command line for a run with this profile, script and seed; it
// runs on the cores the benchmark holds (bench::begin).
inline std::vector<std::string> gameCommand(const std::string& build, const std::string& profile,
                                            const std::string& script) {
  return {build + "/kelpra", "--profile", profile, "--seed", "1", "--dev", "skipTutorial=true", "--script", script};
}

// What a benchmark playing trips sets up: a work folder of its own, the
// material server on KELPRA_BENCH_PORT (else a free port), and the game
// pointed at that server.
struct TripBench {
  explicit TripBench(const std::string& name)
      : build(KELPRA_BINARY_DIR),
        work(std::filesystem::temp_directory_path() / ("kelpra-bench-" + name + "-" + std::to_string(getpid()))),
        server(build, port()) {
    std::filesystem::create_directories(work);
    setenv("KELPRA_DOMAIN", server.base().c_str(), 1);
    setenv("KELPRA_DOMAIN_STG", server.base().c_str(), 1);
  }

  const std::string build;
  const std::filesystem::path work;
  MaterialServer server;
};

}  // namespace bench
