/*
 * Pins down, on FakeMixer, how channels are searched, when ended sounds are reported and which
 * calls are recorded. A sound ends here when a test calls finish or stop or plays over it. The
 * channel is free again at once, but the listener hears of the end only at the next
 * dispatchFinished.
 */
#include "engine/audio/mixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/fake_mixer.h"

namespace engine::audio {
namespace {

using ::testing::ElementsAre;

struct FreeChannelCase {
  // Channels marked busy before the search.
  std::set<int> busy;
  int from;
  // 0 stands for no free channel at or above `from`.
  int expected;
};

class FirstFreeChannel : public ::testing::TestWithParam<FreeChannelCase> {};

TEST_P(FirstFreeChannel, SkipsBusyChannelsCountingUpFromTheStart) {
  FakeMixer mixer;
  for (int channel : GetParam().busy) mixer.setBusy(channel, true);
  EXPECT_EQ(mixer.firstFreeChannel(GetParam().from), GetParam().expected);
}

std::set<int> allChannels() {
  std::set<int> all;
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel) all.insert(channel);
  return all;
}

// The search does not wrap round: with only 32 busy, starting at 32 gives 0 although 1 to 31 are
// idle. A start below the first channel is moved up to 1.
INSTANTIATE_TEST_SUITE_P(Cases, FirstFreeChannel,
                         ::testing::Values(FreeChannelCase{{}, 1, 1},         // music on an idle mixer
                                           FreeChannelCase{{1, 2}, 1, 3},     // "sea" and "battle" sound
                                           FreeChannelCase{{1, 2}, 4, 4},     // effects start at 4
                                           FreeChannelCase{{4, 5, 7}, 4, 6},  // a gap is taken
                                           FreeChannelCase{{12}, 12, 13},     // a named channel busy
                                           FreeChannelCase{{32}, 32, 0},      // none left above
                                           FreeChannelCase{{}, 0, 1},         // no channel 0
                                           FreeChannelCase{allChannels(), 1, 0}));  // all busy

TEST(Mixer, PlayedChannelIsBusyUntilItsSoundEnds) {
  FakeMixer mixer;
  SoundId click = mixer.load("sounds/ogg/click.ogg");
  ASSERT_TRUE(mixer.play(mixer.firstFreeChannel(4), click, {}));
  EXPECT_TRUE(mixer.isPlaying(4));
  EXPECT_EQ(mixer.firstFreeChannel(4), 5);

  // Stands in for the sound running out. Channel 4 can be taken again without a dispatch in
  // between.
  mixer.finish(4);
  EXPECT_EQ(mixer.firstFreeChannel(4), 4);
}

TEST(Mixer, EndedChannelsReachTheListenerOnlyWhenDispatchedAndInOrder) {
  FakeMixer mixer;
  SoundId sea = mixer.load("music/sea.mp3");
  mixer.play(1, sea, {.loops = -1, .fadeInMs = 1600});
  mixer.play(2, sea, {});
  std::vector<int> heard;
  mixer.setFinishedListener([&](int channel, SoundId) { heard.push_back(channel); });

  // The ends queue up as 2 from finish and 1 from the first stop. The first play that follows
  // finds channel 2 idle and adds nothing; the second cuts it off and adds another 2.
  mixer.finish(2);
  mixer.stop(1);
  mixer.stop(1);  // already silent: nothing more ends
  mixer.play(2, sea, {});
  mixer.play(2, sea, {});
  EXPECT_TRUE(heard.empty());
  mixer.dispatchFinished();
  EXPECT_THAT(heard, ElementsAre(2, 1, 2));
  // The first dispatch emptied the queue, so nothing is reported twice.
  mixer.dispatchFinished();
  EXPECT_THAT(heard, ElementsAre(2, 1, 2));
}

TEST(Mixer, FakeRecordsCallsAndPlaysNothingForAnUnreadableFile) {
  FakeMixer mixer;
  mixer.makeUnreadable("sounds/ogg/missing.ogg");
  SoundId missing = mixer.load("sounds/ogg/missing.ogg");
  SoundId reel = mixer.load("sounds/ogg/reel.ogg");
  mixer.setVolume(12, 0.25f);
  // A refused play returns false but is still recorded, as "play 12 none".
  EXPECT_FALSE(mixer.play(12, missing, {}));
  EXPECT_TRUE(mixer.play(12, reel, {.loops = 2}));
  mixer.fadeOut(12, 500);

  // Id 0 is what load gives for a file it cannot read.
  EXPECT_EQ(missing, 0);
  EXPECT_FLOAT_EQ(mixer.volume(12), 0.25f);
  // The list holds the calls in the order made, and "volume" comes from setVolume alone: reading
  // the volume back just above leaves no entry, and neither does makeUnreadable.
  EXPECT_THAT(mixer.calls, ElementsAre("load sounds/ogg/missing.ogg", "load sounds/ogg/reel.ogg",
                                       "volume 12 0.25", "play 12 none loops=0 fade=0",
                                       "play 12 sounds/ogg/reel.ogg loops=2 fade=0", "fadeOut 12 500"));
}

}  // namespace
}  // namespace engine::audio
