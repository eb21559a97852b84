/*
 * Checks the settings screen, from the rules that turn a swipe or a slider position into a value
 * up to real touches on its panels. A switch knob that is swiped far enough glides to its other
 * side, and its new value is stored when the glide ends. The volume knob follows the finger and
 * stores its step after the release. Tests compare the stored row, the settings in memory, the
 * knob's place and, for sound, the calls the mixer recorded.
 */
#include "game/source/config.h"

#include <gtest/gtest.h>

#include "engine/display/image.h"
#include "game/libs/utils.h"
#include "tests/game/screen_fixture.h"

namespace game::source {
namespace {

// Half of the 720 wide screen; panel positions are counted from here.
constexpr float kCenterX = 360;  // on the screen

// A positive distance is a swipe to the left. 7% of 720 is 50.4, so 50 is too short and 51 turns
// the knob, provided it is not already on the side swiped towards.
TEST(SettingSwitchSwipe, TurnsOnlyPastSevenPercentAndTowardsTheOtherSide) {
  struct Case {
    float d;
    Side knob;
    std::optional<Side> to;
  };
  const Case cases[] = {
      {50, Side::Right, std::nullopt},  {51, Side::Right, Side::Left},  {-50, Side::Left, std::nullopt},
      {-51, Side::Left, Side::Right},   {51, Side::Left, std::nullopt}, {-200, Side::Right, std::nullopt},
      {0, Side::Right, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(switchSwipe(c.d, 720, c.knob), c.to) << c.d;
}

TEST(VolumeSlider, StepIsTheFirstPlaceTheKnobHasNotPassed) {
  // Places from the panel's centre.
  const std::pair<float, int> cases[] = {
      {-120, 0}, {-119, 1}, {-101, 1}, {-100, 2}, {241, 19}, {242, 20}, {260, 20},
  };
  for (const auto& [x, step] : cases) EXPECT_EQ(volumeStep(x), step) << x;
  EXPECT_FLOAT_EQ(volumeKnobX(0), -120);
  EXPECT_FLOAT_EQ(volumeKnobX(20), 260);
  EXPECT_FLOAT_EQ(clampVolumeKnob(-500), -120);
  EXPECT_FLOAT_EQ(clampVolumeKnob(500), 260);
}

//   view
//   ├── area background, title
//   ├── panels: control (switch_110), music (volume_knob), vibration
//   │   (switch_20), language (switch_50), units (switch_80)
//   ├── btn_back
//   └── header
class ConfigScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    fake->gyroscope = true;
    db::setSettingMusicVolume(5);
    db::setSettingVibration(1);
    db::setSettingLang("jpn");
    db::setSettingUnitname("cm_kg");
    db::setSettingGyro(1);
    // Copies the values stored above into memory. With these values all four switches start on the
    // right.
    config::loadConfig();
    runtime->scenes().define("source.config", [] { return std::make_unique<Config>(); });
  }

  void enter() {
    open("source.config");
    wait(800);  // the panels have slid in
  }
  engine::Point centreOf(const std::string& id) {
    auto node = byId(id);
    // ASSERT cannot be used in a function that returns a value, so a missing node is reported here
    // and an empty point returned rather than dereferencing null.
    EXPECT_TRUE(node) << id;
    if (!node) return {};
    engine::Bounds box = node->contentBounds();
    return {(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
  }
  // A horizontal swipe of dx (negative to the left) that starts on the knob.
  void swipeKnob(const std::string& id, float dx) {
    engine::Point at = centreOf(id);
    swipe(at.x, at.y, at.x + dx, at.y);
  }
  // From the centre of its panel.
  float knobX(const std::string& id) { return byId(id)->x; }
  // Reads the database anew on each call, so it shows what has really been saved and not the copy
  // in memory.
  db::Setting stored() { return db::getSetting().value_or(db::Setting{}); }
};

TEST_F(ConfigScreenTest, EachSwitchWritesItsColumnWhenItsGlideEnds) {
  struct Case {
    const char* knob;
    bool (*turnedLeft)(const db::Setting&);
    bool (*turnedRight)(const db::Setting&);
  };
  // Each switch is described by two predicates, so one loop can check columns of different types.
  const Case cases[] = {
      {"switch_110", [](const db::Setting& s) { return s.usegyro == 0; },
       [](const db::Setting& s) { return s.usegyro == 1; }},
      {"switch_20", [](const db::Setting& s) { return s.vibration == 0; },
       [](const db::Setting& s) { return s.vibration == 1; }},
      {"switch_50", [](const db::Setting& s) { return s.lang == "eng"; },
       [](const db::Setting& s) { return s.lang == "jpn"; }},
      {"switch_80", [](const db::Setting& s) { return s.unitname == "in_lb"; },
       [](const db::Setting& s) { return s.unitname == "cm_kg"; }},
  };
  enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.knob);
    EXPECT_FLOAT_EQ(knobX(c.knob), 35);
    swipeKnob(c.knob, -60);
    EXPECT_TRUE(c.turnedRight(stored()));  // not yet: the knob glides
    wait(150);
    EXPECT_FLOAT_EQ(knobX(c.knob), -35);
    EXPECT_TRUE(c.turnedLeft(stored()));
    // The same predicate on the copy in memory, which has to change together with the saved row.
    EXPECT_TRUE(c.turnedLeft(config::setting));
    swipeKnob(c.knob, 60);
    wait(150);
    EXPECT_TRUE(c.turnedRight(stored()));
  }
}

TEST_F(ConfigScreenTest, ASwipeOf50DoesNotTurnASwitchAnd51Does) {
  enter();
  swipeKnob("switch_20", -50);
  wait(150);
  EXPECT_EQ(stored().vibration, 1);
  swipeKnob("switch_20", -51);
  wait(150);
  EXPECT_EQ(stored().vibration, 0);
}

TEST_F(ConfigScreenTest, TheVibrationSwitchsLitTrackFollowsItsKnob) {
  enter();
  const auto knob = byId("switch_20");
  const engine::Group& panel = *knob->parent();
  // The lit track is looked up by its picture's file name among the children of the knob's panel.
  auto lit = std::find_if(panel.children().begin(), panel.children().end(), [](const auto& child) {
    auto image = std::dynamic_pointer_cast<engine::Image>(child);
    return image && image->path().filename() == "cf_bg_switch_on.png";
  });
  ASSERT_NE(lit, panel.children().end());
  EXPECT_FLOAT_EQ((*lit)->alpha, 1);
  swipeKnob("switch_20", -60);
  wait(150);
  EXPECT_FLOAT_EQ((*lit)->alpha, 0);
}

TEST_F(ConfigScreenTest, SwipesDuringAGlideAreIgnoredSoTheValueMatchesTheKnob) {
  enter();
  swipeKnob("switch_20", -60);
  swipeKnob("switch_20", -60);  // still gliding: a second turn would store "on" again
  wait(150);
  EXPECT_FLOAT_EQ(knobX("switch_20"), -35);
  EXPECT_EQ(stored().vibration, 0);

  // The other way round: the swipe back to the left falls within the glide to the right and is
  // dropped, so the knob and the value both end at "on".
  swipeKnob("switch_20", 60);
  swipeKnob("switch_20", -60);
  wait(150);
  EXPECT_FLOAT_EQ(knobX("switch_20"), 35);
  EXPECT_EQ(stored().vibration, 1);
}

TEST_F(ConfigScreenTest, ATapOnAKnobNeverTurnsItWhateverTheLastSwipeWas) {
  enter();
  swipeKnob("switch_50", -60);
  wait(150);
  engine::Point at = centreOf("switch_50");
  tap(at.x, at.y);
  // This knob is still on the right, so a leftward swipe of 60 left over from the other switch
  // would turn it to "in_lb".
  at = centreOf("switch_80");
  tap(at.x, at.y);
  wait(150);
  EXPECT_EQ(stored().lang, "eng");
  EXPECT_EQ(stored().unitname, "cm_kg");
}

TEST_F(ConfigScreenTest, TheVolumeSliderStoresTheStepItIsLetGoAt) {
  struct Case {
    float x;
    int step;
  };
  // The ends, the first step, and a place between steps 2 and 3.
  const Case cases[] = {{0, 0}, {kCenterX - 110, 1}, {700, 20}, {kCenterX - 72, 3}};
  enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    engine::Point at = centreOf("volume_knob");
    swipe(at.x, at.y, c.x, at.y);
    wait(150);
    EXPECT_EQ(stored().music_vol, c.step);
    // Each step is worth 5%, so step 3 gives 0.15.
    EXPECT_DOUBLE_EQ(config::setting.music_vol_c, c.step * 5 / 100.0);
    // After the release the knob rests on its step's exact place, not where the finger left it.
    EXPECT_FLOAT_EQ(knobX("volume_knob"), volumeKnobX(c.step));
    // The number is drawn only above zero.
    EXPECT_EQ(shows(view(), std::to_string(c.step)), c.step > 0);
  }
  engine::Point at = centreOf("volume_knob");
  tap(at.x, at.y);  // no move: nothing chosen
  // Still the step chosen in the last case.
  EXPECT_EQ(stored().music_vol, 3);
}

TEST_F(ConfigScreenTest, AtVolumeZeroTheHomeMusicRunsSilentlyUntilTheSliderRisesAndStopsOnLeaving) {
  db::setSettingMusicVolume(0);
  // Needed again, because SetUp loaded the settings with a volume of 5.
  config::loadConfig();
  enter();
  const int channel = MusicChannel["home"].channel;
  // The music has a channel although the volume is 0, which lets the slider make it audible
  // without starting it.
  ASSERT_NE(channel, 0);
  EXPECT_FLOAT_EQ(mixer->volume(channel), 0);

  engine::Point at = centreOf("volume_knob");
  runtime->touch().press(1, at.x, at.y);
  // Step 4 lies at -120 + 4 * 19 = -44, and 4 * 5% is the 0.2 expected below.
  runtime->touch().move(1, kCenterX - 120 + 19 * 4, at.y);
  EXPECT_FLOAT_EQ(mixer->volume(channel), 0.2f);  // heard while the finger moves
  runtime->touch().move(1, 0, at.y);
  EXPECT_FLOAT_EQ(mixer->volume(channel), 0);
  runtime->touch().release(1, 0, at.y);
  wait(150);
  EXPECT_EQ(stored().music_vol, 0);

  at = centreOf("btn_back");
  tap(at.x, at.y);
  wait(400);
  EXPECT_EQ(runtime->scenes().current(), "source.home");
  // Leaving with the volume at zero fades out the silent music rather than letting it run on.
  EXPECT_NE(std::find(mixer->calls.begin(), mixer->calls.end(), "fadeOut " + std::to_string(channel) + " 50"),
            mixer->calls.end());
}

TEST_F(ConfigScreenTest, TheSliderLeavesAHomeMusicThatIsNotPlayingAlone) {
  enter();
  // Channel 0 means that no home music is playing.
  ASSERT_EQ(MusicChannel["home"].channel, 0);
  // Forgets the calls made while the screen opened, so that only the slider's own are examined.
  mixer->calls.clear();
  engine::Point at = centreOf("volume_knob");
  swipe(at.x, at.y, 700, at.y);
  wait(150);
  EXPECT_EQ(stored().music_vol, 20);
  EXPECT_TRUE(std::none_of(mixer->calls.begin(), mixer->calls.end(),
                           [](const std::string& call) { return call.starts_with("volume "); }));
}

TEST_F(ConfigScreenTest, WithoutAGyroscopeTheControlSwitchIsLockedWithItsNotice) {
  // Set before entering, together with a stored value of "off", to replace what SetUp prepared.
  fake->gyroscope = false;
  db::setSettingGyro(0);
  config::loadConfig();
  enter();
  EXPECT_FALSE(byId("switch_110"));
  EXPECT_TRUE(shows(view(), utils::getLang("config", 140)));
  // Runs to the right from where the knob would sit when off. At 95 units it is long enough to
  // turn an unlocked switch on.
  swipe(kCenterX - 35, 316, kCenterX + 60, 316);
  wait(150);
  EXPECT_EQ(stored().usegyro, 0);
}

TEST_F(ConfigScreenTest, NewLanguageAndUnitsShowInTheScenesBuiltAfter) {
  enter();
  // Fetched before the switch, since getLang answers in English afterwards.
  const std::string caption = utils::getLang("config", 50);
  swipeKnob("switch_50", -60);
  swipeKnob("switch_80", -60);
  wait(150);
  EXPECT_TRUE(shows(view(), caption));  // this screen keeps its texts
  EXPECT_EQ(utils::getLang("config", 50), "Language");
  // 254 mm at 25.4 mm to the inch.
  EXPECT_EQ(utils::calcLength(254), "10 in");
}

}  // namespace
}  // namespace game::source
