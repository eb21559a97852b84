// The loading screen's work in the frame the list arrives: reading the reply
// and comparing its entries with the files on the device, for an area's list
// (about 180 entries) and for the longest list the game takes. A frame is
// 16.7 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/motion/timer.h"
#include "engine/net/fake_http_client.h"
#include "game/libs/init.h"
#include "game/source/indicate/material_download.h"

namespace {

namespace indicate = game::source::indicate;

std::string listReply(int entries) {
  nlohmann::json fish = nlohmann::json::array();
  for (int i = 0; i < entries; ++i) {
    std::string dir = "FS" + std::to_string(1000 + i / 3);
    std::string name = std::to_string(i % 3) + ".png";
    // Sizes and digests as the server gives them; the files are not on the device.
    fish.push_back({{"DIR", dir},
                    {"NAME", name},
                    {"URL", "http://127.0.0.1:8765/dl/fish/" + dir + "/" + name},
                    {"size", 40357},
                    {"sha256", "3b1b26a9cf77e9ed0c49d045d666fcb90e96068da1e48cac906ff471f78d3197"}});
  }
  return nlohmann::json{{"error", "SUCCESS"}, {"RESULT", {{"TOTAL", entries}, {"FISH", fish}}}}.dump();
}

void ListArrives(benchmark::State& state) {
  const std::string reply = listReply(static_cast<int>(state.range(0)));
  const auto folder = std::filesystem::temp_directory_path() / "kelpra-bench-material-list";
  engine::net::FakeHttpClient http;
  engine::TimerManager timers;
  for (auto _ : state) {
    std::string problem;
    auto list = indicate::readMaterialList(reply, problem);
    auto download = indicate::MaterialDownload::create(http, timers, folder, {});
    benchmark::DoNotOptimize(download->compareWithDevice(*list));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(ListArrives)
    ->Arg(180)
    ->Arg(static_cast<int>(game::init::materialListMaxEntries))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
