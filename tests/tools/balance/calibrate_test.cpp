#include "tools/balance/calibrate.h"

#include <gtest/gtest.h>

namespace {

namespace gb = game::balance;

// Three casts: a landing, an empty wind-in (no fish, not counted) and a snap;
// the recording has the autoplay lines' times and the end.
constexpr const char* kLog =
    "scene source.play {}\n"
    "kelpra: cast ending=landed fish=FS0004 cast=8.50 hit=8.50 seconds=12 health=90 length=1 weight=1 size=m score=5\n"
    "kelpra: cast ending=empty fish= cast=10.00 hit=0.00 seconds=0 health=0 length= weight= size= score=0\n"
    "kelpra: cast ending=snapped fish=FS0004 cast=11.50 hit=11.50 seconds=20 health=40 length=1 weight=1 size=l "
    "score=0\n";
constexpr const char* kRecording =
    "seed 1\nat 0\ngoto source.play\nat 3000\nautoplay 1\nat 33000\nautoplay 1\nat 50000\nautoplay 1\nat 90000\n"
    "quit\n";

TEST(Calibrate, TheGamesCastLinesAndTimesAddUp) {
  gb::GameRuns runs;
  gb::addLog(kLog, kRecording, runs);
  const gb::PlayFigures figures = gb::figuresOf(runs.fights);
  EXPECT_EQ(figures.fights, 2);
  EXPECT_EQ(figures.landed, 1);
  EXPECT_DOUBLE_EQ(figures.meanFight(), 16);
  EXPECT_DOUBLE_EQ(figures.meanCast(), 10);
  // The second cast alone is timed: 17 s with no fight in it. The first one
  // waits for the throw button and the last one has no next line.
  EXPECT_EQ(runs.timedCasts, 1);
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

}  // namespace
