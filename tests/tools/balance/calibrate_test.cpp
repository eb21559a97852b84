#include "tools/balance/calibrate.h"

#include <gtest/gtest.h>

namespace {

namespace gb = game::balance;

// Three casts: a traced landing, an empty wind-in (no fish, not counted) and
// an untraced snap; the recording has the autoplay lines' times and the end.
constexpr const char* kLog =
    "scene source.play {}\n"
    "kelpra: fight at=7950.0000000000555 draws=93,6,1,2\n"
    "kelpra: cast ending=landed fish=FS0004 cast=8.50 hit=8.25 seconds=12 health=90 length=1 weight=1 size=m score=5\n"
    "kelpra: cast ending=empty fish= cast=10.00 hit=0.00 seconds=0 health=0 length= weight= size= score=0\n"
    "kelpra: cast ending=snapped fish=FS0004 cast=11.50 hit=11.50 seconds=20 health=40 length=1 weight=1 size=l "
    "score=0\n";
constexpr const char* kRecording =
    "seed 1\nat 0\ngoto source.play\nat 3000\nautoplay 1\nat 33000\nautoplay 1\nat 50000\nautoplay 1\nat 90000\n"
    "quit\n";

TEST(Calibrate, TheGamesCastLinesAndTimesAddUp) {
  gb::GameRuns runs;
  gb::addLog(kLog, kRecording, runs);
  const gb::PlayFigures figures = gb::figuresOf(runs);
  EXPECT_EQ(figures.fights, 2);
  EXPECT_EQ(figures.landed, 1);
  EXPECT_DOUBLE_EQ(figures.meanFight(), 16);
  EXPECT_DOUBLE_EQ(figures.meanCast(), 10);
  // The second cast alone is timed: 17 s with no fight in it. The first one
  // waits for the throw button and the last one has no next line.
  EXPECT_EQ(runs.timedCasts, 1);
  const gb::GameFight& traced = runs.fights[0];
  EXPECT_EQ(traced.ending, game::play::Ending::Landed);
  EXPECT_EQ(traced.cast, 850);
  EXPECT_EQ(traced.hit, 825);
  EXPECT_EQ(traced.clockMs, 7950.0000000000555);
  EXPECT_EQ(traced.draws, (std::vector<int>{93, 6, 1, 2}));
  EXPECT_EQ(runs.fights[1].ending, game::play::Ending::Snapped);
  EXPECT_TRUE(runs.fights[1].draws.empty());
}

TEST(Calibrate, SaysWhichFigureDiffers) {
  gb::PlayFigures game{.fights = 100, .landed = 80, .fightSeconds = 1000};
  const struct {
    int landed;
    double seconds;
    const char* differs;
  } cases[] = {{82, 1080, ""}, {76, 1000, "land rate"}, {80, 1150, "mean fight"}, {90, 500, "land rate, mean fight"}};
  for (const auto& c : cases) {
    const gb::PlayFigures simulated{.fights = 100, .landed = c.landed, .fightSeconds = c.seconds};
    EXPECT_EQ(gb::disagreement(game, simulated), c.differs) << c.landed << " " << c.seconds;
  }
  EXPECT_EQ(gb::disagreement({}, game), "no fights in the game");
}

// Figures of different fights: a difference past the tolerance counts only
// when sampling cannot explain it.
TEST(Calibrate, SampledFiguresDifferOnlyBeyondTheirSamplingError) {
  auto figures = [](int fights, double landRate, int seconds) {
    gb::PlayFigures f;
    for (int i = 0; i < fights; ++i)
      f.add(i < landRate * fights ? game::play::Ending::Landed : game::play::Ending::Snapped, seconds + (i % 2 ? 2 : -2),
            1000);
    return f;
  };
  const struct {
    int fights;
    double gameRate, simulatedRate;
    const char* outside;
    bool beyond;
  } cases[] = {{100, 0.80, 0.82, "", false},
               {100, 0.80, 0.75, "land rate", false},  // 5 points, but at 100 fights a side that is noise
               {10000, 0.80, 0.75, "land rate", true}};
  for (const auto& c : cases) {
    const gb::SampledVerdict verdict =
        gb::sampledDisagreement(figures(c.fights, c.gameRate, 10), figures(c.fights, c.simulatedRate, 10));
    EXPECT_EQ(verdict.outside, c.outside) << c.fights;
    EXPECT_EQ(verdict.beyondSampling, c.beyond) << c.fights;
  }
  const gb::SampledVerdict slower = gb::sampledDisagreement(figures(1000, 0.8, 10), figures(1000, 0.8, 12));
  EXPECT_EQ(slower.outside, "mean fight");
  EXPECT_TRUE(slower.beyondSampling);
}

}  // namespace
