#include "engine/audio/sdl_mixer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace engine::audio {
namespace {

// The tests run with SDL's "dummy" audio driver, which plays into nothing at
// the pace of a real device.

// A mono 16-bit tone of the given length, as a WAV file.
std::filesystem::path writeTone(const std::string& name, int ms) {
  const std::uint32_t rate = 22050;
  const std::uint32_t samples = rate * ms / 1000;
  const std::uint32_t dataBytes = samples * 2;
  auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + dataBytes);
  out << "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(dataBytes);
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) * 600));
  return path;
}

TEST(SdlMixer, PlaysOnTheNumberedChannelAndReportsItsEndAfterDispatch) {
  SdlMixer mixer;
  ASSERT_TRUE(mixer.hasDevice());
  SoundId tone = mixer.load(writeTone("kelpra-tone.wav", 2000));
  ASSERT_NE(tone, 0);
  std::vector<int> ended;
  mixer.setFinishedListener([&](int channel) { ended.push_back(channel); });

  mixer.setVolume(5, 0.5f);
  ASSERT_TRUE(mixer.play(5, tone, {.loops = -1, .fadeInMs = 100}));
  EXPECT_TRUE(mixer.isPlaying(5));
  EXPECT_EQ(mixer.firstFreeChannel(5), 6);

  ASSERT_TRUE(mixer.play(5, tone, {}));  // cuts off the first
  mixer.stop(5);
  EXPECT_FALSE(mixer.isPlaying(5));
  EXPECT_TRUE(ended.empty());
  mixer.dispatchFinished();
  EXPECT_EQ(ended, (std::vector<int>{5, 5}));
}

TEST(SdlMixer, ShortSoundsLeaveTheNumberedChannelsFree) {
  SdlMixer mixer;
  SoundId tone = mixer.load(writeTone("kelpra-short.wav", 2000));
  for (int i = 0; i < 12; ++i) mixer.playShortSound(tone);
  EXPECT_EQ(mixer.firstFreeChannel(1), 1);
  EXPECT_EQ(mixer.firstFreeChannel(32), 32);
}

TEST(SdlMixer, UnreadableFileAndChannelsOutOfRangeAreSilent) {
  SdlMixer mixer;
  auto garbage = std::filesystem::temp_directory_path() / "kelpra-garbage.ogg";
  std::ofstream(garbage) << "not a sound";
  EXPECT_EQ(mixer.load(garbage), 0);
  EXPECT_EQ(mixer.load("/no/such/sound.ogg"), 0);
  EXPECT_FALSE(mixer.play(4, 0, {}));

  SoundId tone = mixer.load(writeTone("kelpra-range.wav", 100));
  EXPECT_FALSE(mixer.play(0, tone, {}));
  EXPECT_FALSE(mixer.play(33, tone, {}));
  mixer.setVolume(40, 1.0f);
  mixer.stop(-1);
  EXPECT_FALSE(mixer.isPlaying(33));
}

TEST(SdlMixer, WithoutAnAudioDeviceEverythingIsSilentAndHarmless) {
  std::string driver = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "";
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    SdlMixer mixer;
    EXPECT_FALSE(mixer.hasDevice());
    SoundId tone = mixer.load(writeTone("kelpra-silent.wav", 100));
    EXPECT_EQ(tone, 0);
    EXPECT_FALSE(mixer.play(1, tone, {}));
    mixer.playShortSound(tone);
    mixer.fadeOut(1, 100);
    mixer.dispatchFinished();
    EXPECT_EQ(mixer.firstFreeChannel(1), 1);
  }
  SDL_setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

}  // namespace
}  // namespace engine::audio
