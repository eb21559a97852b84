/*
 * Drives a mixer that lies over another mixer and may have to wait for a file to be fetched before
 * it can load it. The fixture keeps each accepted fetch with its callback, so a test plays, stops
 * or releases first and then settles the fetch through arrive. Results are read from two records:
 * the calls that reached the fake underneath, and the channel ends that dispatchFinished hands to
 * the listener.
 */
#include "engine/web/fetching_mixer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/fake_mixer.h"
#include "tests/support/temp_folder.h"

using namespace engine;

namespace {

// A resource folder with one effect on disk and one track the "page" fetches
// on need: the test answers each fetch by hand.
struct Fetching : ::testing::Test {
  std::filesystem::path folder = kelpra_test::freshTempFolder("fetching-mixer");
  std::filesystem::path effect = folder / "click.ogg";
  std::filesystem::path track = folder / "music" / "sea.mp3";
  std::filesystem::path elsewhere = folder / "music" / "unpublished.mp3";
  // Not owned: SetUp moves the fake into the mixer, so this pointer is good only as long as that
  // mixer lives.
  audio::FakeMixer* fake = nullptr;
  std::vector<std::pair<std::filesystem::path, std::function<void(bool)>>> fetches;
  std::vector<std::pair<int, audio::SoundId>> ended;
  std::unique_ptr<web::FetchingMixer> mixer;

  void SetUp() override {
    std::filesystem::create_directories(folder / "music");
    std::ofstream(effect) << "ogg";
    auto underneath = std::make_unique<audio::FakeMixer>();
    fake = underneath.get();
    mixer = std::make_unique<web::FetchingMixer>(
        std::move(underneath), [this](const std::filesystem::path& file, std::function<void(bool)> done) {
          // False means that no fetch was begun, and the mixer then loads the path at once, even
          // when no such file exists.
          if (file != track) return false;
          fetches.emplace_back(file, std::move(done));
          return true;
        });
    mixer->setFinishedListener([this](int channel, audio::SoundId sound) { ended.emplace_back(channel, sound); });
  }

  // Settles the newest fetch, so at least one must be waiting. The callback leaves the list before
  // it runs, which keeps the list sound if the callback starts another fetch.
  void arrive(bool ok) {
    if (ok) std::ofstream(track) << "mp3";
    auto done = std::move(fetches.back().second);
    fetches.pop_back();
    done(ok);
  }
};

}  // namespace

TEST_F(Fetching, AFileOnDiskOrOneThePageDoesNotFetchLoadsAtOnce) {
  EXPECT_NE(mixer->load(effect), 0);
  mixer->load(elsewhere);
  EXPECT_TRUE(fetches.empty());
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"load " + effect.string(), "load " + elsewhere.string()}));
}

TEST_F(Fetching, APlayWaitsOnItsChannelUntilTheTrackArrives) {
  audio::SoundId sea = mixer->load(track);
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_TRUE(fake->calls.empty());
  EXPECT_TRUE(mixer->play(3, sea, {.loops = -1, .fadeInMs = 500}));
  EXPECT_TRUE(mixer->isPlaying(3));
  // The waiting play already holds channel 3, so a search from 3 must skip to 4.
  EXPECT_EQ(mixer->firstFreeChannel(3), 4);
  arrive(true);
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"stop 3", "load " + track.string(),
                                                   "play 3 " + track.string() + " loops=-1 fade=500"}));
  // The game still knows the track by its first id, and hears of its end by it.
  fake->finish(3);
  mixer->dispatchFinished();
  EXPECT_EQ(ended, (std::vector<std::pair<int, audio::SoundId>>{{3, sea}}));
}

TEST_F(Fetching, ATrackThatDoesNotArriveEndsItsPlaysAndStaysSilent) {
  audio::SoundId sea = mixer->load(track);
  mixer->play(2, sea, {});
  arrive(false);
  mixer->dispatchFinished();
  EXPECT_EQ(ended, (std::vector<std::pair<int, audio::SoundId>>{{2, sea}}));
  EXPECT_FALSE(mixer->isPlaying(2));
  EXPECT_FALSE(mixer->play(2, sea, {}));
}

TEST_F(Fetching, StoppedOrReleasedBeforeArrivalNothingStartsLater) {
  audio::SoundId sea = mixer->load(track);
  mixer->play(2, sea, {});
  mixer->stop(2);
  EXPECT_FALSE(mixer->isPlaying(2));
  mixer->release(sea);
  arrive(true);
  mixer->dispatchFinished();
  EXPECT_EQ(ended, (std::vector<std::pair<int, audio::SoundId>>{{2, sea}}));
  // No load or play follows, though the fetch itself succeeded.
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"stop 2", "stop 2"}));
}
