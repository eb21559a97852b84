/*
 * Draws from a seeded 64-bit Mersenne Twister, after any scripted values, which only range() uses
 * up. Seeding again also drops the script.
 */
#include "engine/random/random.h"

#include <algorithm>
#include <utility>

namespace engine {

void Random::seed(std::uint64_t seed) {
  engine_.seed(seed);
  scripted_.clear();
}

int Random::range(int a, int b) {
  if (a > b) std::swap(a, b);
  if (!scripted_.empty()) {
    int draw = scripted_.front();
    scripted_.pop_front();
    return std::clamp(draw, a, b);
  }
  // Rejection sampling rather than std::uniform_int_distribution, whose
  // results differ between standard libraries.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  // A multiple of span; values from here up are drawn again so that no remainder is favoured. For
  // 0 to 9 that rejects the top six values.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t value;
  do {
    value = engine_();
  } while (value >= limit);
  return static_cast<int>(a + static_cast<std::int64_t>(value % span));
}

double Random::unit() {
  // The top 53 bits fit a double exactly, so the largest result stays below 1.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void Random::script(const std::vector<int>& draws) {
  scripted_.insert(scripted_.end(), draws.begin(), draws.end());
}

}  // namespace engine
