/*
 * Sends presses, moves and releases through a touch dispatcher to a scroll view holding one
 * button, and checks who gets the touch and where the content ends up. The button logs the phases
 * it receives and takes the focus on a press, so the view has to win a drag from it. Content
 * positions run from 0 down to -600, and timed scrolls and glides advance only when a test updates
 * the tween manager.
 */
#include "engine/widget/scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/shapes.h"

using namespace engine;

namespace {

// root
//  └ list: a vertical scroll view at (100, 100), 200 x 400, content 1000 high
//     └ row: a 200 x 100 button whose centre is at (100, 50) in the content
struct Scrolling : ::testing::Test {
  // The order of these members matters: touch is built on root, and list needs root, touch and
  // tweens to exist already.
  std::shared_ptr<Group> root = newGroup(nullptr);
  Touch touch{*root};
  TweenManager tweens;
  std::shared_ptr<ScrollView> list = newScrollView(root.get(), touch, tweens,
                                                   {.left = 100,
                                                    .top = 100,
                                                    .width = 200,
                                                    .height = 400,
                                                    .scrollHeight = 1000,
                                                    .horizontalScrollDisabled = true});
  std::shared_ptr<Rect> row = list->insert(newRect({.x = 100, .y = 50, .width = 200, .height = 100}));
  std::vector<std::string> rowLog;

  void SetUp() override {
    row->onTouch = [this](const TouchEvent& e) {
      // Indexed by the phase's numeric value, so the names must stay in the order of TouchPhase.
      const char* phases[] = {"began", "moved", "ended", "cancelled"};
      rowLog.push_back(phases[static_cast<int>(e.phase)]);
      if (e.phase == TouchPhase::Began) touch.setFocus(row, e.id);
      return true;
    };
  }
};

}  // namespace

TEST_F(Scrolling, AChildKeepsATouchThatMovesFiveUnitsOrLess) {
  // (200, 150) is the row's centre on the screen: the view's corner at (100, 100) plus (100, 50).
  touch.press(1, 200, 150);
  touch.move(1, 203, 145);
  touch.release(1, 203, 145);
  EXPECT_EQ(rowLog, (std::vector<std::string>{"began", "moved", "ended"}));
  EXPECT_FLOAT_EQ(list->contentPosition().y, 0);
}

TEST_F(Scrolling, BeyondFiveUnitsTheViewTakesTheTouchOverAndTellsTheChild) {
  touch.press(1, 200, 150);
  touch.move(1, 200, 144);
  EXPECT_EQ(rowLog, (std::vector<std::string>{"began", "cancelled"}));
  EXPECT_EQ(touch.focus(1), list.get());
  // The takeover happened at y = 144, so 94 gives -50; counted from the press at 150 it would be
  // -56.
  touch.move(1, 200, 94);
  EXPECT_FLOAT_EQ(list->contentPosition().y, -50);  // from where it took over, no jump
  touch.release(1, 200, 94);
  // The release goes to the view, so the row hears nothing after its cancel.
  EXPECT_EQ(rowLog.size(), 2u);
}

TEST_F(Scrolling, AMoveAlongADisabledDirectionIsNotTakenOver) {
  touch.press(1, 200, 150);
  touch.move(1, 260, 150);
  EXPECT_EQ(rowLog, (std::vector<std::string>{"began", "moved"}));
}

TEST_F(Scrolling, ContentStopsAtItsEdges) {
  touch.press(1, 200, 450);  // below the row: the view's own touch
  // 150 units down from the top edge, where there is nothing more to show.
  touch.move(1, 200, 600);
  EXPECT_FLOAT_EQ(list->contentPosition().y, 0);
  touch.move(1, 200, -900);
  EXPECT_FLOAT_EQ(list->contentPosition().y, -600);  // 1000 content - 400 view
  EXPECT_FLOAT_EQ(list->contentPosition().x, 0);
}

TEST_F(Scrolling, ScrollToPositionTakesItsTime) {
  list->scrollToPosition(std::nullopt, -300, 200);
  tweens.update(100);
  EXPECT_LT(list->contentPosition().y, 0);
  EXPECT_GT(list->contentPosition().y, -300);
  tweens.update(200);
  EXPECT_FLOAT_EQ(list->contentPosition().y, -300);
  // With no duration the move is immediate: no tween update is needed before the check.
  list->scrollToPosition(std::nullopt, -5000);
  EXPECT_FLOAT_EQ(list->contentPosition().y, -600);
}

TEST_F(Scrolling, ContentScrolledOutOfTheViewCannotBeTouched) {
  list->scrollToPosition(std::nullopt, -200);
  touch.press(1, 200, 50);  // where the row now is, above the view
  EXPECT_TRUE(rowLog.empty());
}

TEST_F(Scrolling, AFlickGlidesOnButAPauseBeforeLiftingDoesNot) {
  double now = 0;
  // One 16 ms frame; the clock keeps rising through both halves of the test.
  auto frame = [&] { tweens.update(now += 16); };
  touch.press(1, 200, 450);
  frame();
  touch.move(1, 200, 430);
  frame();
  touch.move(1, 200, 410);  // 20 units a frame
  touch.release(1, 200, 410);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_LT(list->contentPosition().y, -300);  // well past the 40 the finger moved

  list->scrollToPosition(std::nullopt, 0);
  touch.press(1, 200, 450);
  frame();
  touch.move(1, 200, 400);
  for (int i = 0; i < 10; ++i) frame();  // held still for 160 ms
  touch.release(1, 200, 400);
  for (int i = 0; i < 60; ++i) frame();
  // Exactly the finger's 450 - 400, with no glide added.
  EXPECT_FLOAT_EQ(list->contentPosition().y, -50);
}
