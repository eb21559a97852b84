// The fishing scene's memory, headless: 20 round trips home and back, and a
// soak of about 1,000 casts (`autoplay 30` a visit, home and back between
// visits). Prints the resident memory the game reports after the first and
// the last visit and the largest after any, the casts played, the log's error
// lines and how the game ended. Marks: the last within 5 % of the first, no
// error line, a clean exit.
//
//   build/bench/bench_fishing_memory          (KELPRA_BENCH_PORT, default 18823)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/fishing_trip.h"
#include "bench/process.h"

namespace {

namespace fs = std::filesystem;

struct Visits {
  std::vector<long> residentKb;  // after each visit
  long peakKb = 0;
  int casts = 0;
  int errors = 0;
  int status = -1;
};

Visits play(const std::string& build, const fs::path& work, const std::string& name, const std::string& script) {
  const std::string scriptFile = bench::writeScript((work / (name + ".txt")).string(), script);
  const std::string log = (work / (name + ".log")).string();
  std::vector<std::string> argv = bench::gameCommand(build, (work / (name + "-profile")).string(), scriptFile);
  argv.push_back("--headless");
  bench::Run run = bench::run(argv, log);
  Visits visits;
  visits.status = run.status;
  static const std::regex memory("^kelpra: memory: (\\d+) kB, peak (\\d+) kB");
  std::istringstream in(run.output);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, memory)) {
      visits.residentKb.push_back(std::stol(m[1]));
      visits.peakKb = std::max(visits.peakKb, std::stol(m[2]));
    }
    if (line.find("cast ending=") != std::string::npos) ++visits.casts;
    if (line.find("ERROR") != std::string::npos || line.find("error") != std::string::npos) ++visits.errors;
  }
  return visits;
}

void report(const char* what, const Visits& v) {
  if (v.residentKb.empty()) {
    std::printf("%s: no memory figures (exit status %d)\n", what, v.status);
    return;
  }
  const long first = v.residentKb.front(), last = v.residentKb.back();
  std::printf("%s: visits %zu, casts %d, memory after the first %ld kB, after the last %ld kB (%+.1f %%), "
              "largest after a visit %ld kB, peak %ld kB, error lines %d, exit status %d\n",
              what, v.residentKb.size(), v.casts, first, last, 100.0 * static_cast<double>(last - first) / static_cast<double>(first),
              *std::max_element(v.residentKb.begin(), v.residentKb.end()), v.peakKb, v.errors, v.status);
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

int main() {
  const bench::TripBench trips("memory", 18823);
  const std::string& build = trips.build;
  const fs::path& work = trips.work;

  // Memory is read on the water, after a cast, each time.
  const std::string visit = "autoplay 1\nmemory\n";
  report("round trips", play(build, work, "trips", bench::kToTheWater + visit + repeated(bench::kHomeAndBack + visit, 20)));
  const std::string soakVisit = "autoplay 30\nmemory\n";
  report("soak", play(build, work, "soak", bench::kToTheWater + soakVisit + repeated(bench::kHomeAndBack + soakVisit, 33)));
  std::printf("work folder: %s\n", work.c_str());
  return 0;
}
