// The fishing scene's memory, headless: 20 round trips home and back, and a
// soak of about 1,000 casts (`autoplay 30` a visit, home and back between
// visits). The resident memory the game reports after each visit swings by
// tens of MB from one to the next, so what is compared is the median of the
// last five visits against the median of visits two to six (the first is
// still filling its caches), with the least-squares slope over all visits.
// Also printed: the largest reading, the peak, the casts played, the log's
// error lines and how the game ended. Marks: the last five within 5 % of
// visits two to six, no error line, a clean exit.
//
//   build/bench/bench_fishing_memory          (KELPRA_BENCH_PORT, KELPRA_BENCH_CORES)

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

double medianOf(const std::vector<long>& kb, size_t from, size_t count) {
  std::vector<double> part;
  for (size_t i = from; i < std::min(kb.size(), from + count); ++i) part.push_back(static_cast<double>(kb[i]));
  return bench::spreadOf(part).median;
}

// kB a visit, by least squares.
double slopeOf(const std::vector<long>& kb) {
  const double n = static_cast<double>(kb.size());
  double sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (size_t i = 0; i < kb.size(); ++i) {
    const double x = static_cast<double>(i), y = static_cast<double>(kb[i]);
    sx += x;
    sy += y;
    sxy += x * y;
    sxx += x * x;
  }
  const double d = n * sxx - sx * sx;
  return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

bool report(const char* what, const Visits& v) {
  if (v.residentKb.size() < 11) {
    std::printf("  %s: cannot run: %zu memory readings, 11 wanted (exit status %d)\n", what, v.residentKb.size(),
                v.status);
    return false;
  }
  const double early = medianOf(v.residentKb, 1, 5);
  const double late = medianOf(v.residentKb, v.residentKb.size() - 5, 5);
  std::printf("  %s: %zu visits, %d casts\n"
              "    median of visits 2 to 6: %.0f kB\n    median of the last five: %.0f kB (%+.1f %%)\n"
              "    slope: %+.0f kB a visit; first %ld kB, largest %ld kB, peak %ld kB\n"
              "    error lines %d, exit status %d\n",
              what, v.residentKb.size(), v.casts, early, late, 100.0 * (late - early) / early, slopeOf(v.residentKb),
              v.residentKb.front(), *std::max_element(v.residentKb.begin(), v.residentKb.end()), v.peakKb, v.errors,
              v.status);
  bench::printMark(std::string(what) + ", last five over visits 2 to 6, %", 100.0 * (late - early) / early, "<=", 5);
  bench::printMark(std::string(what) + ", error lines", v.errors, "<=", 0);
  return true;
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

int main() {
  bench::begin("bench_fishing_memory");
  const bench::TripBench trips("memory");
  const std::string& build = trips.build;
  const fs::path& work = trips.work;

  // Memory is read on the water, after a cast, each time.
  const std::string visit = "autoplay 1\nmemory\n";
  bool ran = report("round trips",
                    play(build, work, "trips", bench::kToTheWater + visit + repeated(bench::kHomeAndBack + visit, 20)));
  const std::string soakVisit = "autoplay 30\nmemory\n";
  ran &= report("soak",
                play(build, work, "soak", bench::kToTheWater + soakVisit + repeated(bench::kHomeAndBack + soakVisit, 33)));
  bench::printLoad();
  std::printf("work folder: %s\n", work.c_str());
  return ran ? 0 : 1;
}
