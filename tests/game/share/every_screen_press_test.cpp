/*
 * Plays four finger gestures on each control in a table, through the runtime's touch input, and
 * checks whether the control acted and whether its look came back to rest. Each run passes through
 * an empty scene, enters the control's scene afresh, opens its window if it has one, and only then
 * looks up the nodes, as they don't exist earlier. The save is prepared once for the whole table
 * and not reset between runs, so a new case must not use up what a later one needs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/touch.h"
#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "game/source/createfish.h"
#include "tests/game/scene_fixture.h"

namespace game {
namespace {

// Every screen's buttons, rows and cards, each run through the ways a finger
// can fail to tap it: only a finger that lands on it and lifts on it acts,
// and every other leaves its look where it was at rest.
class EveryScreenPressTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    prepare(5000, 50, "AR0001");
    db::addMyItem("IT1002", 1, 0);  // a second rod, not equipped, for the tackle box
    // The record's size code is "xs": its row shows when the library opens and is gone once tab_s
    // is chosen, which is how the tab case tells that it acted.
    db::addLibrary("FS0001", 1, "AR0001", 4, 2, 120, 80, "xs", "m", 100, 12, "c");
    runtime->scenes().define("test.elsewhere", [] { return std::make_unique<engine::Scene>(); });
  }
  void TearDown() override {
    // The id lives outside the fixture, so it would still be set for later tests. TearDown also
    // runs when an ASSERT has ended the test early.
    dev::createFishID.clear();
    SceneTest::TearDown();
  }

  // The one node of `id` that a finger can reach, or the nth of several.
  std::shared_ptr<engine::Node> nth(const std::string& id, std::size_t n) const {
    // Counts from 0 in child order, so 1 means the second match. Past the end it returns null,
    // which the test's ASSERT_TRUE(control) reports.
    std::vector<std::shared_ptr<engine::Node>> found;
    collect(runtime->stage(), id, found);
    return n < found.size() ? found[n] : nullptr;
  }
  // Finds a control by place instead of by id, as the world map card needs. Null means that
  // nothing at the point takes touches.
  std::shared_ptr<engine::Node> topmostAt(float x, float y) {
    auto targets = engine::touchTargetsAt(runtime->stage(), {x, y});
    return targets.empty() ? nullptr : targets.front();
  }
  // The pause lets the window finish coming in, so that the look at rest is not recorded halfway
  // through its tween.
  void tapAndSettle(const std::string& id) {
    tap(id);
    wait(400);
  }

 private:
  static void collect(const engine::Group& group, const std::string& id,
                      std::vector<std::shared_ptr<engine::Node>>& out) {
    for (const auto& child : group.children()) {
      // Skips a hidden group with everything below it, so a match inside a closed window doesn't
      // shift the count for nth.
      if (!child->isVisible) continue;
      if (child->id == id) out.push_back(child);
      if (child->isGroup()) collect(static_cast<const engine::Group&>(*child), id, out);
    }
  }
};

// What a press changes: the pressed look grows, turns or tints.
struct Look {
  float xScale, rotation;
  engine::Color fill;
  // Compares the floats exactly: a control that comes back only nearly to its resting scale counts
  // as still pressed.
  bool operator==(const Look&) const = default;
};
Look lookOf(const engine::Node& node) {
  return {node.xScale, node.rotation, node.fill};
}

enum class Gesture { Tap, SlideOff, SystemCancel, LiftWithoutPress };
enum class Slide { Sideways, Down };  // off the control, across its list's scrolling

TEST_F(EveryScreenPressTest, OnlyAFingerThatLandsAndLiftsOnAControlMakesItAct) {
  using Node = std::shared_ptr<engine::Node>;
  struct Case {
    const char* what;
    std::string scene;
    std::function<void()> before;     // what opens the control's window
    std::function<Node()> control;    // the node the finger goes to
    std::function<Node(Node)> looks;  // the node that shows the press
    std::function<bool()> acted;
    // Sideways unless a case says otherwise. Only the tackle box item slides down, since its list
    // scrolls sideways.
    Slide slide = Slide::Sideways;
  };
  // Until the screen has come in and takes touches.
  auto settle = [](const std::string& scene) {
    return scene == "source.opening" ? 3000 : scene == "source.play" ? 2600 : 1600;
  };
  auto self = [](Node control) { return control; };
  // For controls whose press shows on the group around them and not on the node that takes the
  // touch: the map card and the store row.
  auto parent = [](Node control) { return control->parent()->shared_from_this(); };
  // The tackle box item shows its press on the node right after it. The control must have a
  // following sibling, because the result of find plus one is dereferenced unchecked.
  auto nextSibling = [](Node control) {
    const auto& siblings = control->parent()->children();
    return *(std::find(siblings.begin(), siblings.end(), control) + 1);
  };
  // These helpers return closures that search the stage when called, not while the table is built.
  // They capture the id by value, because the helper's argument is gone by then.
  auto byIdHere = [this](const std::string& id) { return [this, id] { return byId(id); }; };
  auto leftFor = [this](const std::string& scene) { return [this, scene] { return current() == scene; }; };
  auto opens = [this](const std::string& id) { return [this, id] { return byId(id) != nullptr; }; };
  auto closes = [this](const std::string& id) { return [this, id] { return byId(id) == nullptr; }; };
  auto nothing = [] {};

  const Case cases[] = {
      {"home's store button", "source.home", nothing, byIdHere("store"), self, leftFor("source.store")},
      {"home's settings corner", "source.home", nothing, byIdHere("config"), self, leftFor("source.config")},
      {"home's fishing button", "source.home", nothing, byIdHere("fishing"), self,
       opens("confirm_btn_close")},
      {"the fee window's close", "source.home", [this] { tapAndSettle("fishing"); },
       byIdHere("confirm_btn_close"), self, closes("confirm_btn_close")},
      {"a card on the world map", "source.area", nothing, [this] { return topmostAt(180, 860); }, parent,
       opens("btn_go")},
      {"the title's start", "source.opening", nothing, byIdHere("start"), self, closes("start")},
      {"the world map's back", "source.area", nothing, byIdHere("back"), self, leftFor("source.home")},
      {"the ticket's close", "source.area",
       [this] {
         // The same point as in the map card case: the ticket has to be open before its buttons
         // can be found.
         kelpra_test::tap(*runtime, 180, 860);
         wait(400);
       },
       byIdHere("btn_close"), self, closes("btn_go")},
      {"the ticket's fly button", "source.area",
       [this] {
         kelpra_test::tap(*runtime, 180, 860);
         wait(400);
       },
       byIdHere("btn_go"), self, opens("confirm_btn_gold")},
      {"a store row", "source.store", nothing, byIdHere("list"), parent, opens("btn_confirm_close")},
      {"the store's back", "source.store", nothing, byIdHere("back"), self, leftFor("source.home")},
      {"the item window's close", "source.store", [this] { tapAndSettle("list"); },
       byIdHere("btn_confirm_close"), self, closes("btn_confirm_close")},
      {"a library row", "source.library", nothing, byIdHere("row_FS0001"), self, opens("btn_detail_close")},
      {"a library tab", "source.library", nothing, byIdHere("tab_s"), self,
       [this] { return byId("row_FS0001") == nullptr; }},
      {"the library detail's close", "source.library", [this] { tapAndSettle("row_FS0001"); },
       byIdHere("btn_detail_close"), self, closes("btn_detail_close")},
      {"the library's back", "source.library", nothing, byIdHere("btn_back"), self, leftFor("source.home")},
      {"the settings' back", "source.config", nothing, byIdHere("btn_back"), self, leftFor("source.home")},
      {"the footer's tackle box button", "source.play", nothing, byIdHere("btn_setting"), self,
       opens("btn_equip_category")},
      {"the footer's today's catches button", "source.play", nothing, byIdHere("btn_fish"), self,
       opens("btn_fishes_close")},
      {"the tackle box's close", "source.play", [this] { tapAndSettle("btn_setting"); },
       [this] { return nth("btn_equip_close", 1); }, self, closes("btn_equip_category")},
      {"a tackle box tab", "source.play", [this] { tapAndSettle("btn_setting"); },
       [this] { return nth("btn_equip_category", 1); }, self,
       [this] {
         // This tab must not be the one chosen on opening, or the check would hold without a tap
         // and the other three gestures would fail.
         return nth("btn_equip_category", 1)->fill == engine::Color{0.5f, 1, 0.5f, 1};
       }},
      {"a tackle box item", "source.play", [this] { tapAndSettle("btn_setting"); },
       [this] { return nth("item", 1); }, nextSibling,
       [this] { return kelpra_test::findById(*nth("item", 1)->parent(), "item_select")->isVisible; },
       Slide::Down},
      {"the fish preview's turn button", "source.createfish", nothing, byIdHere("right"), self,
       [this] {
         // The cast is sound because this case has just entered source.createfish. The fish has to
         // start at rotation 0 for the gestures that must not act.
         auto* preview = static_cast<source::CreateFish*>(runtime->scenes().scene("source.createfish"));
         return preview->fish()->rotation != 0;
       }},
  };
  const struct {
    const char* what;
    Gesture gesture;
  } gestures[] = {{"tapped", Gesture::Tap},
                  {"slid off and back", Gesture::SlideOff},
                  {"cancelled by the system", Gesture::SystemCancel},
                  {"lifted on without a press", Gesture::LiftWithoutPress}};

  for (const Case& c : cases) {
    for (const auto& g : gestures) {
      SCOPED_TRACE(std::string(c.what) + ", " + g.what);
      // Set before the scene is entered, so that the preview has its fish from the start.
      if (c.scene == "source.createfish") dev::createFishID = "FS0001";
      // Leaves the scene of the run before, so that the next line enters it anew. Otherwise the
      // fee window opened by tapping home's fishing button would still be there for the next
      // gesture.
      enter("test.elsewhere", 20);
      enter(c.scene, settle(c.scene));
      c.before();
      Node control = c.control();
      // A missing control ends the whole test, not just this run, since everything below
      // dereferences it.
      ASSERT_TRUE(control);
      Node looks = c.looks(control);
      // Recorded after settling and before any touch. `control` and `looks` are shared pointers,
      // so they can still be read after a tap has left the scene.
      const Look rest = lookOf(*looks);
      const engine::Bounds box = control->contentBounds();
      const float x = (box.xMin + box.xMax) / 2, y = (box.yMin + box.yMax) / 2;

      if (g.gesture == Gesture::LiftWithoutPress) {
        // The finger goes down away from the control and is then dragged onto it, so the lift is
        // in the right place but the press was not.
        runtime->touch().press(1, -2000, -2000);  // beside everything
        runtime->touch().move(1, x, y);
      } else {
        runtime->touch().press(1, x, y);
        // Gives the pressed look time to show. Checking it here keeps the later check from passing
        // on a control that never changes at all.
        wait(300);
        EXPECT_NE(lookOf(*looks), rest) << "no pressed look";
      }
      switch (g.gesture) {
        case Gesture::Tap:
        case Gesture::LiftWithoutPress:
          runtime->touch().release(1, x, y);
          break;
        case Gesture::SlideOff: {
          // Measured again while pressed, because 40 past the resting edge could still lie inside
          // a control that has grown.
          const engine::Bounds grown = control->contentBounds();  // pressed, it may have grown
          runtime->touch().move(1, c.slide == Slide::Sideways ? grown.xMax + 40 : x,
                                c.slide == Slide::Down ? grown.yMax + 40 : y);
          // Comes back to the centre before lifting, so press and lift are both on the control and
          // the slide is all that sets this apart from a tap.
          runtime->touch().move(1, x, y);
          runtime->touch().release(1, x, y);
          break;
        }
        case Gesture::SystemCancel:
          runtime->touch().cancel(1);
          break;
      }
      // Long enough for a window or scene to change and for the look to go back; both checks below
      // depend on it.
      wait(700);
      // Works both ways: a tap has to act, and the other three gestures must not.
      EXPECT_EQ(c.acted(), g.gesture == Gesture::Tap);
      // A tap is left out because it may rightly change the look for good, as when a tackle box
      // tab takes the fill of the chosen one.
      if (g.gesture != Gesture::Tap) EXPECT_EQ(lookOf(*looks), rest) << "the pressed look stayed";
    }
  }
}

}  // namespace
}  // namespace game
