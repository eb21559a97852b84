/*
 * Plays whole visits and reads the sea, the sky and the status text back from the stage nodes. The
 * weather tests script the random source before entering, because the weather is drawn on entry.
 * The landing test hooks a fish, shortens the line and samples the animation at two moments.
 */
#include "game/source/play/sea_and_sky.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/play/play_fixture.h"
#include "tests/support/scene_kit.h"

namespace game::source::play {
namespace {

class SeaAndSkyTest : public PlayTest {
 protected:
  const engine::Node& shown(const std::string& id) {
    auto node = kelpra_test::findById(runtime->stage(), id);
    EXPECT_TRUE(node) << id;
    return *node;
  }
  // Builds the node id from the pair number, so wave(5, true) looks up "wave5_mirror".
  const engine::Node& wave(int pair, bool mirror = false) {
    return shown("wave" + std::to_string(pair) + (mirror ? "_mirror" : ""));
  }
  bool statusSays(const std::string& text) {
    const std::vector<std::string> texts = kelpra_test::textsShown(runtime->stage());
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(SeaAndSkyTest, OvercastGreysEverySeaLayerAndTheFarthestWavesStandStill) {
  runtime->random().script({3});  // the visit's weather
  enter();
  EXPECT_TRUE(statusSays("Overcast"));
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
  // The scales are copied as numbers before the wait, because the nodes keep animating and a
  // reference would only compare a value with itself.
  const float farScale = wave(5).yScale;
  const float nearScales[] = {wave(1).yScale, wave(2).yScale};
  wait(9000);
  for (int pair = 1; pair <= 5; ++pair) {
    EXPECT_EQ(wave(pair).fill, grey) << pair;
    EXPECT_EQ(wave(pair, true).fill, grey) << pair;
    EXPECT_EQ(wave(pair).yScale, wave(pair, true).yScale) << pair;
    // A mirror is its wave flipped sideways, hence the negative xScale, while yScale must match
    // its partner at every moment.
    EXPECT_LT(wave(pair, true).xScale, 0) << pair;
  }
  EXPECT_FLOAT_EQ(wave(5).yScale, farScale);
  EXPECT_FLOAT_EQ(wave(5, true).yScale, farScale);
  EXPECT_FLOAT_EQ(wave(5).alpha, 1);
  EXPECT_NE(wave(1).yScale, nearScales[0]);
  EXPECT_NE(wave(2).yScale, nearScales[1]);
  EXPECT_LE(shown("backdrop").y, 0);
  EXPECT_GE(shown("backdrop").y, -10);
}

TEST_F(SeaAndSkyTest, SunnyWeatherLeavesTheSeaUntinted) {
  runtime->random().script({1});
  enter();
  EXPECT_TRUE(statusSays("Sunny"));
  EXPECT_EQ(wave(1).fill, engine::Color{});
}

// The landing: the sea zooms to 1.2 as the catch rises and the shimmer plays;
// from 4000 ms the sea comes back to 1 and the shimmer fades out, re-centred,
// before it stops with the success screen.
TEST_F(SeaAndSkyTest, TheSeaZoomsAndShimmersWhileTheCatchComesUpThenSettles) {
  Play& play = enter();
  ASSERT_NO_FATAL_FAILURE(hookAtTheFirstNibble(play));
  // Little line is left, so a single reel is enough to bring the fish up.
  play.state().lineDistance = 155;
  reelOnce(play);
  wait(2100);
  EXPECT_NEAR(shown("sea").xScale, 1.2f, 1e-3);
  EXPECT_NEAR(shown("sea").yScale, 1.2f, 1e-3);
  EXPECT_TRUE(shown("shimmer1").isVisible);
  // Both waits together end 1950 ms after kMoveUpMs, so the check follows the constant if it
  // changes. The fade is nearly over by then, which is why the tolerances are wider than above.
  wait(SuccessScreen::kMoveUpMs - 2100 + 1950);
  EXPECT_NEAR(shown("sea").xScale, 1, 1e-2);
  EXPECT_LT(shown("shimmer1").alpha + shown("shimmer2").alpha, 0.06f);
  EXPECT_NEAR(shown("shimmer1").anchorX, 0.5f, 0.01f);
  EXPECT_NEAR(shown("shimmer2").anchorX, 0.5f, 0.01f);
}

}  // namespace
}  // namespace game::source::play
