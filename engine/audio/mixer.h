#pragma once

#include <filesystem>
#include <functional>

namespace engine::audio {

// Channels are numbered 1 to 32, as the game's sound code counts them.
constexpr int kFirstChannel = 1;
constexpr int kLastChannel = 32;

// A loaded sound, effect or music track. 0 is "nothing loaded": playing it is
// a silent no-op, so a missing file never needs a special case upstream.
using SoundId = int;

struct PlayOptions {
  int loops = 0;     // repeats after the first play; -1 repeats until stopped
  int fadeInMs = 0;  // 0 starts at full channel volume
};

// The channel mixer. Music is a sound like any other, played on a channel of
// its own, so several tracks can sound at once ("sea" under "battle").
// Everything here runs on the main thread.
class Mixer {
 public:
  // `sound` is the one that ended there (0 when it is not known).
  using FinishedListener = std::function<void(int channel, SoundId sound)>;

  virtual ~Mixer() = default;

  // Returns 0 when there is no audio device. A mixer may decode in the
  // background: a sound played before it is ready starts once it is, and its
  // channel counts as playing meanwhile. A file that cannot be read is logged
  // once, with its path; its plays end at once, reported as finished.
  virtual SoundId load(const std::filesystem::path& file) = 0;
  // Halts the channels that play the sound, reported as finished, and frees it.
  virtual void release(SoundId sound) = 0;

  // Plays on the channel, cutting off whatever it played. False when nothing
  // started (no such channel, no sound, one that could not be read, no device).
  virtual bool play(int channel, SoundId sound, const PlayOptions& options) = 0;
  virtual bool isPlaying(int channel) const = 0;
  // 0 to 1. Set during a fade-in, it holds once the fade has ended.
  virtual void setVolume(int channel, float volume) = 0;
  virtual void fadeOut(int channel, int ms) = 0;
  virtual void stop(int channel) = 0;
  // Holds every channel where it is, silent, until unpaused (the window in
  // the background).
  virtual void setPaused(bool paused) = 0;

  // The platform's short-sound player: plays at once, with neither a channel
  // of the numbered set nor a volume.
  virtual void playShortSound(SoundId sound) = 0;

  // Channels whose sound ended since the last call, reported to the listener
  // in the order they ended; a sound cut off by stop(), release() or a new
  // play() counts as ended. The Runtime calls this once a frame; sounds that
  // have become ready start here too.
  virtual void dispatchFinished() = 0;
  void setFinishedListener(FinishedListener listener) { finishedListener_ = std::move(listener); }

  // The first channel from `from` up to 32 that plays nothing; 0 when all
  // are busy.
  int firstFreeChannel(int from) const;

 protected:
  void notifyFinished(int channel, SoundId sound) const;

 private:
  FinishedListener finishedListener_;
};

}  // namespace engine::audio
