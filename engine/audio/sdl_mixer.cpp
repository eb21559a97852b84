#include "engine/audio/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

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

// SDL_mixer leaks the file handle it was given when it cannot tell the
// format, so the file is opened and closed here.
Mix_Chunk* decode(const std::filesystem::path& file) {
  SDL_RWops* data = SDL_RWFromFile(file.c_str(), "rb");
  if (data == nullptr) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(data, 0);
  SDL_RWclose(data);
  return chunk;
}

}  // namespace

std::mutex SdlMixer::finishedMutex_;
std::vector<int> SdlMixer::finished_;

SdlMixer::SdlMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "No audio, the game stays silent: %s", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "No audio device, the game stays silent: %s", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kLastChannel + kShortSoundChannels);
  Mix_GroupChannels(kLastChannel, kLastChannel + kShortSoundChannels - 1, kShortSoundGroup);
  Mix_ChannelFinished(&SdlMixer::onChannelFinished);
}

SdlMixer::~SdlMixer() {
  if (!open_) return;
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::lock_guard lock(finishedMutex_);
  finished_.clear();
}

SoundId SdlMixer::load(const std::filesystem::path& file) {
  if (!open_) return 0;
  Mix_Chunk* chunk = decode(file);
  if (chunk == nullptr) {
    if (reportedMissing_.insert(file).second) {
      SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "Sound %s cannot be read, it stays silent: %s", file.c_str(),
                  Mix_GetError());
    }
    return 0;
  }
  chunks_[nextId_] = chunk;
  return nextId_++;
}

void SdlMixer::release(SoundId sound) {
  auto found = chunks_.find(sound);
  if (found == chunks_.end()) return;
  Mix_FreeChunk(found->second);  // halts the channels that play it
  chunks_.erase(found);
}

bool SdlMixer::play(int channel, SoundId sound, const PlayOptions& options) {
  auto found = chunks_.find(sound);
  if (!isNumbered(channel) || found == chunks_.end()) return false;
  int started = options.fadeInMs > 0
                    ? Mix_FadeInChannel(sdlChannel(channel), found->second, options.loops, options.fadeInMs)
                    : Mix_PlayChannel(sdlChannel(channel), found->second, options.loops);
  return started >= 0;
}

bool SdlMixer::isPlaying(int channel) const {
  return open_ && isNumbered(channel) && Mix_Playing(sdlChannel(channel)) != 0;
}

void SdlMixer::setVolume(int channel, float volume) {
  if (!open_ || !isNumbered(channel)) return;
  Mix_Volume(sdlChannel(channel),
             static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixer::fadeOut(int channel, int ms) {
  if (open_ && isNumbered(channel)) Mix_FadeOutChannel(sdlChannel(channel), ms);
}

void SdlMixer::stop(int channel) {
  if (open_ && isNumbered(channel)) Mix_HaltChannel(sdlChannel(channel));
}

void SdlMixer::playShortSound(SoundId sound) {
  auto found = chunks_.find(sound);
  if (found == chunks_.end()) return;
  int channel = Mix_GroupAvailable(kShortSoundGroup);
  if (channel < 0) channel = Mix_GroupOldest(kShortSoundGroup);
  Mix_PlayChannel(channel, found->second, 0);
}

void SdlMixer::dispatchFinished() {
  std::vector<int> ended;
  {
    std::lock_guard lock(finishedMutex_);
    ended.swap(finished_);
  }
  for (int channel : ended) notifyFinished(channel);
}

// Called by SDL_mixer on its audio thread, with the audio locked: it may only
// queue the channel for the main thread.
void SdlMixer::onChannelFinished(int sdlChannel) {
  int channel = sdlChannel + 1;
  if (!isNumbered(channel)) return;
  std::lock_guard lock(finishedMutex_);
  finished_.push_back(channel);
}

}  // namespace engine::audio
