/*
 * Checks which node hears a touch and in which phase. Presses, moves and releases enter through
 * Touch, which looks for the topmost node under the finger with a listener, goes on to the one
 * below when the touch is not consumed, and keeps to the focused node once a listener has set the
 * focus. The listeners write their name and the phase into a shared log, and the tests compare
 * that log.
 */
#include "engine/input/touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/shapes.h"

using namespace engine;

namespace {

// root
//  ├ back: 400 x 400 at (200, 200)
//  └ group at (100, 0)
//     └ front: 100 x 100 at (100, 100), i.e. (200, 100) on screen
struct Touches : ::testing::Test {
  std::shared_ptr<Group> root = newGroup(nullptr);
  std::shared_ptr<Rect> back =
      newRect({.x = 200, .y = 200, .width = 400, .height = 400, .parent = root.get()});
  std::shared_ptr<Group> group = newGroup(root.get());
  std::shared_ptr<Rect> front =
      newRect({.x = 100, .y = 100, .width = 100, .height = 100, .parent = group.get()});
  // Refers to the root, so it has to be declared after it: members are built in this order.
  Touch touch{*root};
  std::vector<std::string> log;

  void SetUp() override { group->x = 100; }

  void listen(const std::shared_ptr<Node>& node, std::string name, bool consume, bool focus = false) {
    // The node is captured as a plain pointer, because a shared one stored in its own listener
    // would keep the node alive for ever.
    node->onTouch = [this, name, consume, focus, node = node.get()](const TouchEvent& e) {
      const char* phases[] = {"began", "moved", "ended", "cancelled"};
      // The phase is used as an index, so the names above must stay in the order of TouchPhase.
      log.push_back(name + " " + phases[static_cast<int>(e.phase)]);
      EXPECT_EQ(e.target, node);
      if (focus && e.phase == TouchPhase::Began) touch.setFocus(node, e.id);
      return consume;
    };
  }
};

}  // namespace

TEST_F(Touches, TheTopmostNodeWithAListenerGetsTheTouch) {
  listen(back, "back", true);
  listen(front, "front", true);
  touch.press(1, 200, 100);
  // The front rect covers 150 to 250 by 50 to 150 on screen, so this point meets only the back
  // one.
  touch.press(2, 50, 300);
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "back began"}));
}

TEST_F(Touches, AListenerThatDoesNotConsumePassesItBelow) {
  listen(back, "back", true);
  listen(front, "front", false);
  touch.press(1, 200, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "back began"}));
}

TEST_F(Touches, InvisibleNodesAreNotHitUnlessHitTestable) {
  listen(back, "back", true);
  listen(front, "front", true);
  front->isVisible = false;
  touch.press(1, 200, 100);
  // A group with alpha 0 hides its children from touches too, although the front rect is visible
  // again.
  group->alpha = 0;
  front->isVisible = true;
  touch.press(2, 200, 100);
  front->isHitTestable = true;
  // The group is still transparent, so it needs the flag as well as its child.
  group->isHitTestable = true;
  touch.press(3, 200, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"back began", "back began", "front began"}));
}

TEST_F(Touches, HitsFollowRotationNotTheBoundingBox) {
  listen(front, "front", true);
  front->rotation = 45;
  // The diamond reaches 50 * 1.414 = 70.7 from its centre, counted as |dx| + |dy|. This point is
  // at 45 + 45 = 90, the next one at 65.
  touch.press(1, 245, 55);  // inside the unrotated square's corner, outside the diamond
  EXPECT_TRUE(log.empty());
  touch.press(2, 200, 35);  // above the square, inside the diamond's top point
  EXPECT_EQ(log, (std::vector<std::string>{"front began"}));
}

TEST_F(Touches, TheFocusedNodeGetsEveryLaterPhaseWhereverTheFingerGoes) {
  listen(back, "back", true);
  listen(front, "front", true, true);
  touch.press(1, 200, 100);
  EXPECT_EQ(touch.focus(1), front.get());
  touch.move(1, 50, 300);
  // Ending the touch also gives up the focus, as the last check shows.
  touch.release(1, 50, 300);
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "front moved", "front ended"}));
  EXPECT_EQ(touch.focus(1), nullptr);
}

TEST_F(Touches, WithoutFocusMovesGoToWhateverIsUnderTheFinger) {
  listen(back, "back", true);
  listen(front, "front", true);
  touch.press(1, 200, 100);
  touch.move(1, 50, 300);
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "back moved"}));
}

TEST_F(Touches, AFocusedNodeThatIsRemovedLosesTheTouch) {
  listen(back, "back", true);
  listen(front, "front", true, true);
  touch.press(1, 200, 100);
  // The focus goes with the node, so the move is given to whatever lies under the finger.
  front->removeSelf();
  touch.move(1, 50, 300);
  EXPECT_EQ(log.back(), "back moved");
}

TEST_F(Touches, CancelTellsTheHolder) {
  listen(front, "front", true, true);
  touch.press(1, 200, 100);
  touch.cancel(1);
  EXPECT_EQ(log.back(), "front cancelled");
}

TEST(TouchBounds, InBoundsUsesContentBounds) {
  auto root = newGroup(nullptr);
  auto button = newRect({.x = 100, .y = 100, .width = 50, .height = 50, .parent = root.get()});
  button->xScale = 2;
  // Twice the width gives x from 50 to 150, while y stays at 75 to 125.
  EXPECT_TRUE(inBounds(*button, 149, 100));
  EXPECT_FALSE(inBounds(*button, 151, 100));
  EXPECT_FALSE(inBounds(*button, 100, 126));
}

TEST_F(Touches, ASubtreeWithTouchesOffIsPassedOver) {
  listen(back, "back", true);
  listen(front, "front", true);
  group->takesTouches = false;
  touch.press(1, 200, 100);
  touch.release(1, 200, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"back began", "back ended"}));
}

TEST_F(Touches, AHolderWhoseTouchesGoOffIsCancelledOnceAndHearsNoMore) {
  listen(back, "back", true);
  listen(front, "front", true, true);
  touch.press(1, 200, 100);
  // The node with the focus is not changed itself; switching off its group is enough to cancel it
  // at the next move.
  group->takesTouches = false;
  touch.move(1, 210, 100);
  touch.release(1, 210, 100);
  // The back rect lies under the finger but hears nothing either: the cancelled touch is not
  // passed on.
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "front cancelled"}));
}
