// An area's download: the game run headless through the loading screen with
// load_data, against `curl --parallel --parallel-max 5` of the same files,
// both from the game's own material server on 127.0.0.1. The game's time is
// the one its log gives ("download area=AR0001 files=179 ... ms=168", from
// the list request to the last file stored). Read `ratio` (median game time
// over median curl time; the mark is 1.2).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "bench/process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPort = 18765;

std::vector<std::string> listedUrls(const std::string& base, const fs::path& folder) {
  const std::string reply = (folder / "list.json").string();
  bench::run({"curl", "-s", "-o", reply, base + "/api/material_list/?area_id=AR0001&im=.jpg"});
  std::ifstream in(reply);
  nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> urls;
  if (list.is_discarded()) return urls;
  for (const char* part : {"AREA", "THUMB", "FISH"})
    for (const auto& entry : list["RESULT"][part]) urls.push_back(entry["URL"].get<std::string>());
  return urls;
}

void AreaDownloadAgainstCurl(benchmark::State& state) {
  const std::string build = KELPRA_BINARY_DIR;
  bench::MaterialServer server(build, kPort);
  setenv("KELPRA_DOMAIN", server.base().c_str(), 1);
  setenv("KELPRA_DOMAIN_STG", server.base().c_str(), 1);
  const fs::path work = fs::temp_directory_path() / "kelpra-bench-download";
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string script = bench::writeScript(
      (work / "download.txt").string(),
      "goto source.indicate {\"page\": \"source.home\", \"text\": [\"Loading\"], \"showtime\": 100, "
      "\"load_data\": true}\nwait 10000\n");
  std::vector<std::string> urls = listedUrls(server.base(), work);
  if (urls.empty()) {
    state.SkipWithError("the material server gave no list");
    return;
  }
  const std::regex logged(R"(download area=\S+ files=(\d+) bytes=(\d+) ms=(\d+))");
  std::vector<double> game, curl;
  double files = 0, bytes = 0;
  for (auto _ : state) {
    const fs::path profile = work / "profile";
    fs::remove_all(profile);
    bench::Run run = bench::run({build + "/kelpra", "--headless", "--profile", profile.string(), "--script", script},
                                (work / "game.log").string());
    std::smatch found;
    if (!std::regex_search(run.output, found, logged)) {
      state.SkipWithError("the game logged no download");
      return;
    }
    files = std::stod(found[1]);
    bytes = std::stod(found[2]);
    game.push_back(std::stod(found[3]));
    state.SetIterationTime(game.back() / 1000);

    const fs::path fetched = work / "curl";
    fs::remove_all(fetched);
    fs::create_directories(fetched);
    std::vector<std::string> argv = {"curl", "-s", "--parallel", "--parallel-max", "5"};
    for (std::size_t i = 0; i < urls.size(); ++i) {
      argv.push_back("-o");
      argv.push_back((fetched / std::to_string(i)).string());
      argv.push_back(urls[i]);
    }
    curl.push_back(bench::run(argv).ms);
  }
  state.counters["files"] = files;
  state.counters["bytes"] = bytes;
  state.counters["game_ms"] = bench::median(game);
  state.counters["curl_ms"] = bench::median(curl);
  state.counters["ratio"] = bench::median(game) / bench::median(curl);
  fs::remove_all(work);
}

}  // namespace

BENCHMARK(AreaDownloadAgainstCurl)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
