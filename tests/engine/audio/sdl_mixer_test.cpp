/*
 * Drives SdlMixer through whole plays on top of the real SDL_mixer. Most tests write or pick sound
 * files, load them for a SoundId, play that on a channel and run frames until SDL_mixer itself
 * reports sound, because decoding goes on beside the caller. Ends reach the listener from
 * dispatchFinished, so tests gather them in a vector and compare it after dispatching. SdlMixer
 * counts channels from 1 and SDL_mixer from 0, so direct Mix_ calls use one less.
 */
#include "engine/audio/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/engine/audio/caf_writer.h"

namespace engine::audio {
namespace {

// The tests run with SDL's "dummy" audio driver, which plays into nothing at
// the pace of a real device.

using Ended = std::vector<std::pair<int, SoundId>>;

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is handed to a loader. An older file of the same name is overwritten.
std::filesystem::path writeFile(const std::string& name, const std::string& bytes) {
  auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A mono 16-bit tone of the given length, as a WAV file.
std::filesystem::path writeTone(const std::string& name, int ms) {
  const std::uint32_t rate = 22050;
  // Multiplying before dividing keeps parts of a second: 2000 ms gives 44100 samples, and 100 ms
  // gives 2205.
  const std::uint32_t samples = rate * ms / 1000;
  const std::uint32_t dataBytes = samples * 2;
  std::string wav = "RIFF";
  // Numbers are copied in the machine's own byte order, which is what WAV expects on a
  // little-endian machine.
  auto u32 = [&](std::uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36, plus the samples.
  u32(36 + dataBytes);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  wav += "data";
  u32(dataBytes);
  // A ramp from 0 to 49 * 600 = 29400, which stays within signed 16 bits, repeated every 50
  // samples or 441 times a second.
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) * 600));
  return writeFile(name, wav);
}

// Runs frames, as the game loop does, until `done` holds; false after 5 s.
template <typename Done>
bool framesUntil(SdlMixer& mixer, Done done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The condition is tested before the first dispatch, so one that already holds returns without
  // delivering any ends.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    mixer.dispatchFinished();
  }
  return true;
}

// Asks SDL_mixer rather than SdlMixer, whose isPlaying is already true while a play still waits
// for its decoding.
bool soundsOn(int channel) {
  return Mix_Playing(channel - 1) != 0;
}

TEST(SdlMixer, PlaysOnTheNumberedChannelAndReportsItsEndAfterDispatch) {
  SdlMixer mixer;
  ASSERT_TRUE(mixer.hasDevice());
  SoundId tone = mixer.load(writeTone("kelpra-tone.wav", 2000));
  ASSERT_NE(tone, 0);
  Ended ended;
  mixer.setFinishedListener([&](int channel, SoundId sound) { ended.emplace_back(channel, sound); });

  mixer.setVolume(5, 0.5f);
  // With loops at -1 the tone repeats without end, so its end can come from being cut off but not
  // from running out.
  ASSERT_TRUE(mixer.play(5, tone, {.loops = -1, .fadeInMs = 100}));
  EXPECT_TRUE(mixer.isPlaying(5));
  EXPECT_EQ(mixer.firstFreeChannel(5), 6);
  ASSERT_TRUE(framesUntil(mixer, [] { return soundsOn(5); }));

  ASSERT_TRUE(mixer.play(5, tone, {}));  // cuts off the first
  mixer.stop(5);
  EXPECT_FALSE(mixer.isPlaying(5));
  EXPECT_TRUE(ended.empty());
  mixer.dispatchFinished();
  // One entry for each play: the first was ended by the second, the second by stop. Neither was
  // reported until the dispatch.
  EXPECT_EQ(ended, (Ended{{5, tone}, {5, tone}}));
}

// Decoding runs beside the frames: the play waits for it, holding its channel.
TEST(SdlMixer, SoundPlayedBeforeItIsDecodedStartsOnceItIs) {
  SdlMixer mixer;
  SoundId first = mixer.load(writeTone("kelpra-first.wav", 3000));
  SoundId tone = mixer.load(writeTone("kelpra-waiting.wav", 3000));
  ASSERT_TRUE(mixer.play(4, tone, {.loops = -1}));
  // The channel counts as taken from the moment play accepts the sound, whether or not anything
  // can be heard yet; firstFreeChannel must skip it too.
  EXPECT_TRUE(mixer.isPlaying(4));
  EXPECT_EQ(mixer.firstFreeChannel(4), 5);
  EXPECT_TRUE(framesUntil(mixer, [] { return soundsOn(4); }));
  mixer.release(first);
}

TEST(SdlMixer, CoreAudioFileOfLinearPcmPlays) {
  SdlMixer mixer;
  std::string samples = testing::sawtooth16(22050);
  // The default layout describes big-endian 16-bit mono at 22050 Hz, which is how sawtooth16 lays
  // out its samples, so these make one second of sound.
  SoundId click = mixer.load(writeFile("kelpra-click.caf", testing::cafFile({}, samples)));
  ASSERT_TRUE(mixer.play(4, click, {.loops = -1}));
  EXPECT_TRUE(framesUntil(mixer, [] { return soundsOn(4); }));
}

// Decoded by the worker alone: a chunk of SDL_mixer's own decoding owns its
// samples, one handed finished samples does not.
TEST(SdlMixer, Mp3AndOggAreDecodedWithoutTheMixer) {
  const auto resources = std::filesystem::path(KELPRA_BINARY_DIR) / "resources";
  SdlMixer mixer;
  for (const char* file : {"music/sea.mp3", "sounds/ogg/click.ogg"}) {
    SoundId sound = mixer.load(resources / file);
    ASSERT_TRUE(mixer.play(3, sound, {.loops = -1})) << file;
    ASSERT_TRUE(framesUntil(mixer, [] { return soundsOn(3); })) << file;
    // SDL_mixer's channel 2 is the mixer's channel 3. The chunk is looked at once the channel
    // sounds and before release gives the sound up.
    const Mix_Chunk* chunk = Mix_GetChunk(2);
    ASSERT_NE(chunk, nullptr) << file;
    EXPECT_EQ(chunk->allocated, 0) << file;
    EXPECT_GT(chunk->alen, 1000u) << file;
    EXPECT_EQ(chunk->alen % 4, 0u) << file;  // whole frames of 16-bit stereo
    mixer.release(sound);
  }
}

TEST(SdlMixer, UnreadableFileEndsItsPlayAndPlaysNoMore) {
  SdlMixer mixer;
  Ended ended;
  mixer.setFinishedListener([&](int channel, SoundId sound) { ended.emplace_back(channel, sound); });
  SoundId garbage = mixer.load(writeFile("kelpra-garbage.ogg", "not a sound"));
  SoundId missing = mixer.load("/no/such/sound.ogg");
  SoundId garbageMp3 = mixer.load(writeFile("kelpra-garbage.mp3", "not a sound either"));
  mixer.play(4, garbage, {});
  mixer.play(5, missing, {});
  mixer.play(6, garbageMp3, {});
  // A failed decoding arrives as an ordinary end report, and the reports are expected in the order
  // of the plays. After that a further play of the sound is refused at once, as is a play of id 0.
  ASSERT_TRUE(framesUntil(mixer, [&] { return ended.size() == 3; }));
  EXPECT_EQ(ended, (Ended{{4, garbage}, {5, missing}, {6, garbageMp3}}));
  EXPECT_FALSE(mixer.isPlaying(4));
  EXPECT_FALSE(mixer.play(4, garbage, {}));
  EXPECT_FALSE(mixer.play(4, 0, {}));
}

// The numbered channels run from 1 to 32, so 0 and 33 lie just outside. Volume and stop calls
// beyond the range must simply return.
TEST(SdlMixer, ChannelsOutOfRangeAreSilent) {
  SdlMixer mixer;
  SoundId tone = mixer.load(writeTone("kelpra-range.wav", 100));
  EXPECT_FALSE(mixer.play(0, tone, {}));
  EXPECT_FALSE(mixer.play(33, tone, {}));
  mixer.setVolume(40, 1.0f);
  mixer.stop(-1);
  EXPECT_FALSE(mixer.isPlaying(33));
}

TEST(SdlMixer, ReleaseHaltsOnlyTheChannelsOfItsSound) {
  SdlMixer mixer;
  SoundId home = mixer.load(writeTone("kelpra-home.wav", 3000));
  SoundId sea = mixer.load(writeTone("kelpra-sea.wav", 3000));
  Ended ended;
  mixer.setFinishedListener([&](int channel, SoundId sound) { ended.emplace_back(channel, sound); });
  mixer.play(1, home, {.loops = -1});
  mixer.play(2, sea, {.loops = -1});
  // Both channels must really sound first, so that release is tested on a running channel and not
  // on a waiting play.
  ASSERT_TRUE(framesUntil(mixer, [] { return soundsOn(1) && soundsOn(2); }));

  mixer.release(home);
  mixer.dispatchFinished();
  EXPECT_FALSE(mixer.isPlaying(1));
  EXPECT_TRUE(mixer.isPlaying(2));
  EXPECT_EQ(ended, (Ended{{1, home}}));
}

// SDL_mixer itself puts back the volume a fade-in began with.
TEST(SdlMixer, VolumeSetDuringAFadeInHoldsAfterIt) {
  SdlMixer mixer;
  SoundId home = mixer.load(writeTone("kelpra-fade.wav", 3000));
  mixer.setVolume(3, 0.25f);
  mixer.play(3, home, {.loops = -1, .fadeInMs = 200});
  ASSERT_TRUE(framesUntil(mixer, [] { return soundsOn(3); }));
  // On SDL_mixer's scale of 0 to 128, the first volume is 0.25 * 128 = 32 and this one 0.8 * 128 =
  // 102.4, cut to 102. Reading 32 at the end would mean that the fade had won.
  mixer.setVolume(3, 0.8f);
  ASSERT_TRUE(framesUntil(mixer, [] { return Mix_FadingChannel(2) == MIX_NO_FADING; }));
  // The fade may have ended after the last dispatch inside framesUntil, so one more frame runs
  // before the volume is read.
  mixer.dispatchFinished();
  EXPECT_EQ(Mix_Volume(2, -1), 102);
}

TEST(SdlMixer, ShortSoundsLeaveTheNumberedChannelsFree) {
  SdlMixer mixer;
  SoundId tone = mixer.load(writeTone("kelpra-short.wav", 2000));
  mixer.play(1, tone, {});
  // Once this play sounds, the tone is known to be decoded, so the short sounds below do not
  // depend on a decoding still under way.
  ASSERT_TRUE(framesUntil(mixer, [] { return soundsOn(1); }));
  mixer.stop(1);
  for (int i = 0; i < 12; ++i) mixer.playShortSound(tone);
  EXPECT_EQ(mixer.firstFreeChannel(1), 1);
  EXPECT_EQ(mixer.firstFreeChannel(32), 32);
}

// The game's own tracks and effects, still being decoded when the program
// ends: the decoders are cut short (a decoder that looked for the file's end
// once read nothing for ever).
TEST(SdlMixer, ClosingWhileTheGamesSoundsAreDecodedEndsTheDecoding) {
  const auto resources = std::filesystem::path(KELPRA_BINARY_DIR) / "resources";
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"music", "sounds/ogg", "sounds/caf"})
    for (const auto& entry : std::filesystem::directory_iterator(resources / folder)) files.push_back(entry.path());
  ASSERT_GT(files.size(), 40u);
  // Each round destroys its mixer a millisecond later than the one before, to catch the decoding
  // at different points. Nothing is asserted in the loop: a destructor that waited for ever would
  // hang the test.
  for (int closeAfter = 0; closeAfter <= 30; ++closeAfter) {
    SdlMixer mixer(SdlMixer::kHeadlessBufferFrames);
    for (const auto& file : files) mixer.load(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(closeAfter));
  }
}

TEST(SdlMixer, WithoutAnAudioDeviceEverythingIsSilentAndHarmless) {
  // The value is copied into a string because changing the variable may invalidate the pointer
  // SDL_getenv returned.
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

// A device that cannot be opened: SDL's sound stays started while the mixer
// lives, so that the start does not wait for it to stop.
TEST(SdlMixer, ADeviceThatCannotOpenLeavesSdlsSoundToTheMixersEnd) {
  std::string driver = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "";
  SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
  SDL_setenv("AUDIODEV", "kelpra-no-such-device", 1);
  // Results are kept in variables and checked after the environment is restored, so that a failure
  // or a skip does not leave the changed driver to later tests.
  bool started = false, stillStarted = false, device = true;
  {
    SdlMixer mixer;
    device = mixer.hasDevice();
    started = SDL_WasInit(SDL_INIT_AUDIO) != 0;
  }
  stillStarted = SDL_WasInit(SDL_INIT_AUDIO) != 0;
  SDL_setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  unsetenv("AUDIODEV");
  if (!started && !device) GTEST_SKIP() << "SDL has no ALSA here";
  EXPECT_FALSE(device);
  EXPECT_TRUE(started);
  EXPECT_FALSE(stillStarted);
}

}  // namespace
}  // namespace engine::audio
