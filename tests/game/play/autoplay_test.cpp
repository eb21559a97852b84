#include "game/source/play/autoplay.h"

#include <gtest/gtest.h>

namespace {

namespace gp = game::play;
using game::source::play::FightMove;
using game::source::play::FightPlayer;
using game::source::play::kReactionMs;

gp::PlayState panel(gp::Centimetres slack, int pull, gp::Centimetres riseStock = 0) {
  gp::PlayState state;
  state.playFlags.isHit = true;
  state.line_margin = slack;
  state.fish_power = pull;
  state.riseStock = riseStock;
  return state;
}

TEST(FightPlayer, ReelsOnSlackOrALowPullAndOtherwiseRaisesTheRodUntilItsStockIsFull) {
  struct Case {
    gp::Centimetres slack;
    int pull;
    gp::Centimetres riseStock;
    bool reel, rise;
  };
  const Case cases[] = {
      {10, 100, 0, true, false},                    // slack: reeling costs nothing
      {0, 59, 0, true, false},                      // no slack, a low pull
      {0, 60, 0, false, true},                      // no slack, the pull climbing: store slack in the rod
      {0, 84, 100, false, true},
      {0, 85, 0, false, false},                     // too close to full pull to raise
      {0, 70, gp::kRiseStockMax, false, false},     // the rod holds all it can
  };
  for (const Case& c : cases) {
    FightPlayer player;
    const FightMove move = player.move(0, panel(c.slack, c.pull, c.riseStock));
    EXPECT_EQ(move.reel, c.reel) << c.slack << " cm slack, pull " << c.pull;
    EXPECT_EQ(move.rise, c.rise) << c.slack << " cm slack, pull " << c.pull;
  }
}

TEST(FightPlayer, KeepsTheMoveForAReactionTimeBeforeAnsweringTheNewPanel) {
  FightPlayer player;
  ASSERT_TRUE(player.move(1000, panel(50, 100)).reel);
  const gp::PlayState slackGone = panel(0, 100);
  EXPECT_TRUE(player.move(1000 + kReactionMs - 1, slackGone).reel);
  EXPECT_FALSE(player.move(1000 + kReactionMs, slackGone).reel);
}

TEST(FightPlayer, SeesNotTheTensionAgainstTheLineButEasesOffOnceHealthIsLost) {
  gp::PlayState state = panel(0, 40);
  state.line_str_per = 500;  // shown to no player
  FightPlayer player;
  ASSERT_TRUE(player.move(0, state).reel);

  state.line_vitality = 97;  // the line-health bar drops
  FightMove move = player.move(kReactionMs, state);
  EXPECT_FALSE(move.reel);
  EXPECT_FALSE(move.rise);
  EXPECT_TRUE(player.move(2 * kReactionMs, state).reel);  // nothing more lost

  state.fish_vitality = 90;  // the fish-health needle moves
  EXPECT_FALSE(player.move(3 * kReactionMs, state).reel);
  state.line_margin = 20;
  EXPECT_TRUE(player.move(4 * kReactionMs, state).reel) << "slack is always reeled";
}

}  // namespace
