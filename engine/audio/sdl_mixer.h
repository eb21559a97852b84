#pragma once

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "engine/audio/mixer.h"

struct Mix_Chunk;

namespace engine::audio {

// The mixer over SDL_mixer. Without an audio device it stays silent: loads
// give 0 and nothing plays. Only one may exist at a time, because SDL_mixer's
// channel-finished callback is a single global.
class SdlMixer final : public Mixer {
 public:
  SdlMixer();
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  bool hasDevice() const { return open_; }

  SoundId load(const std::filesystem::path& file) override;
  void release(SoundId sound) override;
  bool play(int channel, SoundId sound, const PlayOptions& options) override;
  bool isPlaying(int channel) const override;
  void setVolume(int channel, float volume) override;
  void fadeOut(int channel, int ms) override;
  void stop(int channel) override;
  void playShortSound(SoundId sound) override;
  void dispatchFinished() override;

 private:
  static void onChannelFinished(int sdlChannel);

  bool open_ = false;
  std::map<SoundId, Mix_Chunk*> chunks_;
  SoundId nextId_ = 1;
  std::set<std::filesystem::path> reportedMissing_;

  // Filled on SDL's audio thread, emptied on the main thread.
  static std::mutex finishedMutex_;
  static std::vector<int> finished_;
};

}  // namespace engine::audio
