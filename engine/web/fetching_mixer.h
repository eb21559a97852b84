#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/mixer.h"

namespace engine::web {

// The page's mixer: a sound whose file the page fetches on first need (a
// music track) is loaded once the file has arrived. Until then it counts as
// loaded, a play of it waits on its channel, which counts as playing, and it
// starts when the file is in; a file that does not arrive ends its plays as
// finished. Everything else goes straight to the mixer underneath.
class FetchingMixer final : public audio::Mixer {
 public:
  // Starts fetching a file missing from the resource folder and calls `done`
  // with whether it arrived; false, with `done` dropped, for a file the page
  // does not fetch.
  using FetchOnNeed = std::function<bool(const std::filesystem::path& file, std::function<void(bool)> done)>;

  FetchingMixer(std::unique_ptr<audio::Mixer> mixer, FetchOnNeed fetch);
  FetchingMixer(const FetchingMixer&) = delete;
  FetchingMixer& operator=(const FetchingMixer&) = delete;

  audio::SoundId load(const std::filesystem::path& file) override;
  void release(audio::SoundId sound) override;
  bool play(int channel, audio::SoundId sound, const audio::PlayOptions& options) override;
  bool isPlaying(int channel) const override;
  void setVolume(int channel, float volume) override { mixer_->setVolume(channel, volume); }
  void fadeOut(int channel, int ms) override;
  void stop(int channel) override;
  void setPaused(bool paused) override { mixer_->setPaused(paused); }
  void playShortSound(audio::SoundId sound) override { mixer_->playShortSound(underneath(sound)); }
  void dispatchFinished() override;

 private:
  void arrived(audio::SoundId sound, bool ok);

  // Ids of sounds still being fetched count down from here, clear of the ids underneath.
  static constexpr audio::SoundId kFirstFetchedId = 1 << 30;
  struct Fetched {
    std::filesystem::path file;
    audio::SoundId underneath = 0;  // once it has arrived and is loaded
    bool failed = false;
  };
  struct WaitingPlay {
    audio::SoundId sound;
    audio::PlayOptions options;
  };

  audio::SoundId underneath(audio::SoundId sound) const;
  audio::SoundId ours(audio::SoundId underneath) const;
  void endWaiting(int channel);

  std::unique_ptr<audio::Mixer> mixer_;
  FetchOnNeed fetch_;
  audio::SoundId nextId_ = kFirstFetchedId;
  std::map<audio::SoundId, Fetched> fetched_;
  std::map<int, WaitingPlay> waiting_;  // by channel
  std::vector<std::pair<int, audio::SoundId>> finished_;
};

}  // namespace engine::web
