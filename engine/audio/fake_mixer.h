#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace engine::audio {

// A mixer for tests. Every call is written to `calls` as a short line, for
// instance "play 4 sounds/ogg/click.ogg loops=0 fade=0" or "volume 1 0.25".
// A played channel stays busy until the test finishes or frees it. Loads are
// ready at once.
class FakeMixer final : public Mixer {
 public:
  std::vector<std::string> calls;

  void setBusy(int channel, bool busy);
  // Ends the channel's sound as SDL would: it becomes free and is reported
  // to the listener on the next dispatchFinished().
  void finish(int channel);
  // Loads of this file fail, as an unreadable file does.
  void makeUnreadable(const std::filesystem::path& file);
  float volume(int channel) const;

  SoundId load(const std::filesystem::path& file) override;
  void release(SoundId sound) override;
  bool play(int channel, SoundId sound, const PlayOptions& options) override;
  bool isPlaying(int channel) const override;
  void setVolume(int channel, float volume) override;
  void fadeOut(int channel, int ms) override;
  void stop(int channel) override;
  void setPaused(bool paused) override;
  void playShortSound(SoundId sound) override;
  void dispatchFinished() override;

 private:
  std::string nameOf(SoundId sound) const;

  std::vector<std::filesystem::path> loaded_;  // SoundId n is loaded_[n - 1]
  std::set<std::filesystem::path> unreadable_;
  std::map<int, SoundId> busy_;  // channel, the sound it plays (0 for one made busy by a test)
  std::vector<float> volumes_ = std::vector<float>(kLastChannel + 1, 1.0f);
  std::vector<std::pair<int, SoundId>> finished_;
};

}  // namespace engine::audio
