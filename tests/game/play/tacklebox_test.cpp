#include "game/source/play/tacklebox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/render/renderer.h"
#include "game/libs/utils.h"
#include "tests/game/play/play_fixture.h"
#include "tests/support/scene_kit.h"

namespace game::source::play {
namespace {

// The tackle box as a player reaches it: the footer's button, the tabs and
// the cells of the strip, read back from the screen and the save.
class TackleBoxTest : public PlayTest {
 protected:
  void tapCentre(const engine::Node& node, int finger = 1) {
    const engine::Bounds box = node.contentBounds();
    kelpra_test::tap(*runtime, (box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, finger);
  }
  void openBox(int finger = 1) {
    ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_setting", finger));
    wait(400);
  }
  // The tab of a category: the tabs stand side by side in the categories' order.
  std::shared_ptr<engine::Node> tab(const std::string& category) {
    std::size_t index = 0;
    while (index < data::ItemCategory.size() && data::ItemCategory[index].text("id") != category) ++index;
    auto first = kelpra_test::findById(runtime->stage(), "btn_equip_category");
    if (!first) return nullptr;
    for (const auto& sibling : first->parent()->children())
      if (sibling->id == "btn_equip_category" && index-- == 0) return sibling;
    return nullptr;
  }
  // The item's cell on the strip, tapped on its frame.
  void tapItem(const char* item, int finger = 1) {
    auto cell = kelpra_test::findById(runtime->stage(), item);
    ASSERT_TRUE(cell) << item;
    tapCentre(*kelpra_test::findById(static_cast<const engine::Group&>(*cell), "item"), finger);
    wait(200);
  }
  bool showsOverlay(const char* item, const char* overlay) {
    auto cell = kelpra_test::findById(runtime->stage(), item);
    auto node = kelpra_test::findById(static_cast<const engine::Group&>(*cell), overlay);
    return node->isVisible && node->alpha > 0;
  }
  // The items of a category the save has equipped.
  std::vector<std::string> equipped(const std::string& category) {
    std::vector<std::string> ids;
    for (const db::MyItem& item : db::getMyItemCategory(category))
      if (item.is_equip == 1) ids.push_back(item.item_id);
    return ids;
  }
};

// The box opened by a second finger while the first winds the cast: the
// line is out by the time the items are tapped.
TEST_F(TackleBoxTest, RefusesChangesWhileTheLineIsOutAndEquipsOnTheSecondTap) {
  db::addMyItem("IT1002", 1, 0);
  Play& play = enter();
  const engine::Point throwButton = play.throwButtonPoint();
  press(throwButton);
  ASSERT_NO_FATAL_FAILURE(openBox(2));
  wait(1200);
  ASSERT_NO_FATAL_FAILURE(tapItem("IT1002", 2));  // the strip gives way to the refusal
  EXPECT_FALSE(kelpra_test::findById(runtime->stage(), "IT1002"));
  EXPECT_TRUE(textShown(utils::getLang("play", 10)));
  EXPECT_EQ(equipped("IC0001"), std::vector<std::string>{"IT1001"});
  release(throwButton);
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_equip_close", 2));
  wait(1000);

  // Wound in by hand, the box takes changes again.
  ASSERT_NO_FATAL_FAILURE(reelIn(play));
  ASSERT_NO_FATAL_FAILURE(openBox());
  EXPECT_FALSE(textShown(utils::getLang("play", 10)));
  tapItem("IT1002");
  EXPECT_EQ(equipped("IC0001"), std::vector<std::string>{"IT1001"});
  tapItem("IT1002");
  EXPECT_EQ(equipped("IC0001"), std::vector<std::string>{"IT1002"});
}

TEST_F(TackleBoxTest, TheItemOverlaysMarkTheEquippedTheSelectedAndTheUnequippable) {
  db::addMyItem("IT6001", 1, 0);  // can be equipped
  db::addMyItem("IT6004", 1, 0);  // cannot
  enter();
  ASSERT_NO_FATAL_FAILURE(openBox());
  tapCentre(*tab("IC0006"));
  wait(200);
  // Nothing of the category is equipped: the first item wears the equipped mark.
  EXPECT_TRUE(showsOverlay("IT6001", "item_active"));
  EXPECT_FALSE(showsOverlay("IT6004", "item_active"));

  struct Step {
    const char* tapped;
    std::vector<std::pair<const char*, const char*>> shown, hidden;  // item, overlay
  };
  const Step steps[] = {
      {"IT6004", {{"IT6004", "item_noequip"}}, {{"IT6004", "item_select"}}},
      {"IT6004", {{"IT6004", "item_noequip"}}, {{"IT6004", "item_active"}}},  // looked at again, not equipped
      {"IT6001", {{"IT6001", "item_select"}}, {{"IT6004", "item_noequip"}}},
      {"IT6001", {{"IT6001", "item_active"}}, {{"IT6001", "item_select"}, {"IT6004", "item_active"}}},
  };
  for (const Step& step : steps) {
    tapItem(step.tapped);
    for (const auto& [item, overlay] : step.shown)
      EXPECT_TRUE(showsOverlay(item, overlay)) << item << " " << overlay;
    for (const auto& [item, overlay] : step.hidden)
      EXPECT_FALSE(showsOverlay(item, overlay)) << item << " " << overlay;
  }
  EXPECT_EQ(equipped("IC0006"), std::vector<std::string>{"IT6001"});
}

TEST_F(TackleBoxTest, APressedTabTurnsOrangeWithABigIconAndItsReleaseFillsTheList) {
  enter();
  ASSERT_NO_FATAL_FAILURE(openBox());
  auto rods = tab("IC0001");
  const auto& siblings = rods->parent()->children();
  auto icon = *(std::find(siblings.begin(), siblings.end(), rods) + 1);
  tapCentre(*tab("IC0002"));
  wait(200);
  const std::string rodTitle = data::getItemCategory("IC0001")->text("name_en");
  ASSERT_FALSE(textShown(rodTitle));
  const engine::Bounds box = rods->contentBounds();
  const engine::Point centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};

  press(centre);
  EXPECT_EQ(rods->fill, (engine::Color{1, 0.75f, 0, 1}));
  EXPECT_FLOAT_EQ(icon->xScale, 1.5f);
  release(centre);
  EXPECT_EQ(rods->fill, (engine::Color{0.5f, 1, 0.5f, 1}));
  EXPECT_FLOAT_EQ(icon->xScale, 1.2f);
  EXPECT_TRUE(textShown(rodTitle));
}

// The tackle box with the rod tab and two rods, drawn to <build>/screenshots/ for a look by eye.
TEST_F(TackleBoxTest, ScreenshotOfTheTackleBox) {
  engine::setResourceFolder(std::filesystem::path(KELPRA_BINARY_DIR) / "resources");
  db::addMyItem("IT1002", 1, 0);
  enter();
  ASSERT_NO_FATAL_FAILURE(openBox());
  tapItem("IT1002");
  EXPECT_FALSE(textShown(utils::getLang("play", 10)));
  EXPECT_FALSE(textShown(utils::getLang("play", 20)));
  auto renderer = engine::Renderer::software(720, 1280);
  const std::filesystem::path folder = std::filesystem::path(KELPRA_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  renderer->drawFrame(runtime->stage(), engine::Color{1, 1, 1, 1});
  ASSERT_TRUE(renderer->saveScreenshot(folder / "play-tackle-box.png"));
  engine::setResourceFolder("res");
}

}  // namespace
}  // namespace game::source::play
