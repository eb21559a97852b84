#include "game/libs/sound.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/dev.h"
#include "game/libs/globals.h"

namespace game::sound {

namespace {

constexpr std::array<std::string_view, 8> kMusicKeys{"opening", "home", "store",  "area",
                                                     "library", "sea",  "battle", "success"};

// iPhone and Mac always mix on channels; Android uses the short-sound player;
// other systems mix unless the developer switch says otherwise.
bool mixesEffects() {
  if (DeviceType.isiPhone || DeviceType.isMac) return true;
  if (DeviceType.isAndroid) return false;
  return dev::forceUseAudio;
}

engine::audio::Mixer& mixer() {
  return App->mixer();
}

std::filesystem::path resource(const std::string& path) {
  return App->device().resourceFolder() / path;
}

}  // namespace

std::vector<std::string> effectNames() {
  return {"click",   "start",  "door",        "airport",  "airplane_trip", "thanks",
          "hint",    "advice", "drop",        "throw",    "reel",          "hit",
          "success", "big",    "line_broken", "equip",    "equip_window",  "get_diamond",
          "bird",    "fly_by", "miracle_hit", "old_plane"};
}

std::string effectPath(const std::string& name) {
  std::string extension = DeviceType.isiPhone || DeviceType.isMac ? "caf" : "ogg";
  return "sounds/" + extension + "/" + name + "." + extension;
}

engine::audio::SoundId loadSound(const std::string& path) {
  return mixer().load(resource(path));
}

void playSound(const std::string& name, const SoundOptions& options) {
  SoundEffect& effect = Sound[name];
  if (effect.is_play) return;
  int channel = options.channel.value_or(mixer().firstFreeChannel(kFirstEffectChannel));
  if (channel != 0) mixer().setVolume(channel, 1);
  if (!mixesEffects()) {
    mixer().playShortSound(effect.fl);
  } else if (!(options.channel && mixer().isPlaying(channel))) {
    // A named channel still busy drops the effect, so the reel's ticks do not pile up.
    mixer().play(channel, effect.fl, {});
  }
  if (options.interval) {
    effect.is_play = true;
    App->timers().start(*options.interval,
                        [name](const engine::TimerEvent&) { Sound[name].is_play = false; });
  }
}

void playMusic(const std::string& key, const MusicOptions& options) {
  MusicSlot& slot = MusicChannel[key];
  if (slot.channel != 0 || dev::muteMusic) return;
  if (config::setting.music_vol == 0 && !options.force) return;
  int channel = mixer().firstFreeChannel(1);
  if (channel == 0) return;
  mixer().setVolume(channel, static_cast<float>(config::setting.music_vol_c));
  if (std::find(kMusicKeys.begin(), kMusicKeys.end(), key) == kMusicKeys.end()) return;
  engine::audio::SoundId stream = mixer().load(resource("music/" + key + ".mp3"));
  if (!mixer().play(channel, stream, {.loops = options.loop, .fadeInMs = options.time})) {
    mixer().release(stream);
    return;
  }
  slot.name = stream;
  slot.channel = channel;
}

void stopMusic(const std::string& key, const StopOptions& options) {
  MusicSlot& slot = MusicChannel[key];
  if (slot.channel == 0 || slot.fadingOut) return;
  slot.fadingOut = true;
  mixer().fadeOut(slot.channel, options.time);
  // Until the release the key still counts as playing, so a playMusic of it
  // during the fade does nothing. By then the channel is free and may carry
  // another key's track: releasing the stream halts only this key's.
  App->timers().start(options.time + 50, [key, stream = slot.name](const engine::TimerEvent&) {
    MusicSlot& fading = MusicChannel[key];
    if (fading.name != stream) return;
    App->mixer().release(stream);
    fading = {};
  });
}

void setMusicVolume(const std::string& key, float volume) {
  auto slot = MusicChannel.find(key);
  if (slot == MusicChannel.end() || slot->second.channel == 0) return;
  mixer().setVolume(slot->second.channel, volume);
}

void followMusicEnds() {
  mixer().setFinishedListener([](int channel, engine::audio::SoundId sound) {
    for (auto& [key, slot] : MusicChannel) {
      // A fading key is released by stopMusic's own timer.
      if (slot.channel != channel || slot.name != sound || slot.fadingOut) continue;
      mixer().release(slot.name);
      slot = {};
    }
  });
}

}  // namespace game::sound
