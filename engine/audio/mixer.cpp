/*
 * Searches for a free channel through isPlaying, and passes ended sounds to the listener if one is
 * set.
 */
#include "engine/audio/mixer.h"

#include <algorithm>

namespace engine::audio {

int Mixer::firstFreeChannel(int from) const {
  // A start below 1 becomes 1; one above 32 finds nothing.
  for (int channel = std::max(from, kFirstChannel); channel <= kLastChannel; ++channel) {
    if (!isPlaying(channel)) return channel;
  }
  return 0;
}

void Mixer::notifyFinished(int channel, SoundId sound) const {
  if (finishedListener_) finishedListener_(channel, sound);
}

}  // namespace engine::audio
