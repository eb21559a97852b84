/*
 * Checks how nodes are placed, nested, reordered and removed. The tests build a small tree under a
 * root group, change fields or the order of the children, and read the result back as bounds,
 * converted points or child positions. A group owns its children, so a node made with a parent
 * lives on without a variable of its own. The last test passes one placement record through the
 * factories and compares the nodes they make.
 */
#include "engine/display/node.h"

#include <gtest/gtest.h>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "tests/support/build_resources.h"

using namespace engine;

namespace {

// Turned and scaled points carry float rounding, so they are compared to within a thousandth.
void expectNear(Point p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-3) << "x";
  EXPECT_NEAR(p.y, y, 1e-3) << "y";
}

void expectBounds(const Bounds& b, float xMin, float yMin, float xMax, float yMax) {
  EXPECT_NEAR(b.xMin, xMin, 1e-3);
  EXPECT_NEAR(b.yMin, yMin, 1e-3);
  EXPECT_NEAR(b.xMax, xMax, 1e-3);
  EXPECT_NEAR(b.yMax, yMax, 1e-3);
}

}  // namespace

TEST(Node, AnchorPlacesTheBoxAroundThePosition) {
  auto root = newGroup(nullptr);
  auto rect = newRect({.x = 100, .y = 50, .width = 40, .height = 20, .parent = root.get()});
  expectBounds(rect->contentBounds(), 80, 40, 120, 60);
  // The first bounds came from the default anchor in the middle: 100 - 20 = 80 and 50 - 10 = 40.
  // Anchor 0, 1 puts the left edge at x = 100 and the bottom edge at y = 50.
  rect->anchorX = 0;
  rect->anchorY = 1;
  expectBounds(rect->contentBounds(), 100, 30, 140, 50);
}

// root
//  └ group at (300, 200), mirrored (xScale -2), turned 90°
//     └ rect 20 x 10 at (10, 0), turned 90°
TEST(Node, TransformsComposeThroughAMirroredRotatedGroup) {
  auto root = newGroup(nullptr);
  auto group = newGroup(root.get());
  group->x = 300;
  group->y = 200;
  group->xScale = -2;
  group->rotation = 90;
  auto rect = newRect({.x = 10, .width = 20, .height = 10, .parent = group.get()});
  rect->rotation = 90;

  // The group's local x axis: scaled by -2 then turned 90° clockwise points up.
  expectNear(group->localToContent({10, 0}), 300, 180);
  // The rect's own x axis turns once more: it points left on screen.
  expectNear(rect->localToContent({0, 0}), 300, 180);
  // Step by step: (10, 0) turns to (0, 10), moves to (10, 10) in the group, scales to (-20, 10),
  // turns to (-10, -20) and lands on (290, 180).
  expectNear(rect->localToContent({10, 0}), 290, 180);
  // Its width lies along the group's unscaled y, its height along the doubled x.
  expectBounds(rect->contentBounds(), 290, 170, 310, 190);
  // The way back: (300, 200) is the group's origin, which lies at (-10, 0) from the rect, and
  // undoing the quarter turn gives (0, 10).
  expectNear(rect->contentToLocal({300, 200}), 0, 10);
}

TEST(Node, GroupBoundsCoverItsVisibleChildren) {
  auto root = newGroup(nullptr);
  auto group = newGroup(root.get());
  group->x = 100;
  newRect({.width = 10, .height = 10, .parent = group.get()});
  auto far = newRect({.x = 50, .y = 20, .width = 10, .height = 10, .parent = group.get()});
  expectBounds(group->contentBounds(), 95, -5, 155, 25);
  // Hiding the rect leaves it in the group but takes its 145 to 155 by 15 to 25 out of the bounds.
  far->isVisible = false;
  expectBounds(group->contentBounds(), 95, -5, 105, 5);
  EXPECT_TRUE(inBounds(*group, 100, 0));
  EXPECT_FALSE(inBounds(*group, 150, 20));
}

TEST(Node, RemoveSelfLetsTheGroupGoAndMarksTheSubtree) {
  auto root = newGroup(nullptr);
  auto group = newGroup(root.get());
  // One child is held weakly and one strongly, to tell what the group alone kept alive from what
  // outlives it.
  std::weak_ptr<Node> child = newRect({.width = 1, .height = 1, .parent = group.get()});
  std::shared_ptr<Node> kept = newRect({.width = 1, .height = 1, .parent = group.get()});
  group->removeSelf();
  EXPECT_EQ(root->numChildren(), 0u);
  EXPECT_TRUE(kept->removed());
  // This was the last owner of the group: the weakly held child dies with it, while the kept one
  // loses its parent and still counts as removed.
  group.reset();
  EXPECT_TRUE(child.expired());
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_TRUE(kept->removed());
}

TEST(Node, InsertOrderAndToFront) {
  auto root = newGroup(nullptr);
  auto a = newRect({.width = 1, .height = 1, .parent = root.get()});
  auto b = newRect({.width = 1, .height = 1, .parent = root.get()});
  auto c = newRect({.width = 1, .height = 1, .parent = root.get()});
  // Child 0 is at the back. The order goes from a, b, c to b, c, a here, and to c, b, a after
  // toBack.
  a->toFront();
  EXPECT_EQ(root->child(0), b);
  EXPECT_EQ(root->child(2), a);
  c->toBack();
  EXPECT_EQ(root->child(0), c);
  // Inserting into another group moves the node.
  auto other = newGroup(root.get());
  other->insert(b);
  EXPECT_EQ(b->parent(), other.get());
  // The root held a, b, c and the new group, and gave up b, which leaves three.
  EXPECT_EQ(root->numChildren(), 3u);
}

TEST(Placement, EveryFactoryPlacesItsNodeFromTheSameRecord) {
  kelpra_test::BuildResources resources;  // the text is measured with a carried font
  auto group = newGroup(nullptr);
  const Placement at{.x = 40, .y = 30, .width = 20, .height = 10, .anchorX = 0, .anchorY = 1, .id = "btn_go"};
  struct Case {
    const char* factory;
    std::shared_ptr<Node> node;
    float width, height;  // a circle takes its radius, a text and a line their own size
  } cases[] = {
      {"image", newImage(at.in(group.get()), "no/such/picture.png"), 20, 10},
      {"rect", newRect(at.in(group.get())), 20, 10},
      {"rounded rect", newRoundedRect(at.in(group.get()), 4), 20, 10},
      {"circle", newCircle(at.in(group.get()), 3), 6, 6},
      {"line", newLine(at.in(group.get()), {{0, 0}, {5, 5}}), 0, 0},
  };
  for (const auto& c : cases) {
    const Node& node = *c.node;
    EXPECT_EQ(node.parent(), group.get()) << c.factory;
    EXPECT_EQ(node.id, "btn_go") << c.factory;
    EXPECT_EQ(node.x, 40) << c.factory;
    EXPECT_EQ(node.y, 30) << c.factory;
    EXPECT_EQ(node.anchorX, 0) << c.factory;
    EXPECT_EQ(node.anchorY, 1) << c.factory;
    EXPECT_EQ(node.width, c.width) << c.factory;
    EXPECT_EQ(node.height, c.height) << c.factory;
  }
  auto text = newText(at.in(group.get()), {.text = "Kelpra", .size = 40});
  EXPECT_EQ(text->x, 40);
  EXPECT_EQ(text->id, "btn_go");
  EXPECT_GT(text->width, 20);  // measured, not the placement's
  // The record itself has no parent: in() left it unchanged and handed the factories one with the
  // group set.
  EXPECT_EQ(newRect(at)->parent(), nullptr);
}
