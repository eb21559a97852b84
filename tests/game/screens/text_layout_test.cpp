#include "tests/game/screens/text_layout.h"

#include <gtest/gtest.h>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "tests/support/build_resources.h"

namespace kelpra_test {
namespace {

// A screen of a few texts and, on demand, a dimmed window over them:
//
//   root
//   ├── "Harbour" at (200, 300), its shadowed copy "Harbour" (a label)
//   ├── "Lighthouse" at (240, 310)           overlaps "Harbour"
//   ├── "Edge of the world" at (700, 600)    cut by the right edge
//   ├── "Far card" at (1500, 600)            wholly outside: not seen
//   └── window (optional): dim "dummy", "Harbour window" at (200, 300)
class TextLayoutTest : public ::testing::Test {
 protected:
  BuildResources resources;
  std::shared_ptr<engine::Group> root = engine::newGroup(nullptr);

  void text(engine::Group& group, const std::string& value, float x, float y) {
    engine::newText({.x = x, .y = y, .parent = &group}, {.text = value, .size = 30});
  }
  std::vector<std::string> faults() { return layoutFaults(drawnTexts(*root)); }
};

TEST_F(TextLayoutTest, ReportsTextsOverEachOtherAndCutByTheEdgeButNotALabelsShadow) {
  text(*root, "Harbour", 204, 304);  // the shadow, drawn first
  text(*root, "Harbour", 200, 300);
  text(*root, "Far card", 1500, 600);
  EXPECT_EQ(faults(), std::vector<std::string>{});

  text(*root, "Lighthouse", 240, 310);
  text(*root, "Edge of the world", 700, 600);
  const std::vector<std::string> found = faults();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(found[0].find("\"Edge of the world\""), std::string::npos) << found[0];
  EXPECT_NE(found[0].find("leaves the screen"), std::string::npos) << found[0];
  EXPECT_NE(found[1].find("\"Harbour\""), std::string::npos) << found[1];
  EXPECT_NE(found[1].find("overlaps \"Lighthouse\""), std::string::npos) << found[1];
}

TEST_F(TextLayoutTest, AWindowOverADimLayerIsComparedOnlyWithItself) {
  text(*root, "Harbour", 200, 300);
  auto window = engine::newGroup(root.get());
  auto dim = engine::newRect({.x = 360, .y = 640, .width = 720, .height = 1280, .parent = window.get()});
  dim->id = "dummy";
  dim->fill = {0, 0, 0, 0.5f};
  text(*window, "Harbour window", 200, 300);
  EXPECT_EQ(faults(), std::vector<std::string>{});

  text(*window, "Second line", 210, 305);
  EXPECT_EQ(faults().size(), 1u);
  window->isVisible = false;  // a hidden window draws nothing
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(TextLayoutTest, OnAPanningSurfaceACardCutByTheEdgeTakesItsTextsWithIt) {
  auto map = engine::newGroup(root.get());
  auto card = engine::newGroup(map.get());
  card->x = 700;
  card->y = 600;
  engine::newImage({.width = 200, .height = 260, .parent = card.get()}, "images/area/card_base_mini.png");
  text(*card, "Great Barrier Reef", 0, 165);
  EXPECT_EQ(layoutFaults(drawnTexts(*root, {map.get()})), std::vector<std::string>{});
  EXPECT_EQ(layoutFaults(drawnTexts(*root)).size(), 1u);

  card->x = 600;  // the card is whole on the screen, its name is not
  EXPECT_EQ(layoutFaults(drawnTexts(*root, {map.get()})).size(), 1u);
}

}  // namespace
}  // namespace kelpra_test
