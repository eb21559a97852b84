#pragma once

#include <optional>
#include <string>

#include "engine/audio/mixer.h"

// Short effects at full volume and one streamed music track per scene key, at
// the player's music volume. Effects live in the global Sound, music in
// MusicChannel.
namespace game::sound {

// Effects take the first free channel from here up; music from channel 1.
inline constexpr int kFirstEffectChannel = 4;

// Loads an effect file of the resources (sounds/ogg/click.ogg).
engine::audio::SoundId loadSound(const std::string& path);

struct SoundOptions {
  std::optional<int> channel;   // a channel of its own (the reel uses 12)
  std::optional<int> interval;  // ms during which the effect does not start again
};
void playSound(const std::string& name, const SoundOptions& options = {});

struct MusicOptions {
  int time = 2000;     // fade-in, ms
  int loop = -1;       // repeats after the first play; -1 endless
  bool force = false;  // start even at music volume 0
};
void playMusic(const std::string& key, const MusicOptions& options = {});

struct StopOptions {
  int time = 2000;  // fade-out, ms
};
void stopMusic(const std::string& key, const StopOptions& options = {});

// Sets the volume (0 to 1) of the key's music while it plays, as the settings
// screen's slider does; a key that plays nothing is left alone.
void setMusicVolume(const std::string& key, float volume);

// Frees the key of a track that has ended by itself (one played with a loop
// count) or could not be read, so that it no longer counts as playing.
// Start-up calls it once the mixer is there.
void followMusicEnds();

// The 22 effects start-up loads, in order, and the folder they lie in.
std::vector<std::string> effectNames();
std::string effectPath(const std::string& name);

}  // namespace game::sound
