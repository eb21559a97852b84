/*
 * Keeps the books of a mixer without making a sound: a log of calls, the busy channels and a queue
 * of ended sounds. play, stop and release end a channel through finish, which fills the queue, and
 * dispatchFinished empties it to the listener. No time passes here, so a sound does not run out by
 * itself.
 */
#include "engine/audio/fake_mixer.h"

#include <sstream>

namespace engine::audio {

void FakeMixer::setBusy(int channel, bool busy) {
  if (busy) {
    busy_[channel] = 0;
  } else {
    // Freed without a word: unlike finish, this queues nothing for the listener.
    busy_.erase(channel);
  }
}

void FakeMixer::finish(int channel) {
  auto playing = busy_.find(channel);
  // Finishing a free channel does nothing, so an end is not reported twice.
  if (playing == busy_.end()) return;
  finished_.emplace_back(channel, playing->second);
  busy_.erase(playing);
}

void FakeMixer::makeUnreadable(const std::filesystem::path& file) {
  unreadable_.insert(file);
}

float FakeMixer::volume(int channel) const {
  return channel >= kFirstChannel && channel <= kLastChannel ? volumes_[channel] : 0.0f;
}

SoundId FakeMixer::load(const std::filesystem::path& file) {
  calls.push_back("load " + file.string());
  // A failed load takes no number, which keeps the ids in step with loaded_.
  if (unreadable_.contains(file)) return 0;
  loaded_.push_back(file);
  return static_cast<SoundId>(loaded_.size());
}

void FakeMixer::release(SoundId sound) {
  calls.push_back("release " + nameOf(sound));
  // Collected first, because finish erases from busy_ and would break a loop still walking it.
  std::vector<int> halted;
  for (const auto& [channel, playing] : busy_)
    if (playing == sound && sound != 0) halted.push_back(channel);
  for (int channel : halted) finish(channel);
}

bool FakeMixer::play(int channel, SoundId sound, const PlayOptions& options) {
  std::ostringstream line;
  line << "play " << channel << ' ' << nameOf(sound) << " loops=" << options.loops
       << " fade=" << options.fadeInMs;
  // Logged before the checks, so a refused play shows in `calls` too.
  calls.push_back(line.str());
  if (channel < kFirstChannel || channel > kLastChannel || sound <= 0) return false;
  finish(channel);  // a new sound cuts off the old one, as SDL_mixer does
  busy_[channel] = sound;
  return true;
}

bool FakeMixer::isPlaying(int channel) const {
  return busy_.contains(channel);
}

void FakeMixer::setVolume(int channel, float volume) {
  std::ostringstream line;
  line << "volume " << channel << ' ' << volume;
  calls.push_back(line.str());
  if (channel >= kFirstChannel && channel <= kLastChannel) volumes_[channel] = volume;
}

void FakeMixer::fadeOut(int channel, int ms) {
  // Only logged: the channel stays busy until it is finished or freed.
  calls.push_back("fadeOut " + std::to_string(channel) + ' ' + std::to_string(ms));
}

void FakeMixer::stop(int channel) {
  calls.push_back("stop " + std::to_string(channel));
  finish(channel);
}

void FakeMixer::setPaused(bool paused) { calls.push_back(paused ? "pause" : "resume"); }

void FakeMixer::playShortSound(SoundId sound) {
  calls.push_back("short " + nameOf(sound));
}

void FakeMixer::dispatchFinished() {
  std::vector<std::pair<int, SoundId>> ended;
  // Emptied before the listener runs, since it may play or stop and so queue new ends; those wait
  // for the next dispatch.
  ended.swap(finished_);
  for (const auto& [channel, sound] : ended) notifyFinished(channel, sound);
}

std::string FakeMixer::nameOf(SoundId sound) const {
  if (sound <= 0 || static_cast<std::size_t>(sound) > loaded_.size()) return "none";
  return loaded_[sound - 1].string();
}

}  // namespace engine::audio
