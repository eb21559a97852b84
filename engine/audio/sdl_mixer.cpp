#include "engine/audio/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#ifndef __EMSCRIPTEN__
#include <mpg123.h>
#include <vorbis/vorbisfile.h>
#endif

#include "engine/audio/caf.h"

namespace engine::audio {

namespace {

// The short-sound player gets channels beyond the numbered 32, so its sounds
// never take a channel the game is counting on.
constexpr int kShortSoundChannels = 8;
constexpr int kShortSoundGroup = 1;

bool isNumbered(int channel) {
  return channel >= kFirstChannel && channel <= kLastChannel;
}
int sdlChannel(int channel) {
  return channel - 1;
}
int mixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The file's bytes as SDL_mixer reads them. Reading and seeking fail once
// the mixer is closing, so that a long decode does not hold up the end of
// the program.
struct Source {
  const std::string* bytes;
  Sint64 at;
  const std::atomic<bool>* stopping;
};

SDL_RWops* readFrom(Source& source) {
  SDL_RWops* ops = SDL_AllocRW();
  if (ops == nullptr) return nullptr;
  ops->type = SDL_RWOPS_UNKNOWN;
  ops->hidden.unknown.data1 = &source;
  ops->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<Source*>(self->hidden.unknown.data1)->bytes->size());
  };
  ops->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    auto* from = static_cast<Source*>(self->hidden.unknown.data1);
    // A decoder looking for the file's end would read nothing for ever.
    if (from->stopping->load()) return -1;
    const auto size = static_cast<Sint64>(from->bytes->size());
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? from->at : size;
    from->at = std::clamp<Sint64>(base + offset, 0, size);
    return from->at;
  };
  ops->read = [](SDL_RWops* self, void* to, size_t size, size_t count) -> size_t {
    auto* from = static_cast<Source*>(self->hidden.unknown.data1);
    if (size == 0 || from->stopping->load()) return 0;
    const auto left = static_cast<size_t>(static_cast<Sint64>(from->bytes->size()) - from->at);
    size_t whole = std::min(count, left / size);
    std::memcpy(to, from->bytes->data() + from->at, whole * size);
    from->at += static_cast<Sint64>(whole * size);
    return whole;
  };
  ops->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
  ops->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return ops;
}

// The whole file in one read (a page's tracks come decoded, ten times their
// compressed size); false, with `error`, when it cannot be read.
bool readWhole(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) {
    error = "no such file";
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(bytes.data(), size)) {
    error = "cannot be read";
    return false;
  }
  return true;
}

Mix_Chunk* decode(const std::filesystem::path& file, const std::atomic<bool>& stopping, std::string& error) {
  std::string bytes;
  if (!readWhole(file, bytes, error)) return nullptr;
  if (looksLikeCaf(bytes)) {
    std::optional<std::string> wav = wavFromCaf(bytes, error);
    if (!wav) return nullptr;
    bytes = std::move(*wav);
  }
  Source source{&bytes, 0, &stopping};
  SDL_RWops* ops = readFrom(source);
  if (ops == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  // Closed here: SDL_mixer does not close what it was given when it cannot
  // tell the format.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(ops, 0);
  SDL_RWclose(ops);
  if (chunk == nullptr) error = Mix_GetError();
  return chunk;
}

#ifndef __EMSCRIPTEN__
// SDL_mixer decodes an MP3 or an Ogg Vorbis file holding its audio lock,
// which stops the frames and the sound for the whole decode (tens of
// milliseconds for a track). The worker decodes them here alone, into the
// device's format, and the mixer is handed the finished samples.

// Signed 16-bit samples of `channels` at `rate`, converted in place; empty,
// with `error`, when they cannot be.
std::vector<Uint8> inDeviceFormat(std::vector<Uint8> samples, int channels, long rate, const SdlMixer::DeviceFormat& device,
                                  std::string& error) {
  SDL_AudioCVT convert;
  const int needed = SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                                       device.format, static_cast<Uint8>(device.channels), device.rate);
  if (needed < 0) {
    error = SDL_GetError();
    return {};
  }
  if (needed == 1) {
    convert.len = static_cast<int>(samples.size());
    samples.resize(samples.size() * static_cast<size_t>(convert.len_mult));
    convert.buf = samples.data();
    if (SDL_ConvertAudio(&convert) != 0) {
      error = SDL_GetError();
      return {};
    }
    samples.resize(static_cast<size_t>(convert.len_cvt));
  }
  if (samples.empty()) error = "no sound in it";
  return samples;
}

std::vector<Uint8> decodeMp3(const std::filesystem::path& file, const SdlMixer::DeviceFormat& device,
                             const std::atomic<bool>& stopping, std::string& error) {
  std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> decoder(mpg123_new(nullptr, nullptr), &mpg123_delete);
  long rate = 0;
  int channels = 0, encoding = 0;
  if (decoder == nullptr) {
    error = "no MP3 decoder";
    return {};
  }
  mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);  // what goes wrong is logged once, by the caller
  if (mpg123_open(decoder.get(), file.c_str()) != MPG123_OK ||
      mpg123_getformat(decoder.get(), &rate, &channels, &encoding) != MPG123_OK) {
    error = mpg123_strerror(decoder.get());
    return {};
  }
  mpg123_format_none(decoder.get());
  mpg123_format(decoder.get(), rate, channels, MPG123_ENC_SIGNED_16);
  std::vector<Uint8> samples;
  if (off_t frames = mpg123_length(decoder.get()); frames > 0)
    samples.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels) * 2);
  std::vector<unsigned char> buffer(1 << 16);
  for (int status = MPG123_OK; status != MPG123_DONE;) {
    if (stopping) {
      error = "the mixer closed";
      return {};
    }
    size_t done = 0;
    status = mpg123_read(decoder.get(), buffer.data(), buffer.size(), &done);
    if (status != MPG123_OK && status != MPG123_DONE && status != MPG123_NEW_FORMAT) {
      error = mpg123_strerror(decoder.get());
      return {};
    }
    samples.insert(samples.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(done));
  }
  return inDeviceFormat(std::move(samples), channels, rate, device, error);
}

std::vector<Uint8> decodeOgg(const std::string& bytes, const SdlMixer::DeviceFormat& device, const std::atomic<bool>& stopping,
                             std::string& error) {
  struct Reading {
    const std::string* bytes;
    size_t at;
  } reading{&bytes, 0};
  ov_callbacks fromMemory{};
  fromMemory.read_func = [](void* to, size_t size, size_t count, void* source) -> size_t {
    auto* r = static_cast<Reading*>(source);
    const size_t whole = size == 0 ? 0 : std::min(count, (r->bytes->size() - r->at) / size);
    std::memcpy(to, r->bytes->data() + r->at, whole * size);
    r->at += whole * size;
    return whole;
  };
  OggVorbis_File vorbis;
  if (ov_open_callbacks(&reading, &vorbis, nullptr, 0, fromMemory) != 0) {
    error = "not an Ogg Vorbis file";
    return {};
  }
  const vorbis_info* info = ov_info(&vorbis, -1);
  const int channels = info->channels;
  const long rate = info->rate;
  std::vector<Uint8> samples;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    if (stopping) {
      error = "the mixer closed";
      break;
    }
    int section = 0;
    const long got = ov_read(&vorbis, buffer.data(), static_cast<int>(buffer.size()), SDL_BYTEORDER == SDL_BIG_ENDIAN,
                             2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      error = "damaged Ogg Vorbis data";
      break;
    }
    samples.insert(samples.end(), buffer.begin(), buffer.begin() + got);
  }
  ov_clear(&vorbis);
  if (!error.empty()) return {};
  return inDeviceFormat(std::move(samples), channels, rate, device, error);
}
#endif

}  // namespace

std::mutex SdlMixer::finishedMutex_;
std::vector<std::pair<int, SoundId>> SdlMixer::finished_;
std::array<SoundId, kLastChannel + 1> SdlMixer::playing_{};

SdlMixer::SdlMixer(int bufferFrames) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "No audio, the game stays silent: %s", SDL_GetError());
    return;
  }
  audioStarted_ = true;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  // Without a device SDL's sound stays started until the mixer goes: stopping
  // it waits for SDL's watch for devices (up to 100 ms with ALSA), which is
  // no business of the start.
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "No audio device, the game stays silent: %s", Mix_GetError());
    return;
  }
  open_ = true;
  Mix_QuerySpec(&device_.rate, &device_.format, &device_.channels);
  Mix_AllocateChannels(kLastChannel + kShortSoundChannels);
  Mix_GroupChannels(kLastChannel, kLastChannel + kShortSoundChannels - 1, kShortSoundGroup);
  Mix_ChannelFinished(&SdlMixer::onChannelFinished);
#ifndef __EMSCRIPTEN__
  decoder_ = std::thread([this] { decodeInTurn(); });
#endif
}

SdlMixer::~SdlMixer() {
  if (open_) close();
  if (!audioStarted_) return;
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixer::close() {
  {
    // Under the lock, or the worker could miss the wake-up between its test
    // and its wait.
    std::lock_guard lock(decodeMutex_);
    stopping_ = true;
  }
  decodeWanted_.notify_all();
  if (decoder_.joinable()) decoder_.join();
  takeDecoded();  // frees what the worker finished
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  for (auto& [id, loaded] : sounds_)
    if (loaded.chunk != nullptr) Mix_FreeChunk(loaded.chunk);
  sounds_.clear();
  Mix_CloseAudio();
  std::lock_guard lock(finishedMutex_);
  finished_.clear();
  playing_.fill(0);
}

void SdlMixer::decodeInTurn() {
  // Behind the frames and the sound, which share the cores with it.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
  for (;;) {
    std::pair<SoundId, std::filesystem::path> next;
    {
      std::unique_lock lock(decodeMutex_);
      decodeWanted_.wait(lock, [this] { return stopping_ || !toDecode_.empty(); });
      if (stopping_) {
        SDL_TLSCleanup();  // SDL keeps its error text per thread, and this is no thread of SDL's
        return;
      }
      next = std::move(toDecode_.front());
      toDecode_.pop_front();
    }
    Decoded done = decodeFile(next.first, next.second);
    std::lock_guard lock(decodeMutex_);
    decoded_.push_back(std::move(done));
  }
}

SdlMixer::Decoded SdlMixer::decodeFile(SoundId sound, const std::filesystem::path& file) const {
  Decoded done{.sound = sound};
#ifndef __EMSCRIPTEN__
  if (file.extension() == ".mp3") {
    done.samples = decodeMp3(file, device_, stopping_, done.error);
    return done;
  }
  if (file.extension() == ".ogg") {
    std::string bytes;
    if (readWhole(file, bytes, done.error)) done.samples = decodeOgg(bytes, device_, stopping_, done.error);
    return done;
  }
#endif
  done.chunk = decode(file, stopping_, done.error);
  return done;
}

SoundId SdlMixer::load(const std::filesystem::path& file) {
  if (!open_) return 0;
  SoundId id = nextId_++;
  sounds_[id] = {.file = file};
#ifdef __EMSCRIPTEN__
  // A page has no threads: the sound is decoded here, and is ready at the next frame as elsewhere.
  Decoded done = decodeFile(id, file);
  std::lock_guard lock(decodeMutex_);
  decoded_.push_back(std::move(done));
#else
  {
    std::lock_guard lock(decodeMutex_);
    toDecode_.emplace_back(id, file);
  }
  decodeWanted_.notify_one();
#endif
  return id;
}

void SdlMixer::takeDecoded() {
  std::vector<Decoded> done;
  {
    std::lock_guard lock(decodeMutex_);
    done.swap(decoded_);
  }
  for (Decoded& result : done) {
    // Pointing at the samples only, it frees them not: they stay with the sound.
    if (!result.samples.empty()) {
      result.chunk = Mix_QuickLoad_RAW(result.samples.data(), static_cast<Uint32>(result.samples.size()));
      if (result.chunk == nullptr) result.error = Mix_GetError();
    }
    auto found = sounds_.find(result.sound);
    if (found == sounds_.end()) {  // released while it was being decoded
      if (result.chunk != nullptr) Mix_FreeChunk(result.chunk);
      continue;
    }
    Loaded& loaded = found->second;
    loaded.ready = true;
    loaded.chunk = result.chunk;
    loaded.samples = std::move(result.samples);
    if (result.chunk == nullptr && reportedMissing_.insert(loaded.file).second) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Sound %s cannot be read, it stays silent: %s",
                  loaded.file.c_str(), result.error.c_str());
    }
    for (auto waiting = waiting_.begin(); waiting != waiting_.end();) {
      auto [channel, play] = *waiting;
      if (play.sound != result.sound) {
        ++waiting;
        continue;
      }
      waiting = waiting_.erase(waiting);
      if (result.chunk != nullptr) {
        start(channel, result.chunk, play.sound, play.options);
      } else {
        queueFinished(channel, play.sound);
      }
    }
  }
}

void SdlMixer::release(SoundId sound) {
  auto found = sounds_.find(sound);
  if (found == sounds_.end()) return;
  for (auto waiting = waiting_.begin(); waiting != waiting_.end();) {
    if (waiting->second.sound == sound) {
      queueFinished(waiting->first, sound);
      waiting = waiting_.erase(waiting);
    } else {
      ++waiting;
    }
  }
  if (Mix_Chunk* chunk = found->second.chunk) {
    // Freeing a chunk halts its channels without a word; halting them first
    // reports their end like any other.
    for (int channel = kFirstChannel; channel <= kLastChannel; ++channel)
      if (Mix_Playing(sdlChannel(channel)) != 0 && Mix_GetChunk(sdlChannel(channel)) == chunk)
        Mix_HaltChannel(sdlChannel(channel));
    Mix_FreeChunk(chunk);
  }
  sounds_.erase(found);
}

bool SdlMixer::play(int channel, SoundId sound, const PlayOptions& options) {
  auto found = sounds_.find(sound);
  if (!isNumbered(channel) || found == sounds_.end()) return false;
  const Loaded& loaded = found->second;
  if (loaded.ready && loaded.chunk == nullptr) return false;
  endWaiting(channel);
  volumeAfterFade_.erase(channel);
  if (loaded.ready) {
    start(channel, loaded.chunk, sound, options);
    return isPlaying(channel);
  }
  Mix_HaltChannel(sdlChannel(channel));
  waiting_[channel] = {sound, options};
  return true;
}

void SdlMixer::start(int channel, Mix_Chunk* chunk, SoundId sound, const PlayOptions& options) {
  int started = options.fadeInMs > 0
                    ? Mix_FadeInChannel(sdlChannel(channel), chunk, options.loops, options.fadeInMs)
                    : Mix_PlayChannel(sdlChannel(channel), chunk, options.loops);
  std::lock_guard lock(finishedMutex_);
  if (started >= 0) {
    playing_[channel] = sound;
  } else {
    finished_.emplace_back(channel, sound);
  }
}

void SdlMixer::endWaiting(int channel) {
  auto waiting = waiting_.find(channel);
  if (waiting == waiting_.end()) return;
  queueFinished(channel, waiting->second.sound);
  waiting_.erase(waiting);
}

void SdlMixer::queueFinished(int channel, SoundId sound) {
  std::lock_guard lock(finishedMutex_);
  finished_.emplace_back(channel, sound);
}

bool SdlMixer::isPlaying(int channel) const {
  return open_ && isNumbered(channel) && (waiting_.contains(channel) || Mix_Playing(sdlChannel(channel)) != 0);
}

void SdlMixer::setVolume(int channel, float volume) {
  if (!open_ || !isNumbered(channel)) return;
  Mix_Volume(sdlChannel(channel), mixVolume(volume));
  // SDL_mixer puts back the volume of the fade's start when a fade-in ends.
  if (Mix_FadingChannel(sdlChannel(channel)) == MIX_FADING_IN) {
    volumeAfterFade_[channel] = volume;
  } else {
    volumeAfterFade_.erase(channel);
  }
}

void SdlMixer::fadeOut(int channel, int ms) {
  if (!open_ || !isNumbered(channel)) return;
  endWaiting(channel);
  Mix_FadeOutChannel(sdlChannel(channel), ms);
}

void SdlMixer::setPaused(bool paused) {
  if (!open_) return;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

void SdlMixer::stop(int channel) {
  if (!open_ || !isNumbered(channel)) return;
  endWaiting(channel);
  Mix_HaltChannel(sdlChannel(channel));
}

void SdlMixer::playShortSound(SoundId sound) {
  auto found = sounds_.find(sound);
  if (found == sounds_.end() || found->second.chunk == nullptr) return;
  int channel = Mix_GroupAvailable(kShortSoundGroup);
  if (channel < 0) channel = Mix_GroupOldest(kShortSoundGroup);
  Mix_PlayChannel(channel, found->second.chunk, 0);
}

void SdlMixer::dispatchFinished() {
  if (!open_) return;
  takeDecoded();
  for (auto held = volumeAfterFade_.begin(); held != volumeAfterFade_.end();) {
    if (Mix_FadingChannel(sdlChannel(held->first)) == MIX_FADING_IN) {
      ++held;
      continue;
    }
    Mix_Volume(sdlChannel(held->first), mixVolume(held->second));
    held = volumeAfterFade_.erase(held);
  }
  std::vector<std::pair<int, SoundId>> ended;
  {
    std::lock_guard lock(finishedMutex_);
    ended.swap(finished_);
  }
  for (const auto& [channel, sound] : ended) notifyFinished(channel, sound);
}

// Called by SDL_mixer on its audio thread, with the audio locked, or within
// a halt or play on the main thread: it may only queue the channel.
void SdlMixer::onChannelFinished(int sdlChannel) {
  int channel = sdlChannel + 1;
  if (!isNumbered(channel)) return;
  std::lock_guard lock(finishedMutex_);
  finished_.emplace_back(channel, playing_[channel]);
}

}  // namespace engine::audio
