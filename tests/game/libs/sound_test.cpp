/*
 * Checks which calls the sound code makes on the mixer, and when. Sound holds the loaded effects
 * and MusicChannel the channel of each music key, with 0 for a key that is not playing; music is
 * seen from channel 1 and unnamed effects from channel 4. Tests move the runtime's clock with
 * wait() and then read the fake mixer's call log, whose entries begin with the kind of call. These
 * tables and the settings are globals, so the fixture clears them around each test.
 */
#include "game/libs/sound.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/libs/config.h"
#include "game/libs/dev.h"
#include "tests/game/libs/runtime_fixture.h"

namespace game::sound {
namespace {

class SoundTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Sound.clear();
    MusicChannel.clear();
    // The two volume settings are set separately here; the tests expect music to start at the
    // second, 0.25.
    config::setting.music_vol = 5;
    config::setting.music_vol_c = 0.25;
    followMusicEnds();
  }
  void TearDown() override {
    Sound.clear();
    MusicChannel.clear();
    DeviceType = {};
    config::setting = {};
    RuntimeTest::TearDown();
  }

  // The path is fixed at load time from the current DeviceType, so a test that checks the folder
  // has to choose the platform first.
  void loadEffect(const std::string& name) { Sound[name] = {loadSound(effectPath(name)), false}; }

  int callsStartingWith(const std::string& prefix) const {
    return static_cast<int>(std::count_if(mixer->calls.begin(), mixer->calls.end(),
                                          [&](const std::string& call) { return call.starts_with(prefix); }));
  }
};

TEST_F(SoundTest, EffectFilesFollowThePlatform) {
  const std::pair<const char*, const char*> cases[] = {
      {"iPhone OS", "sounds/caf/click.caf"}, {"Mac OS X", "sounds/caf/click.caf"},
      {"Android", "sounds/ogg/click.ogg"},   {"Win", "sounds/ogg/click.ogg"},
      {"Linux", "sounds/ogg/click.ogg"},
  };
  for (const auto& [platform, path] : cases) {
    DeviceType = platformOf(platform);
    EXPECT_EQ(effectPath("click"), path) << platform;
  }
  EXPECT_EQ(effectNames().size(), 22u);
  EXPECT_EQ(effectNames().front(), "click");
  EXPECT_EQ(effectNames().back(), "old_plane");
}

// Two separate rules drop a repeat: the interval since the last play, and a named channel that is
// still busy. With long ticks on iPhone OS the first play keeps channel 12 busy, so one is heard
// instead of four. On Android the plays go to the short sound player, so a busy channel does not
// matter and the interval alone leaves four.
TEST_F(SoundTest, EffectIntervalAndABusyNamedChannelDropRepeats) {
  struct Case {
    const char* platform;
    bool tickEndsAtOnce;  // the channel is free again before the next call
    int mixed;
    int shortPlays;
  };
  // Every 10 ms for 200 ms, with an interval of 60 ms: heard at 0, 60, 120 and 180.
  const Case cases[] = {
      {"iPhone OS", true, 4, 0},
      {"iPhone OS", false, 1, 0},
      {"Android", false, 0, 4},
      {"Linux", true, 4, 0},
  };
  loadEffect("reel");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform + std::string(c.tickEndsAtOnce ? ", short ticks" : ", long ticks"));
    wait(100);  // the last interval runs out
    mixer->calls.clear();
    // The long-tick case leaves channel 12 busy, which would silence the next case.
    mixer->setBusy(12, false);
    DeviceType = platformOf(c.platform);
    for (int t = 0; t < 200; t += 10) {
      playSound("reel", {.channel = 12, .interval = 60});
      if (c.tickEndsAtOnce) mixer->finish(12);
      wait(10);
    }
    // The prefix stops before the platform's folder because reel was loaded once, before the loop
    // chose a platform.
    EXPECT_EQ(callsStartingWith("play 12 res/sounds/"), c.mixed);
    EXPECT_EQ(callsStartingWith("short res/sounds/"), c.shortPlays);
  }
}

TEST_F(SoundTest, EffectTakesTheFirstFreeChannelFromFourAtFullVolume) {
  DeviceType = platformOf("iPhone OS");
  loadEffect("click");
  // Channel 4 is taken, so the first click goes to 5 and the second to 6, as 5 is still playing.
  // The 0.2 left on channel 5 must be raised to 1.0, or an effect would inherit the volume of
  // whatever used the channel before.
  mixer->setBusy(4, true);
  mixer->setVolume(5, 0.2f);
  playSound("click");
  playSound("click");  // no interval: free to play again at once
  EXPECT_EQ(mixer->volume(5), 1.0f);
  EXPECT_EQ(callsStartingWith("play 5 res/sounds/caf/click.caf"), 1);
  EXPECT_EQ(callsStartingWith("play 6 res/sounds/caf/click.caf"), 1);
}

TEST_F(SoundTest, ShortSoundPlayerWhenTheMixerIsNotForced) {
  DeviceType = platformOf("Win");
  dev::forceUseAudio = false;
  loadEffect("door");
  playSound("door");
  EXPECT_EQ(callsStartingWith("short res/sounds/ogg/door.ogg"), 1);
  EXPECT_EQ(callsStartingWith("play "), 0);
}

TEST_F(SoundTest, MusicStartsOnTheFirstFreeChannelAtTheSetVolume) {
  // With channel 1 busy, home gets 2 and success, started while home plays, gets 3.
  mixer->setBusy(1, true);
  playMusic("home");
  EXPECT_EQ(mixer->calls.back(), "play 2 res/music/home.mp3 loops=-1 fade=2000");
  EXPECT_EQ(mixer->volume(2), 0.25f);
  EXPECT_EQ(MusicChannel["home"].channel, 2);

  playMusic("home");  // already playing
  EXPECT_EQ(callsStartingWith("play "), 1);

  playMusic("success", {.time = 500, .loop = 0});
  EXPECT_EQ(mixer->calls.back(), "play 3 res/music/success.mp3 loops=0 fade=500");

  // This key starts nothing: no file is loaded and its channel stays 0.
  playMusic("elevator");
  EXPECT_EQ(callsStartingWith("load res/music/elevator"), 0);
  EXPECT_EQ(MusicChannel["elevator"].channel, 0);
}

TEST_F(SoundTest, MutedMusicLoadsNothingEvenWhenForced) {
  dev::muteMusic = true;
  playMusic("home");
  playMusic("sea", {.force = true});
  EXPECT_EQ(callsStartingWith("load res/music/"), 0);
  EXPECT_EQ(MusicChannel["sea"].channel, 0);
  dev::muteMusic = false;
}

// Volume zero and muting differ. At zero a forced track does start, silently, and holds a channel,
// while muting stops even a forced one before it loads.
TEST_F(SoundTest, MusicAtVolumeZeroPlaysOnlyWhenForced) {
  config::setting.music_vol = 0;
  config::setting.music_vol_c = 0;
  playMusic("home");
  EXPECT_EQ(callsStartingWith("play "), 0);
  EXPECT_EQ(MusicChannel["home"].channel, 0);

  playMusic("home", {.force = true});
  EXPECT_EQ(mixer->calls.back(), "play 1 res/music/home.mp3 loops=-1 fade=2000");
  EXPECT_EQ(mixer->volume(1), 0.0f);

  stopMusic("home", {.time = 300});
  // The release is due 50 ms after the 300 ms fade, at 350, so 400 is past it.
  wait(400);
  EXPECT_EQ(callsStartingWith("release res/music/home.mp3"), 1);
  EXPECT_FALSE(mixer->isPlaying(1));
  EXPECT_EQ(MusicChannel["home"].channel, 0);
}

TEST_F(SoundTest, StopFadesOutAndReleasesOnceAfterTheFade) {
  playMusic("sea");
  stopMusic("sea");
  wait(100);
  stopMusic("sea");  // its fade has begun: nothing more
  playMusic("sea");  // still counts as playing until the release
  EXPECT_EQ(callsStartingWith("fadeOut 1 2000"), 1);
  EXPECT_EQ(callsStartingWith("play "), 1);

  // This reaches 2000 ms after the first stop, while the release is due at 2050. The next wait
  // reaches 2100. A second stop that restarted the fade would have moved the release beyond that.
  wait(1900);
  EXPECT_EQ(callsStartingWith("release "), 0);  // 2000 ms fade plus 50 ms
  wait(100);
  EXPECT_EQ(callsStartingWith("release res/music/sea.mp3"), 1);
  EXPECT_FALSE(mixer->isPlaying(1));
  EXPECT_EQ(MusicChannel["sea"].channel, 0);

  stopMusic("sea");  // silent now
  EXPECT_EQ(callsStartingWith("fadeOut "), 1);
}

TEST_F(SoundTest, MusicVolumeChangesOnlyAPlayingKey) {
  setMusicVolume("home", 0.5f);  // nothing plays: nothing to set
  EXPECT_EQ(callsStartingWith("volume "), 0);

  playMusic("home");
  const int channel = MusicChannel["home"].channel;
  setMusicVolume("home", 0.75f);
  EXPECT_FLOAT_EQ(mixer->volume(channel), 0.75f);
}

// The fade has freed the channel before the release 50 ms later, and another
// key's track has taken it: the release must leave that track playing.
TEST_F(SoundTest, ReleaseAfterTheFadeLeavesTheNextTrackOnTheFreedChannel) {
  playMusic("home");
  stopMusic("home", {.time = 300});
  wait(300);
  mixer->finish(1);  // the fade-out has ended
  // It is now 310 ms after the stop and home's release is due at 350, so sea starts on channel 1
  // within that gap. The later wait of 100 ms runs past the release.
  wait(10);
  playMusic("sea");
  ASSERT_EQ(MusicChannel["sea"].channel, 1);
  wait(100);
  EXPECT_EQ(callsStartingWith("release res/music/home.mp3"), 1);
  EXPECT_EQ(MusicChannel["home"].channel, 0);
  EXPECT_TRUE(mixer->isPlaying(1));
  EXPECT_EQ(MusicChannel["sea"].channel, 1);

  // sea can still be stopped and released in the normal way, so home's late release did not take
  // away its hold on channel 1.
  stopMusic("sea", {.time = 300});
  wait(400);
  EXPECT_EQ(callsStartingWith("release res/music/sea.mp3"), 1);
  EXPECT_EQ(MusicChannel["sea"].channel, 0);
}

TEST_F(SoundTest, TrackThatEndsByItselfNoLongerCountsAsPlaying) {
  playMusic("success", {.loop = 0});
  ASSERT_EQ(MusicChannel["success"].channel, 1);
  mixer->finish(1);  // played once through
  wait(10);
  EXPECT_EQ(MusicChannel["success"].channel, 0);
  EXPECT_EQ(callsStartingWith("release res/music/success.mp3"), 1);

  // success has no channel any more, so stopping it must not fade channel 1, which now belongs to
  // sea. When success plays again it gets 2.
  playMusic("sea");  // takes the channel "success" had
  stopMusic("success");
  EXPECT_EQ(callsStartingWith("fadeOut "), 0);
  playMusic("success", {.loop = 0});
  EXPECT_EQ(MusicChannel["success"].channel, 2);
}

}  // namespace
}  // namespace game::sound
