#pragma once

// The one random source of the game, seeded by --seed.
//
//   int r = runtime.random().range(0, 1000);    // 1001 outcomes, uniform
//   runtime.random().script({999, 0});          // the next two draws, for tests
//
// The sequence for a seed is the same on every machine.

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

  void seed(std::uint64_t seed);
  // A whole number from a to b, both included (a > b: the two are swapped).
  int range(int a, int b);
  // A number in [0, 1).
  double unit();
  // The next draws of range() return these values in turn (each held into
  // its range), before the seeded sequence resumes.
  void script(const std::vector<int>& draws);
  size_t scriptedLeft() const { return scripted_.size(); }

 private:
  std::mt19937_64 engine_;
  std::deque<int> scripted_;
};

}  // namespace engine
