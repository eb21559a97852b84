/*
 * Wraps another mixer and gives sounds whose files are still to be fetched an id of their own,
 * translated to the wrapped mixer's id once loaded. Plays asked for before that are held by
 * channel, at most one on each, and started or ended by arrived(). Ends that this class decides
 * itself are queued, and reach the listener at dispatchFinished().
 */
#include "engine/web/fetching_mixer.h"

#include <SDL.h>

namespace engine::web {

FetchingMixer::FetchingMixer(std::unique_ptr<audio::Mixer> mixer, FetchOnNeed fetch)
    : mixer_(std::move(mixer)), fetch_(std::move(fetch)) {
  // Translates the id back, so the listener hears of the sound that load() returned.
  mixer_->setFinishedListener(
      [this](int channel, audio::SoundId sound) { notifyFinished(channel, ours(sound)); });
}

audio::SoundId FetchingMixer::load(const std::filesystem::path& file) {
  std::error_code ignored;
  if (std::filesystem::exists(file, ignored)) return mixer_->load(file);
  // Recorded before the fetch because arrived() takes an id without a record for a released one.
  audio::SoundId sound = nextId_;
  // The fetch may answer at once; the mixer outlives every fetch it starts (the page's lives with the page).
  fetched_[sound] = {.file = file};
  if (!fetch_(file, [this, sound](bool ok) { arrived(sound, ok); })) {
    fetched_.erase(sound);
    return mixer_->load(file);
  }
  // Advanced only when the fetch was accepted; ids go up by one from kFirstFetchedId.
  ++nextId_;
  return sound;
}

void FetchingMixer::arrived(audio::SoundId sound, bool ok) {
  auto found = fetched_.find(sound);
  if (found == fetched_.end()) return;  // released meanwhile
  Fetched& fetched = found->second;
  if (ok) fetched.underneath = mixer_->load(fetched.file);
  // Covers both a file that did not come and one the mixer could not load, as 0 stands for no
  // sound.
  fetched.failed = fetched.underneath == 0;
  if (fetched.failed)
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Sound %s did not arrive, it stays silent", fetched.file.c_str());
  for (auto waiting = waiting_.begin(); waiting != waiting_.end();) {
    // A copy, since the entry is erased before its values are used.
    auto [channel, play] = *waiting;
    if (play.sound != sound) {
      ++waiting;
      continue;
    }
    waiting = waiting_.erase(waiting);
    if (fetched.failed || !mixer_->play(channel, fetched.underneath, play.options))
      finished_.emplace_back(channel, sound);
  }
}

void FetchingMixer::release(audio::SoundId sound) {
  auto found = fetched_.find(sound);
  if (found == fetched_.end()) {
    mixer_->release(sound);
    return;
  }
  // Held plays of the sound can no longer start, so they are reported as finished.
  for (auto waiting = waiting_.begin(); waiting != waiting_.end();) {
    if (waiting->second.sound == sound) {
      finished_.emplace_back(waiting->first, sound);
      waiting = waiting_.erase(waiting);
    } else {
      ++waiting;
    }
  }
  if (found->second.underneath != 0) mixer_->release(found->second.underneath);
  fetched_.erase(found);
}

bool FetchingMixer::play(int channel, audio::SoundId sound, const audio::PlayOptions& options) {
  auto found = fetched_.find(sound);
  if (found == fetched_.end() || found->second.underneath != 0) {
    endWaiting(channel);
    return mixer_->play(channel, underneath(sound), options);
  }
  // Refused before the channel is touched, so what plays there goes on.
  if (found->second.failed || channel < audio::kFirstChannel || channel > audio::kLastChannel) return false;
  endWaiting(channel);
  // The new play takes the channel over at once, which stays silent until the file is in.
  mixer_->stop(channel);
  waiting_[channel] = {sound, options};
  return true;
}

bool FetchingMixer::isPlaying(int channel) const {
  return waiting_.contains(channel) || mixer_->isPlaying(channel);
}

// A held play has nothing to fade and simply ends.
void FetchingMixer::fadeOut(int channel, int ms) {
  endWaiting(channel);
  mixer_->fadeOut(channel, ms);
}

void FetchingMixer::stop(int channel) {
  endWaiting(channel);
  mixer_->stop(channel);
}

void FetchingMixer::dispatchFinished() {
  mixer_->dispatchFinished();
  // Moved out because a listener may start or stop sounds and so queue new ends; those wait for
  // the next dispatch.
  auto finished = std::move(finished_);
  finished_.clear();
  for (auto [channel, sound] : finished) notifyFinished(channel, sound);
}

audio::SoundId FetchingMixer::underneath(audio::SoundId sound) const {
  auto found = fetched_.find(sound);
  return found == fetched_.end() ? sound : found->second.underneath;
}

// The test against 0 keeps sounds not yet loaded, which all have 0 underneath, from matching.
audio::SoundId FetchingMixer::ours(audio::SoundId underneath) const {
  for (const auto& [sound, fetched] : fetched_)
    if (fetched.underneath == underneath && underneath != 0) return sound;
  return underneath;
}

// Queues the end instead of notifying here, so the listener is not called in the middle of a
// play() or stop().
void FetchingMixer::endWaiting(int channel) {
  auto waiting = waiting_.find(channel);
  if (waiting == waiting_.end()) return;
  finished_.emplace_back(channel, waiting->second.sound);
  waiting_.erase(waiting);
}

}  // namespace engine::web
