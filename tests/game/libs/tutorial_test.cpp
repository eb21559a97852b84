#include "game/libs/tutorial.h"

#include <gtest/gtest.h>

#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "game/libs/user.h"
#include "tests/game/libs/save_fixture.h"

namespace game::tutorial {
namespace {

class TutorialTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    db::load(device);
    user::loadUdb();
  }
};

TEST_F(TutorialTest, SkipSwitchMarksTheTutorialDoneAndClearsItsSteps) {
  db::addTutorial(5, "done");
  dev::skipTutorial = true;
  auto overlay = createTutorial();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->numChildren(), 0u);
  EXPECT_EQ(user::profile.is_tutorial_done, 1);
  EXPECT_FALSE(db::getTutorial().has_value());
}

TEST_F(TutorialTest, WithoutTheSwitchTheTutorialStaysAsItWas) {
  db::addTutorial(5, "done");
  auto overlay = createTutorial();
  ASSERT_NE(overlay, nullptr);
  user::loadUdb();
  EXPECT_EQ(user::profile.is_tutorial_done, 0);
  EXPECT_TRUE(db::getTutorial().has_value());
}

}  // namespace
}  // namespace game::tutorial
