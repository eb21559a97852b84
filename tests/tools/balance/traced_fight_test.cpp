/*
 * Checks that the simulator and the game agree fight by fight, not just on average. For each case
 * the save is cut down to one tackle and the dev switches are set before the scene is entered;
 * autoplayLog() then runs the scene and returns what it wrote to stderr. addLog() turns that text
 * into fights with their random draws, replay() plays each one again from those draws, and
 * sameFight() compares the two.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/render/renderer.h"
#include "engine/runtime/script.h"
#include "game/libs/dev.h"
#include "game/source/play/autoplay.h"
#include "tests/game/play/play_fixture.h"
#include "tools/balance/calibrate.h"

// The game's own fishing scene, autoplay casting through the script command
// with the fight trace on, as the calibration runs it; every fight it traces
// is played again in the simulator.
namespace game::source::play {
namespace {

namespace gb = game::balance;

class TracedFightTest : public PlayTest {
 protected:
  // The tackle alone in the save, every item equipped.
  void holdOnly(const gb::Tackle& tackle) {
    // What the first run equipped has to go, or the game would fish with tackle the simulator
    // isn't told about.
    db::change("DELETE FROM myitem");
    for (const data::Row* item : tackle.items)
      db::change("INSERT INTO myitem VALUES (?, ?, 99, 1, '2027-01-01 00:00:00', '2027-01-01 00:00:00')",
                 {item->text("id"), item->text("category_id")});
  }

  // The game's log of `casts` casts of autoplay.
  std::string autoplayLog(int casts) {
    std::string script;
    // One script line makes one cast, so four casts are expected to give the four fights asserted
    // below.
    for (int i = 0; i < casts; ++i) script += "autoplay 1\n";
    std::istringstream lines(script);
    auto renderer = engine::Renderer::software(720, 1280);
    runtime->setAutoplay(startAutoplay);
    engine::ScriptRunner runner(*runtime, *renderer, engine::parseScript(lines));
    ::testing::internal::CaptureStderr();
    // The bound is 108000 frames, thirty minutes of play at 60 frames a second, so a script that
    // never finishes fails the fight count instead of hanging.
    for (int frame = 0; frame < 60 * 60 * 30 && !runner.finished(); ++frame) {
      if (!runner.runDue()) break;
      runtime->advance(engine::Runtime::kFrameMs);
    }
    // Both ways out of the loop come here. googletest allows one stderr capture at a time, so a
    // return above this line would make the next case's capture abort.
    return ::testing::internal::GetCapturedStderr();
  }
};

gb::Tackle withReel(gb::Tackle tackle, const char* reel_id) {
  // `item` is a reference to the pointer in the list, so assigning it swaps the reel in place. The
  // tackle came by value, and the caller's list stays as it was.
  for (const data::Row*& item : tackle.items)
    if (item->text("category_id") == "IC0004") item = data::getItem(reel_id);
  return tackle;
}

TEST_F(TracedFightTest, EveryFightTheGameTracesPlaysTheSameInTheSimulator) {
  struct Case {
    const char* fish;
    const char* reel;  // IT4001 turns by hand, IT4005 is electric
    bool holdReel;
  };
  const Case cases[] = {{"FS0002", "IT4001", false}, {"FS0011", "IT4005", false}, {"FS0011", "IT4005", true}};
  for (const Case& c : cases) {
    const data::Row* species = data::getFish(c.fish);
    ASSERT_NE(species, nullptr) << c.fish;
    const gb::Tackle tackle = withReel(gb::suitedTackle(species->text("size")), c.reel);
    holdOnly(tackle);
    dev::traceFight = true;
    dev::autoplayHoldsReel = c.holdReel;
    dev::forceFishID = {{"AR0001", {c.fish}}};
    enter();
    gb::GameRuns runs;
    gb::addLog(autoplayLog(4), "", runs);
    // Without this count, a log with no fights in it would pass, as the loop below would compare
    // nothing.
    ASSERT_EQ(runs.fights.size(), 4u) << c.fish;
    gb::FightSetup setup = gb::setupFor(tackle);
    setup.holdReel = c.holdReel;
    for (const gb::GameFight& fight : runs.fights) {
      ASSERT_FALSE(fight.draws.empty());
      const gb::FightOutcome again = gb::replay(fight, setup);
      EXPECT_TRUE(gb::sameFight(fight, again))
          << c.fish << " on " << c.reel << (c.holdReel ? " held" : "") << ": " << game::play::endingName(fight.ending)
          << " after " << fight.seconds << " s and " << fight.draws.size() << " draws in the game, "
          << game::play::endingName(again.ending) << " after " << again.fightSeconds << " s and " << again.draws
          << " in the simulator";
    }
  }
}

}  // namespace
}  // namespace game::source::play
