// An area's download: the game run headless through the loading screen with
// load_data, against libcurl fetching the same list and files the same way
// (the list, then its files, five at a time on one multi handle, each stored
// as it arrives), both from the game's own material server on 127.0.0.1
// (KELPRA_BENCH_PORT, else a free port), in turns. Both are timed the same
// way: from the list request to the last file stored; the game's time is the
// one its log gives ("download area=AR0001 files=179 bytes=... ms=168").
// The mark: the game within 1.2 times libcurl.

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "bench/fishing_trip.h"
#include "bench/report.h"
#include "game/libs/init.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

size_t intoString(char* data, size_t size, size_t count, void* to) {
  static_cast<std::string*>(to)->append(data, size * count);
  return size * count;
}

std::vector<std::string> urlsOf(const std::string& reply) {
  nlohmann::json list = nlohmann::json::parse(reply, nullptr, false);
  std::vector<std::string> urls;
  if (list.is_discarded()) return urls;
  for (const char* part : {"AREA", "THUMB", "FISH"})
    for (const auto& entry : list["RESULT"][part]) urls.push_back(entry["URL"].get<std::string>());
  return urls;
}

// The list, then its files `init::downloadSessionNum` at a time; ms from the
// list request to the last file stored, -1 when the list did not come.
double byLibcurl(const std::string& base, const fs::path& folder, size_t& files) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto start = Clock::now();
  std::string reply;
  CURL* list = curl_easy_init();
  curl_easy_setopt(list, CURLOPT_URL, (base + "/api/material_list/?area_id=AR0001&im=.jpg").c_str());
  curl_easy_setopt(list, CURLOPT_WRITEFUNCTION, &intoString);
  curl_easy_setopt(list, CURLOPT_WRITEDATA, &reply);
  const CURLcode listed = curl_easy_perform(list);
  curl_easy_cleanup(list);
  const std::vector<std::string> urls = urlsOf(reply);
  if (listed != CURLE_OK || urls.empty()) return -1;
  CURLM* multi = curl_multi_init();
  struct Transfer {
    CURL* easy;
    std::FILE* file;
  };
  std::vector<Transfer> running;
  size_t next = 0;
  auto startNext = [&] {
    const fs::path file = folder / std::to_string(next);
    Transfer t{curl_easy_init(), std::fopen(file.c_str(), "wb")};
    curl_easy_setopt(t.easy, CURLOPT_URL, urls[next].c_str());
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, t.file);
    curl_easy_setopt(t.easy, CURLOPT_PRIVATE, t.file);
    curl_multi_add_handle(multi, t.easy);
    ++next;
  };
  while (next < urls.size() && next < static_cast<size_t>(game::init::downloadSessionNum)) startNext();
  int still = 1;
  files = 0;
  while (still > 0) {
    curl_multi_perform(multi, &still);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      std::FILE* file = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &file);
      std::fclose(file);
      curl_multi_remove_handle(multi, message->easy_handle);
      curl_easy_cleanup(message->easy_handle);
      ++files;
      if (next < urls.size()) {
        startNext();
        still = 1;
      }
    }
    if (still > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  curl_multi_cleanup(multi);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  bench::begin("bench_download (an area's materials from the game's server on 127.0.0.1)");
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const bench::TripBench trips("download");
  const std::string script = bench::writeScript(
      (trips.work / "download.txt").string(),
      "goto source.indicate {\"page\": \"source.home\", \"text\": [\"Loading\"], \"showtime\": 100, "
      "\"load_data\": true}\nwait 10000\n");
  const std::regex logged(R"(download area=\S+ files=(\d+) bytes=(\d+) ms=(\d+))");
  std::vector<double> game, reference;
  std::string files, bytes;
  size_t curlFiles = 0;
  constexpr int kRuns = 9;
  for (int run = 0; run < kRuns; ++run) {
    const fs::path profile = trips.work / "profile";
    fs::remove_all(profile);
    bench::Run played = bench::run({trips.build + "/kelpra", "--headless", "--profile", profile.string(), "--script",
                                    script},
                                   (trips.work / "game.log").string());
    std::smatch found;
    if (!std::regex_search(played.output, found, logged)) {
      std::printf("cannot run: the game logged no download (see %s)\n", (trips.work / "game.log").c_str());
      return 1;
    }
    files = found[1];
    bytes = found[2];
    game.push_back(std::stod(found[3]));
    const double ms = byLibcurl(trips.server.base(), trips.work / "curl", curlFiles);
    if (ms < 0) {
      std::printf("cannot run: the material server gave no list\n");
      return 1;
    }
    reference.push_back(ms);
  }
  std::printf("  the game fetched %s files, %s bytes; libcurl %zu files; server %s\n", files.c_str(), bytes.c_str(),
              curlFiles, trips.server.base().c_str());
  const double ratio = bench::printComparison("from the list request to the last file stored", "ms",
                                              "libcurl, five at a time", reference, game);
  bench::printMark("the game over libcurl", ratio, "<=", 1.2);
  bench::printLoad();
  curl_global_cleanup();
  fs::remove_all(trips.work);
  return 0;
}
