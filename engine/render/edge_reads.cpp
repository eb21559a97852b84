/*
 * Spaces reads out with a countdown of skipped frames that doubles after each read.
 */
#include "engine/render/edge_reads.h"

#include <algorithm>

namespace engine {

bool EdgeReads::due(bool scenesChanged) {
  if (scenesChanged) {
    gap_ = 1;
    framesToRead_ = 0;
  }
  if (framesToRead_ > 0) {
    --framesToRead_;
    return false;
  }
  // With a change at frame 0, reads fall on frames 0, 2, 5, 10.
  framesToRead_ = gap_;
  gap_ = std::min(gap_ * 2, kQuiet);
  return true;
}

}  // namespace engine
