/*
 * Checks two development scenes: one shows a single fish that can be zoomed, turned and dragged,
 * the other lists the species with their figures. The single view takes its fish from a global id,
 * which has to be set before the scene is entered. Held buttons and animations are given time with
 * wait, while the radar and thumbnail sums are tested directly as static functions.
 */
#include "game/source/createfish.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/libs/dev.h"
#include "game/source/createfishall.h"
#include "tests/game/play/rows.h"
#include "tests/game/scene_fixture.h"

namespace game {
namespace {

using play::testing::row;

class CreateFishTest : public SceneTest {
 protected:
  source::CreateFish* enterWith(const std::string& id) {
    dev::createFishID = id;
    enter("source.createfish");
    // Null if the scene is missing or of another type, so callers assert it before use.
    return dynamic_cast<source::CreateFish*>(runtime->scenes().scene("source.createfish"));
  }
  void TearDown() override {
    // The id is a global and would otherwise choose the fish for a later test.
    dev::createFishID.clear();
    SceneTest::TearDown();
  }
};

TEST_F(CreateFishTest, EmptyOrUnknownIdShowsTheBackgroundAndTheIdOnly) {
  for (const std::string id : {"", "FS9999"}) {
    source::CreateFish* scene = enterWith(id);
    ASSERT_TRUE(scene) << id;
    EXPECT_EQ(scene->fish(), nullptr) << id;
    EXPECT_FALSE(byId("zoomin")) << id;
    EXPECT_TRUE(id.empty() || shows(id));
    scene->zoomStep(0.1f);  // nothing to zoom, nothing breaks
    scene->zoomReset();
    // Moves to another scene, so that the next id is shown by a fresh entry.
    enter("source.createfishall");
  }
}

TEST_F(CreateFishTest, ShowsTheFishAndItsNamesAndSwims) {
  source::CreateFish* scene = enterWith("FS0001");
  ASSERT_TRUE(scene && scene->fish());
  EXPECT_TRUE(shows("FS0001"));
  EXPECT_TRUE(shows("Yellowfin Goby"));
  EXPECT_FLOAT_EQ(scene->fish()->x, Screen.CENTER_X);
  for (const char* id : {"left", "zoomout", "zoomreset", "zoomin", "right"}) EXPECT_TRUE(byId(id)) << id;
  // That makes about 30 checks; the chance that none starts a wiggle is 0.8 to the power of 30,
  // roughly 0.1%.
  wait(3000);  // a wiggle starts in 1 of 5 checks, every 100 ms
  const auto& colours = static_cast<const engine::Group&>(*scene->fish()->child(1));
  EXPECT_NE(colours.child(1)->yScale, 1.0f);  // the head has taken a pose
}

TEST_F(CreateFishTest, ZoomHeldStepsAndNeverFallsBelowOneTenth) {
  source::CreateFish* scene = enterWith("FS0001");
  ASSERT_TRUE(scene && scene->fish());
  auto zoomin = byId("zoomin");
  press(*zoomin);
  // The scale grows from 1 to 1.5 in this time, as five steps of 0.1 would make it.
  wait(520);
  release(*zoomin);
  wait(200);
  EXPECT_NEAR(scene->fish()->xScale, 1.5f, 1e-4);

  auto zoomout = byId("zoomout");
  press(*zoomout);
  // Long enough to go far below zero at that pace; without the lower limit the fish would shrink
  // to nothing and then appear mirrored.
  wait(3000);
  release(*zoomout);
  wait(200);
  EXPECT_NEAR(scene->fish()->xScale, source::CreateFish::kMinScale, 1e-4);
  EXPECT_GT(scene->fish()->yScale, 0);
}

TEST_F(CreateFishTest, TurnsDragsAndResets) {
  source::CreateFish* scene = enterWith("FS0001");
  ASSERT_TRUE(scene && scene->fish());
  // Two turns right and one left leave a single turn of 45 degrees.
  tap("right");
  tap("right");
  tap("left");
  wait(200);
  EXPECT_NEAR(scene->fish()->rotation, 45, 1e-3);

  runtime->touch().press(2, 100, 300);
  wait(20);
  runtime->touch().move(2, 160, 340);
  wait(20);
  runtime->touch().release(2, 160, 340);
  wait(20);
  EXPECT_NEAR(scene->fish()->x, Screen.CENTER_X + 60, 1e-3);
  EXPECT_NEAR(scene->fish()->y, Screen.CENTER_Y + 40, 1e-3);

  // Gives the reset a changed scale to undo, besides the turn and the drag.
  scene->zoomStep(0.1f);
  wait(100);
  tap("zoomreset");
  // The rotation is checked straight after the tap, while the scale and position are given 400 ms
  // to return.
  EXPECT_FLOAT_EQ(scene->fish()->rotation, 0);
  wait(400);
  EXPECT_FLOAT_EQ(scene->fish()->xScale, 1);
  EXPECT_FLOAT_EQ(scene->fish()->x, Screen.CENTER_X);
}

TEST_F(CreateFishTest, TheListShowsEverySpeciesWithItsFigures) {
  enter("source.createfishall");
  EXPECT_EQ(current(), "source.createfishall");
  EXPECT_TRUE(shows("FS0001"));
  EXPECT_TRUE(shows("Yellowfin Goby"));
  EXPECT_TRUE(shows("全長:250mm(40%～)"));
  EXPECT_TRUE(shows("重さ:180g"));
  EXPECT_TRUE(shows("泳力"));
}

TEST(StatRadar, FullStatsMakeARegularPentagonOnTheSpokeEnds) {
  const data::Row full = row({{"hit_per", "100"}, {"vitality", "100"}, {"max_power", "100"}, {"swim_speed", "100"},
                              {"responce_speed", "100"}});
  const auto points = source::CreateFishAll::radarPoints(full, {100, 200});
  for (int n = 0; n < 5; ++n) {
    EXPECT_NEAR(std::hypot(points[n].x - 100, points[n].y - 200), 65, 1e-3) << n;
    // The modulo joins the last corner to the first, so the closing side is measured too.
    const auto& next = points[(n + 1) % 5];
    // A side of a regular pentagon with radius 65 is 2 * 65 * sin(36 degrees), about 76.4.
    EXPECT_NEAR(std::hypot(next.x - points[n].x, next.y - points[n].y), 2 * 65 * std::sin(M_PI / 5), 1e-3) << n;
  }
  EXPECT_NEAR(points[0].x, 165, 1e-3);
  EXPECT_GT(points[1].y, 200);  // the spokes turn downwards

  const auto half = source::CreateFishAll::radarPoints(row({{"hit_per", "50"}}), {0, 0});
  // A stat of 50 reaches half the spoke, 65 / 2.
  EXPECT_NEAR(half[0].x, 32.5f, 1e-3);
  EXPECT_NEAR(half[2].x, 0, 1e-3);  // absent stats sit at the centre
}

TEST(Thumbnails, AMissingOrFlatPictureIsNotScaled) {
  // 170 / 85 = 2. A height of 0 would mean dividing by zero, so the scale falls back to 1.
  EXPECT_FLOAT_EQ(source::CreateFishAll::scaleToHeight({200, 85}, 170), 2);
  EXPECT_FLOAT_EQ(source::CreateFishAll::scaleToHeight({0, 0}, 170), 1);
  EXPECT_FLOAT_EQ(source::CreateFishAll::scaleToHeight({200, 0}, 170), 1);
}

}  // namespace
}  // namespace game
