/*
 * Drives the fight rules by hand, one tick or reel step at a time, with no scene or timer behind
 * them. A helper builds a state with a hooked fish, and a test changes the fields it cares about,
 * calls powerTick, wearLine or reelStep, then reads both the returned result and the changed
 * state. Pull, slack, stored slack and the two vitalities live in that state, so consecutive calls
 * build on each other.
 */
#include "game/source/play/fight.h"

#include <gtest/gtest.h>

namespace game::play {
namespace {

// A hooked fish of 1000 g pulling with swim_speed 50 and max_power 50:
// max_fish_power 2400 g; away it adds 2 per tick.
PlayState fighting() {
  PlayState state;
  HookedFish fish;
  fish.id = "FS0001";
  fish.weight = 1000;
  fish.swim_speed = 50;
  fish.max_power = 50;
  state.hookedFish = fish;
  state.playFlags.isHit = true;
  state.lineDistance = 1000;
  // line_vitality keeps its starting value, which the wear test takes to be 100.
  state.fish_vitality = 100;
  return state;
}

const FightRules kRules{.lineStrength = 2400, .reelSpeed = 5, .tutorialDone = true};

// With direction 3 and the tutorial done, the pull drops from 50 to 47 and the slack goes from 100
// to 103, a gain of 4 less the closing 1. While the tutorial runs that gain is missing, so 99 is
// left.
TEST(PowerTick, ByDirectionWithTheTutorialRunningAndDone) {
  struct Case {
    int direction, coin;
    bool tutorialDone;
    int power, margin, position;
  };
  // From pull 50 and 1.00 m of slack; every tick ends taking 1 cm of slack while some is left.
  const Case cases[] = {
      {1, 1, true, 52, 98, 0},   {2, 1, true, 52, 98, 1},  {2, 2, true, 48, 100, 1},
      {4, 2, true, 48, 100, -1}, {3, 1, true, 47, 103, 0}, {3, 1, false, 47, 99, 0},
      {2, 2, false, 48, 99, 1},
  };
  for (const Case& c : cases) {
    PlayState state = fighting();
    state.fish_power = 50;
    state.line_margin = 100;
    state.fishDirection = c.direction;
    FightRules rules = kRules;
    rules.tutorialDone = c.tutorialDone;
    powerTick(state, rules, c.coin);
    EXPECT_EQ(state.fish_power, c.power) << c.direction << " " << c.coin << " " << c.tutorialDone;
    EXPECT_EQ(state.line_margin, c.margin) << c.direction << " " << c.coin << " " << c.tutorialDone;
    EXPECT_EQ(state.fish_position, c.position);
  }
}

// A pull of 100 would rise by 2; it is held at 100, but the overshoot still enters the damage as
// the factor 1.02. line_str_per is set by hand because wearLine, which writes it, is not called
// here.
TEST(PowerTick, APullPastTheTopHurtsTheFishOnlyWhileThePlayerWorksIt) {
  PlayState idle = fighting();
  idle.fish_power = 100;
  idle.fishDirection = 1;
  TickResult calm = powerTick(idle, kRules, 1);
  EXPECT_FALSE(calm.hurt);
  EXPECT_EQ(idle.fish_power, 100);
  EXPECT_EQ(idle.fish_vitality, 100);

  PlayState reeling = fighting();
  reeling.fish_power = 100;
  reeling.fishDirection = 1;
  reeling.line_str_per = 50;
  reeling.playFlags.isReel = true;
  TickResult hurt = powerTick(reeling, kRules, 1);
  EXPECT_TRUE(hurt.hurt);
  EXPECT_EQ(reeling.fish_vitality, 100 - 6);  // ceil(10 x 0.5 x 1.02)
  EXPECT_TRUE(hurt.bend);
}

TEST(PowerTick, RaisingTheRodStoresSlackAndLoweringGivesItBack) {
  PlayState state = fighting();
  state.fishDirection = 3;
  state.fish_power = 0;
  state.playFlags.isRise = true;
  FightRules tutorial = kRules;
  tutorial.tutorialDone = false;  // the turns towards the angler give no slack here
  for (int tick = 1; tick <= 8; ++tick) {
    powerTick(state, tutorial, 1);
    EXPECT_EQ(state.riseStock, std::min(150, 20 * tick));
  }
  EXPECT_TRUE(state.playFlags.isRiseThuru);
  state.playFlags.isRise = false;
  // The whole stock of 150 arrives as slack: the 1 cm that a tick takes does not come off it on
  // this tick.
  TickResult lowered = powerTick(state, tutorial, 1);
  EXPECT_TRUE(lowered.marginReleased);
  EXPECT_EQ(state.line_margin, 150);
  EXPECT_EQ(state.riseStock, 0);
  EXPECT_FALSE(state.playFlags.isRiseThuru);

  // With 1.5 m of slack or more the stock waits.
  state.playFlags.isRise = true;
  powerTick(state, tutorial, 1);
  state.playFlags.isRise = false;
  state.line_margin = 200;
  EXPECT_FALSE(powerTick(state, tutorial, 1).marginReleased);
  EXPECT_EQ(state.riseStock, 20);
}

TEST(WearLine, NoWearBelow85ThenByTension) {
  // Tension in per cent equals fish_power here (max_fish_power 2400 g on a 2400 g line).
  const std::pair<int, int> cases[] = {{84, 0}, {85, 1}, {89, 1}, {90, 1}, {200, 1}, {201, 2}};
  for (const auto& [tension, lost] : cases) {
    PlayState state = fighting();
    state.fish_power = tension;
    WearResult wear = wearLine(state, kRules);
    EXPECT_EQ(state.line_str_per, tension);
    EXPECT_EQ(state.line_vitality, 100 - lost) << tension;
    EXPECT_EQ(wear.vibrate, tension >= 85);
  }
  // A tension of 150 would cost 1 point of line_vitality, but nothing is lost while the tutorial
  // runs.
  PlayState tutorial = fighting();
  tutorial.fish_power = 150;
  FightRules rules = kRules;
  rules.tutorialDone = false;
  wearLine(tutorial, rules);
  EXPECT_EQ(tutorial.line_vitality, 100);
}

// The snapped case stands at 100 cm, already within landing distance, yet ends as Snapped, so a
// broken line outranks a landing. The landing limit is inclusive: 155 less one step of 5 is
// exactly 150.
TEST(ReelStep, EndingsInOrder) {
  PlayState landing = fighting();
  landing.lineDistance = 155;
  EXPECT_EQ(reelStep(landing, kRules).ending, Ending::Landed);

  PlayState empty;
  empty.lineDistance = 800;
  // The loop does not count the step that ends it, hence the + 1 below: (800 - 150) / 5 = 130.
  int steps = 0;
  FightRules slow = kRules;
  while (reelStep(empty, slow).ending == Ending::None) ++steps;
  EXPECT_EQ(steps + 1, 130);  // 8.00 m to 1.50 m at 5 cm a step

  PlayState snapped = fighting();
  snapped.line_vitality = 0;
  snapped.lineDistance = 100;
  EXPECT_EQ(reelStep(snapped, kRules).ending, Ending::Snapped);

  PlayState gone = fighting();
  gone.fish_vitality = 0;
  EXPECT_EQ(reelStep(gone, kRules).ending, Ending::GotAway);
}

// A step takes 2 cm of slack, 3 to 1, and leaves the pull alone. The next finds just 1 cm and
// stops at 0 rather than going negative; after the third the pull has gone from 10 to 12.
TEST(ReelStep, SlackGoesFirstThenThePullRises) {
  PlayState state = fighting();
  state.line_margin = 3;
  state.fish_power = 10;
  reelStep(state, kRules);
  EXPECT_EQ(state.line_margin, 1);
  EXPECT_EQ(state.fish_power, 10);
  reelStep(state, kRules);
  reelStep(state, kRules);
  EXPECT_EQ(state.line_margin, 0);
  EXPECT_EQ(state.fish_power, 12);
}

}  // namespace
}  // namespace game::play
