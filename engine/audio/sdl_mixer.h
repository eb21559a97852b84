#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/mixer.h"

struct Mix_Chunk;

namespace engine::audio {

// The mixer over SDL_mixer. Without an audio device it stays silent: loads
// give 0 and nothing plays. Only one may exist at a time, because SDL_mixer's
// channel-finished callback is a single global.
//
// Files are decoded whole on a worker thread, so that a music track (tens of
// milliseconds of MP3 decoding) never holds up a frame; the decoded sound is
// taken over on the main thread in dispatchFinished(). MP3 and Ogg Vorbis
// files are decoded without SDL_mixer, which would hold its audio lock, and
// with it the main thread and the sound, throughout.
class SdlMixer final : public Mixer {
 public:
  // A small device buffer closes quickly: SDL waits about three buffers'
  // time (in whole milliseconds) when the device closes. Headless, the
  // silent device's buffer is as small as keeps that wait at 1 ms a buffer:
  // below 1 ms SDL's thread would spin.
  static constexpr int kWindowBufferFrames = 1024;
  static constexpr int kHeadlessBufferFrames = 64;

  // What the device was opened with, as SDL names it.
  struct DeviceFormat {
    int rate = 0;
    std::uint16_t format = 0;
    int channels = 0;
  };

  explicit SdlMixer(int bufferFrames = kWindowBufferFrames);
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
  void setPaused(bool paused) override;
  void playShortSound(SoundId sound) override;
  void dispatchFinished() override;

 private:
  struct Loaded {
    std::filesystem::path file;
    Mix_Chunk* chunk = nullptr;
    bool ready = false;  // decoded: `chunk` is the sound, or null when the file could not be read
    std::vector<std::uint8_t> samples{};  // what `chunk` plays, when the mixer did not decode it
  };
  struct Decoded {
    SoundId sound = 0;
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> samples{};  // in the device's format, for a chunk made on the main thread
    std::string error{};
  };
  struct WaitingPlay {
    SoundId sound = 0;
    PlayOptions options{};
  };

  void close();
  static void onChannelFinished(int sdlChannel);
  void decodeInTurn();
  // On the worker; only what the worker may touch.
  Decoded decodeFile(SoundId sound, const std::filesystem::path& file) const;
  void takeDecoded();
  void start(int channel, Mix_Chunk* chunk, SoundId sound, const PlayOptions& options);
  void endWaiting(int channel);
  void queueFinished(int channel, SoundId sound);

  bool audioStarted_ = false;  // SDL's sound, with or without a device
  bool open_ = false;
  DeviceFormat device_{};
  std::map<SoundId, Loaded> sounds_;
  SoundId nextId_ = 1;
  std::set<std::filesystem::path> reportedMissing_;
  std::map<int, WaitingPlay> waiting_;  // channels held for a sound still being decoded
  std::map<int, float> volumeAfterFade_;

  // The worker's queue and its results.
  std::mutex decodeMutex_;
  std::condition_variable decodeWanted_;
  std::deque<std::pair<SoundId, std::filesystem::path>> toDecode_;
  std::vector<Decoded> decoded_;
  std::atomic<bool> stopping_ = false;
  std::thread decoder_;

  // Shared with SDL's audio thread, which reports ends through the callback.
  static std::mutex finishedMutex_;
  static std::vector<std::pair<int, SoundId>> finished_;
  static std::array<SoundId, kLastChannel + 1> playing_;  // the sound last started on each channel
};

}  // namespace engine::audio
