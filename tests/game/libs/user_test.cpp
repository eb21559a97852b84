/*
 * Checks that a forced area replaces the saved one in the loaded profile but not in the database:
 * loadUdb() shows AR0007 until dev::reset(), after which the stored AR0002 appears.
 */
#include "game/libs/user.h"

#include <gtest/gtest.h>

#include "tests/game/libs/save_fixture.h"

namespace game::user {
namespace {

using UserTest = SaveTest;

TEST_F(UserTest, ForcedAreaShowsAfterEveryReloadWhileTheSaveKeepsItsOwn) {
  db::load(device);
  dev::applyOverrides({{"forceAreaID", "AR0007"}});
  loadUdb();
  EXPECT_EQ(profile.area_id, "AR0007");
  db::setArea("AR0002");
  storeGold(500);
  loadUdb();
  EXPECT_EQ(profile.area_id, "AR0007");
  EXPECT_EQ(profile.gold, 500);
  EXPECT_EQ(db::getUdb()->area_id, "AR0002");

  dev::reset();
  loadUdb();
  EXPECT_EQ(profile.area_id, "AR0002");
}

}  // namespace
}  // namespace game::user
