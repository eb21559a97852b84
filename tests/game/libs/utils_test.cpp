/*
 * Checks the helpers that scenes share: unit and language formatting, the tutorial gate, shadowed
 * labels, button and window looks, cancelling of timers and tweens, the exit dialog and device
 * queries. The formatting tests need only config::setting and data::Langs, while the display tests
 * run a headless runtime whose clock moves on through wait. Much of the state is global
 * (config::setting, TimerArr, TranArr, exitGroup), so tests put back what they change.
 */
#include "game/libs/utils.h"

#include <gtest/gtest.h>

#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/globals.h"
#include "tests/game/libs/runtime_fixture.h"

namespace game::utils {
namespace {

class UnitsTest : public ::testing::Test {
 protected:
  // The unit setting is global and would otherwise carry over into the next test.
  void TearDown() override { config::setting = {}; }
};

// Lengths come in millimetres and weights in grams. The larger unit starts only above its limit:
// 1000 mm is still "100 cm" and 1001 mm is "1 m". Trailing zeros are dropped, so 520 mm gives "52
// cm". Only the imperial results group thousands: 400000 mm / 304.8 gives "1,312.34 ft", but
// 1234567 g gives "1234.57 kg".
TEST_F(UnitsTest, LengthsAndWeightsInBothUnits) {
  struct Case {
    std::string (*convert)(double);
    const char* unitname;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {calcLength, "cm_kg", 1000, "100 cm"},        {calcLength, "cm_kg", 1001, "1 m"},
      {calcLength, "cm_kg", 1234, "1.23 m"},        {calcLength, "cm_kg", 523, "52.3 cm"},
      {calcLength, "cm_kg", 520, "52 cm"},          {calcLength, "in_lb", 300, "11.81 in"},
      {calcLength, "in_lb", 305, "1 ft"},           {calcLength, "in_lb", 1234, "4.05 ft"},
      {calcLength, "in_lb", 400000, "1,312.34 ft"}, {calcWeight, "cm_kg", 1000, "1000 g"},
      {calcWeight, "cm_kg", 1500, "1.5 kg"},        {calcWeight, "cm_kg", 1234567, "1234.57 kg"},
      {calcWeight, "in_lb", 400, "14.11 oz"},       {calcWeight, "in_lb", 454, "1 lb"},
      {calcWeight, "in_lb", 1234567, "2,721.6 lb"},
  };
  for (const Case& c : cases) {
    config::setting.unitname = c.unitname;
    EXPECT_EQ(c.convert(c.value), c.expected) << c.unitname << " " << c.value;
  }
}

// Unlike lengths, these keep their zeros. Ten metres are 10 * 1.0936 = 10.94 yards, and 20 degrees
// Celsius are 20 * 1.8 + 32 = 68.0 Fahrenheit.
TEST_F(UnitsTest, DistancesAndTemperaturesKeepFixedDecimals) {
  config::setting.unitname = "cm_kg";
  EXPECT_EQ(calcDistance(10), "10.00");
  EXPECT_EQ(calcTempereture(20), "20.0");
  config::setting.unitname = "in_lb";
  EXPECT_EQ(calcDistance(10), "10.94");
  EXPECT_EQ(calcTempereture(20), "68.0");
}

// Any language other than "jpn" shown here, the empty one included, takes the English text. An
// unknown number or section gives an empty string.
TEST(GetLangTest, JapaneseOnlyForJpnAndNothingWhenMissing) {
  data::Langs = {{"home", {{1, {"ようこそ", "Welcome"}}}}};
  config::setting.lang = "jpn";
  EXPECT_EQ(getLang("home", 1), "ようこそ");
  config::setting.lang = "eng";
  EXPECT_EQ(getLang("home", 1), "Welcome");
  config::setting.lang = "";
  EXPECT_EQ(getLang("home", 1), "Welcome");
  EXPECT_EQ(getLang("home", 2), "");
  EXPECT_EQ(getLang("play", 1), "");
  data::Langs.clear();
  config::setting = {};
}

TEST(CheckTutorialProcessTest, OnlyTheCurrentStepWithItsWindowClosed) {
  setTutorialID(3);
  setTutorialOpen(true);
  EXPECT_FALSE(checkTutorialProcess(3));
  setTutorialOpen(false);
  EXPECT_TRUE(checkTutorialProcess(3));
  EXPECT_FALSE(checkTutorialProcess(4));
  setTutorialID(0);
}

}  // namespace
}  // namespace game::utils

namespace game::utils {
namespace {

// The display helpers, on a headless runtime over the fakes.
class DisplayHelperTest : public RuntimeTest {
 protected:
  // The group hangs on the runtime's scene layer, so the base has to build the runtime first. With
  // "jpn" set a label keeps the font it is given; in English it would get FontNum.
  void SetUp() override {
    RuntimeTest::SetUp();
    group = engine::newGroup(&runtime->sceneLayer());
    config::setting.lang = "jpn";
  }
  void TearDown() override {
    config::setting = {};
    RuntimeTest::TearDown();
  }

  // Valid only while the group holds nothing but the texts of one label: children 0 to 4 are the
  // shadows and 5 is the main text.
  engine::Text& textAt(std::size_t i) const { return static_cast<engine::Text&>(*group->child(i)); }

  std::shared_ptr<engine::Group> group;
};

TEST_F(DisplayHelperTest, ShadowedLabelStacksFiveShadowsUnderTheMainText) {
  ShadowLabel label;
  trimFont(*group, label, "Welcome", 100, 200, "IPAGothic", 30, 2, "center");
  ASSERT_EQ(group->numChildren(), 6u);
  // With an offset of 2 around (100, 200), four shadows sit on the diagonals at 2 and the fifth at
  // twice that, (104, 204). The main text is inserted last and so lies on top.
  const engine::Point expected[] = {{102, 202}, {102, 198}, {98, 202}, {98, 198}, {104, 204}, {100, 200}};
  for (std::size_t i = 0; i < 6; ++i) {
    engine::Text& text = textAt(i);
    EXPECT_EQ(text.x, expected[i].x) << i;
    EXPECT_EQ(text.y, expected[i].y) << i;
    EXPECT_EQ(text.text(), "Welcome");
    EXPECT_EQ(text.font(), "IPAGothic");
    EXPECT_EQ(text.fill, i < 5 ? engine::Color::rgb(0, 0, 0, 128) : engine::Color{}) << i;
  }
  // The label only holds weak references; the group owns the texts.
  EXPECT_EQ(label.main.lock().get(), group->child(5).get());

  config::setting.lang = "eng";
  ShadowLabel english;
  trimFont(*group, english, "Gold", 0, 0, "IPAGothic", 30, 2);
  EXPECT_EQ(english.main.lock()->font(), FontNum);
  EXPECT_EQ(english.shadows[4].lock()->font(), FontNum);
}

// Text, anchor, scale, position and visibility reach six texts. The colour goes to the main text
// alone, so the shadows stay half-transparent black, and alpha takes one value for the main text
// and another for the shadows.
TEST_F(DisplayHelperTest, LabelOperationsReachAllSixOrTheMainAlone) {
  ShadowLabel label;
  trimFont(*group, label, "1,000", 50, 60, "", 30, 2);
  changeFont(label, "2,000");
  anchorFont(label, 0, 1);
  scaleFont(label, 2, 3);
  colorFont(label, 1, 0.75f, 0);
  alphaFont(label, 0.5f, 0.25f);
  pointFont(label, 300, 400);
  for (std::size_t i = 0; i < 6; ++i) {
    engine::Text& text = textAt(i);
    EXPECT_EQ(text.text(), "2,000");
    EXPECT_EQ(text.anchorX, 0);
    EXPECT_EQ(text.anchorY, 1);
    EXPECT_EQ(text.yScale, 3);
    EXPECT_EQ(text.alpha, i < 5 ? 0.25f : 0.5f);
  }
  EXPECT_EQ(textAt(5).fill, (engine::Color{1, 0.75f, 0, 1}));
  EXPECT_EQ(textAt(0).fill, engine::Color::rgb(0, 0, 0, 128));
  // The shadows keep their offsets when the label moves to (300, 400): the first lands at x 302
  // and the fifth at y 404.
  EXPECT_EQ(textAt(0).x, 302);
  EXPECT_EQ(textAt(4).y, 404);
  EXPECT_EQ(xFont(label), 300);
  EXPECT_EQ(yFont(label), 400);

  visibleFont(label, false);
  EXPECT_FALSE(textAt(0).isVisible);
  EXPECT_FALSE(textAt(5).isVisible);

  removeFont(label);
  EXPECT_EQ(group->numChildren(), 0u);
  // Removing the texts from the group drops their last owner, so the weak references expire and
  // later calls find nothing to change.
  EXPECT_FALSE(label.main.lock());
  changeFont(label, "gone");  // a removed label takes any operation
  EXPECT_EQ(widthFont(label), 0);
}

TEST_F(DisplayHelperTest, FitFontNarrowsOnlyAWideLabel) {
  ShadowLabel label;
  trimFont(*group, label, "A long name", 0, 0, "", 30, 2);
  // Widths are set by hand so that the result does not depend on how a font is measured. 300 into
  // 200 gives a scale of 2/3, and widthFont reports the scaled width.
  for (std::size_t i = 0; i < 6; ++i) textAt(i).width = 300;
  fitFont(label, 200);
  EXPECT_FLOAT_EQ(textAt(0).xScale, 2.0f / 3);
  EXPECT_FLOAT_EQ(textAt(5).xScale, 2.0f / 3);
  EXPECT_FLOAT_EQ(widthFont(label), 200);

  for (std::size_t i = 0; i < 6; ++i) {
    textAt(i).width = 150;
    // Undoes the first fit, so a scale of 1 afterwards shows that a label of 150 was left alone.
    textAt(i).xScale = 1;
  }
  fitFont(label, 200);
  EXPECT_EQ(textAt(0).xScale, 1);
}

TEST_F(DisplayHelperTest, ButtonPressedLookAndRelease) {
  auto button = engine::newRect({.width = 100, .height = 40, .parent = group.get()});
  buttonActive(button, true);
  EXPECT_EQ(button->fill, engine::Color::rgb(255, 164, 0));
  engine::TweenHandle pressing = TranArr["btn_anm"];
  wait(200);
  EXPECT_FLOAT_EQ(button->xScale, 1.05f);
  EXPECT_FLOAT_EQ(button->yScale, 1.05f);

  buttonActive(button, false, engine::Color::rgb(255, 96, 96));
  // The release has to put its own tween under the same key, or the press animation would go on
  // pulling the button to 1.05.
  EXPECT_NE(TranArr["btn_anm"], pressing);
  EXPECT_EQ(button->fill, engine::Color::rgb(255, 96, 96));
  wait(550);
  EXPECT_FLOAT_EQ(button->xScale, 1);

  buttonActiveBlue(button, true);
  EXPECT_EQ(button->fill, engine::Color::rgb(64, 164, 255));
  buttonActiveBlue(button, false);
  EXPECT_EQ(button->fill, engine::Color{});
}

TEST_F(DisplayHelperTest, WindowFrameIsCentredOnlyOnPositiveAxes) {
  auto frame = createWindow(600, 400, 360, 0);
  EXPECT_EQ(frame->width, 600);
  EXPECT_EQ(frame->height, 400);
  EXPECT_EQ(frame->cornerRadius, 30);
  EXPECT_EQ(frame->fill, (engine::Color{0, 0, 0, 0.7f}));
  EXPECT_EQ(frame->strokeColor, (engine::Color{1, 1, 1, 0.7f}));
  EXPECT_EQ(frame->strokeWidth, 2);
  EXPECT_EQ(frame->x, 360);
  EXPECT_EQ(frame->y, 0);
  // The frame comes back without a parent, and the caller has to insert it into a group.
  EXPECT_EQ(frame->parent(), nullptr);
}

TEST_F(DisplayHelperTest, CancelArraysStopEveryRegisteredTimerAndTween) {
  int fired = 0;
  TimerArr["bite"] = runtime->timers().start(
      100, [&](const engine::TimerEvent&) { ++fired; }, 0);
  TimerArr["line"] = runtime->timers().start(50, [&](const engine::TimerEvent&) { ++fired; });
  auto box = engine::newRect({.width = 10, .height = 10, .parent = group.get()});
  bool completed = false;
  TranArr["fade"] =
      runtime->tweens().to(box, {.time = 100, .alpha = 0.0f, .onComplete = [&] { completed = true; }});
  // An empty handle can stand in the array, and cancelling has to cope with it.
  TranArr["done"] = {};

  transitionCancelArray();
  timerCancelArray();
  // Longer than the delays of 50 and 100 ms and the fade of 100 ms, so a timer or tween that
  // survived would show here.
  wait(300);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(completed);
  EXPECT_EQ(box->alpha, 1);
  EXPECT_TRUE(TimerArr.empty());
  EXPECT_TRUE(TranArr.empty());
  // Cancelling an empty or unknown handle reports false and does nothing else.
  EXPECT_FALSE(timerCancel({}));
  EXPECT_FALSE(transitionCancel(engine::TweenHandle(12345)));
}

TEST_F(DisplayHelperTest, ExitDialogFadesInOnceAndOutToHidden) {
  auto dialog = engine::newGroup(&runtime->overlay());
  dialog->alpha = 0;
  dialog->isVisible = false;
  // exitGroup does not own the dialog; the local pointer keeps it alive during the test.
  exitGroup = dialog;

  showGameExit();
  EXPECT_TRUE(dialog->isVisible);
  wait(60);
  EXPECT_EQ(dialog->alpha, 1);
  // The number of running tweens shows whether the second call starts another fade.
  std::size_t running = runtime->tweens().size();
  showGameExit();  // fully shown: nothing more
  EXPECT_EQ(runtime->tweens().size(), running);

  closeGameExit();
  wait(60);
  EXPECT_EQ(dialog->alpha, 0);
  EXPECT_FALSE(dialog->isVisible);

  exitGroup.reset();
  showGameExit();  // no dialog built yet
  closeGameExit();
}

// Reopened during its close, or left by a scene in the middle of a fade, the
// dialog still ends fully shown, and the back key can close and open it again.
TEST_F(DisplayHelperTest, ExitDialogFadeIsNeitherUndoneByTheOtherNorStrandedByASceneChange) {
  auto dialog = engine::newGroup(&runtime->overlay());
  dialog->alpha = 0;
  dialog->isVisible = false;
  exitGroup = dialog;
  auto expectShown = [&] {
    EXPECT_TRUE(dialog->isVisible);
    EXPECT_EQ(dialog->alpha, 1);
  };

  showGameExit();
  wait(60);
  closeGameExit();
  wait(20);
  // The opening has to stop the closing fade, because that fade ends by hiding the dialog and
  // would undo the reopening.
  showGameExit();  // while the close still fades
  wait(100);
  expectShown();

  closeGameExit();
  wait(100);
  showGameExit();
  wait(20);
  // This cancels the tweens registered in TranArr. The dialog lives in the overlay and outlasts
  // the scene, so its fade must still reach full alpha; a dialog stuck halfway could be neither
  // opened nor closed properly.
  transitionCancelArray();  // the scene leaves
  wait(100);
  expectShown();

  closeGameExit();
  wait(100);
  EXPECT_FALSE(dialog->isVisible);
  exitGroup.reset();
}

TEST_F(DisplayHelperTest, EndGameAsksTheLoopToStop) {
  EXPECT_FALSE(runtime->quitRequested());
  endGame();
  EXPECT_TRUE(runtime->quitRequested());
}

// Android and Windows keep downloads in the documents folder, the other three platforms in the
// caches folder.
TEST_F(DisplayHelperTest, DownloadFolderAndNetworkComeFromTheDevice) {
  fake->documents = "docs";
  fake->caches = "caches";
  const std::pair<const char*, const char*> cases[] = {{"Android", "docs"},
                                                       {"Win", "docs"},
                                                       {"iPhone OS", "caches"},
                                                       {"Mac OS X", "caches"},
                                                       {"Linux", "caches"}};
  for (const auto& [platform, folder] : cases) {
    DeviceType = platformOf(platform);
    EXPECT_EQ(dataFilepath(), folder) << platform;
  }
  fake->network = false;
  EXPECT_FALSE(isNetworkOn());
  fake->network = true;
  EXPECT_TRUE(isNetworkOn());
}

}  // namespace
}  // namespace game::utils
