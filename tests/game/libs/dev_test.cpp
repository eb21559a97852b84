/*
 * Checks the development switches: variables of the namespace that applyOverrides sets from pairs
 * of name and text, and that reset puts back. A test passes pairs, looks at the returned list of
 * problem texts and then reads the variables themselves. As the variables outlive a test, the
 * fixture resets them in TearDown, so the next test finds release values again.
 */
#include "game/libs/dev.h"

#include <gtest/gtest.h>

namespace game::dev {
namespace {

class DevSwitchTest : public ::testing::Test {
 protected:
  void TearDown() override { reset(); }
};

TEST_F(DevSwitchTest, ReleaseValuesUntilOverridden) {
  EXPECT_FALSE(isCreateFish);
  EXPECT_TRUE(goSceneName.empty());
  EXPECT_TRUE(forceFishID.empty());
  EXPECT_EQ(testHitFishNum, 130);
  EXPECT_TRUE(forceUseAudio);
}

TEST_F(DevSwitchTest, OverridesTextsBooleansAndNumbersInOrder) {
  // Pairs apply in list order, so a repeated name is allowed and the later AR0003 replaces AR0002.
  std::vector<std::string> problems = applyOverrides({{"goSceneName", "home"},
                                                      {"isCreateFish", "true"},
                                                      {"forceUseAudio", "0"},
                                                      {"testHitFishNum", "12"},
                                                      {"forceAreaID", "AR0002"},
                                                      {"forceAreaID", "AR0003"}});
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(goSceneName, "home");
  EXPECT_TRUE(isCreateFish);
  EXPECT_FALSE(forceUseAudio);
  EXPECT_EQ(testHitFishNum, 12);
  EXPECT_EQ(forceAreaID, "AR0003");
}

TEST_F(DevSwitchTest, ForceFishIdTakesFishListsPerArea) {
  // A semicolon parts the areas, a colon parts an area from its fish and commas part the fish.
  EXPECT_TRUE(applyOverrides({{"forceFishID", "AR0001:FS0001,FS0002;AR0002:FS0005"}}).empty());
  EXPECT_EQ(forceFishID, (std::map<std::string, std::vector<std::string>>{{"AR0001", {"FS0001", "FS0002"}},
                                                                          {"AR0002", {"FS0005"}}}));
  // Empty text is valid for this switch and empties the map, while the number switch refuses it.
  EXPECT_TRUE(applyOverrides({{"forceFishID", ""}}).empty());
  EXPECT_TRUE(forceFishID.empty());
}

TEST_F(DevSwitchTest, UnknownSwitchesAndBadValuesChangeNothing) {
  const std::pair<const char*, const char*> bad[] = {
      {"noSuchSwitch", "1"},      {"isCreateFish", "maybe"},
      {"testHitFishNum", "12x"},  {"testHitFishNum", ""},
      {"forceFishID", "AR0001"},  {"forceFishID", "AR0001:"},
      {"forceFishID", ":FS0001"}, {"forceFishID", "AR0001:FS0001,,FS0002"},
  };
  for (const auto& [name, value] : bad) {
    // One pair per call, so a refused pair must give exactly one problem, and its text must
    // contain the switch's name.
    std::vector<std::string> problems = applyOverrides({{name, value}});
    ASSERT_EQ(problems.size(), 1u) << name << "=" << value;
    EXPECT_NE(problems[0].find(name), std::string::npos);
  }
  // Nothing may be left half applied: "12x" must not store 12, nor the list with a gap its first
  // fish.
  EXPECT_FALSE(isCreateFish);
  EXPECT_EQ(testHitFishNum, 130);
  EXPECT_TRUE(forceFishID.empty());
}

}  // namespace
}  // namespace game::dev
