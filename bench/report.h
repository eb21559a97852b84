#pragma once

// What every benchmark prints: the machine it ran on (its load, the cores it
// was held to) and each figure as the median and spread of interleaved runs,
// the reference's beside the game's, with their ratio.

#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct Spread {
  double median = 0, low = 0, high = 0;
};

inline Spread spreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

inline std::string shown(const Spread& s, const char* unit) {
  char line[128];
  std::snprintf(line, sizeof line, "%.3g %s (%.3g to %.3g)", s.median, unit, s.low, s.high);
  return line;
}

// KELPRA_BENCH_CORES ("2,3", as taskset takes them), else the machine's last
// two. The process and everything it starts is held to them.
inline std::string cores() {
  if (const char* set = std::getenv("KELPRA_BENCH_CORES"); set != nullptr && *set != '\0') return set;
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  if (count < 2) return "0";
  return std::to_string(count - 2) + "," + std::to_string(count - 1);
}

inline bool pinToCores(const std::string& list) {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::stringstream in(list);
  for (std::string core; std::getline(in, core, ',');) {
    if (core.empty()) continue;
    const auto dash = core.find('-');
    const int first = std::atoi(core.c_str());
    const int last = dash == std::string::npos ? first : std::atoi(core.c_str() + dash + 1);
    for (int c = first; c <= last; ++c) CPU_SET(c, &set);
  }
  return CPU_COUNT(&set) > 0 && sched_setaffinity(0, sizeof set, &set) == 0;
}

inline std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  in >> one >> five >> fifteen;
  char line[96];
  std::snprintf(line, sizeof line, "load %.2f %.2f %.2f (1, 5, 15 min) on %ld cores", one, five, fifteen,
                sysconf(_SC_NPROCESSORS_ONLN));
  return line;
}

// Pins the process and prints what it runs on; call first.
inline void begin(const std::string& name) {
  const std::string list = cores();
  const bool pinned = pinToCores(list);
  std::printf("%s: %s, %s %s\n", name.c_str(), loadAverage().c_str(), pinned ? "pinned to cores" : "NOT pinned to",
              list.c_str());
  std::fflush(stdout);
}

inline void printLoad() {
  std::printf("  at the end: %s\n", loadAverage().c_str());
}

// "what: reference X, game Y, ratio R" over runs taken in turns, ratios run by run.
inline double printComparison(const std::string& what, const char* unit, const std::string& referenceName,
                              const std::vector<double>& reference, const std::vector<double>& game) {
  std::vector<double> ratios;
  for (size_t i = 0; i < std::min(reference.size(), game.size()); ++i)
    if (reference[i] > 0) ratios.push_back(game[i] / reference[i]);
  const Spread ratio = spreadOf(ratios);
  std::printf("  %s, %zu runs in turns, median (lowest to highest):\n    %s: %s\n    game: %s\n    ratio: %.3g (%.3g to %.3g)\n",
              what.c_str(), game.size(), referenceName.c_str(), shown(spreadOf(reference), unit).c_str(),
              shown(spreadOf(game), unit).c_str(), ratio.median, ratio.low, ratio.high);
  std::fflush(stdout);
  return ratio.median;
}

// A mark: the figure against its limit, "holds" or "MISSED".
inline bool printMark(const std::string& what, double figure, const char* comparison, double limit) {
  const std::string c = comparison;
  const bool holds = c == "<=" ? figure <= limit : c == ">=" ? figure >= limit : figure < limit;
  std::printf("  mark: %s %.3g %s %.3g: %s\n", what.c_str(), figure, comparison, limit, holds ? "holds" : "MISSED");
  std::fflush(stdout);
  return holds;
}

// KELPRA_BENCH_PORT, else a port free on 127.0.0.1 now.
inline int port() {
  if (const char* set = std::getenv("KELPRA_BENCH_PORT"); set != nullptr && std::atoi(set) > 0) return std::atoi(set);
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int found = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    found = ntohs(address.sin_port);
  close(s);
  return found;
}

}  // namespace bench
