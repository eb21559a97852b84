#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/user.h"
#include "tests/game/libs/runtime_fixture.h"
#include "tests/support/scene_kit.h"

namespace game {

// The game started over a fresh save and the shipped data, on the fakes, with
// taps by node id.
class SceneTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    fake->resources = KELPRA_SOURCE_DIR;
    Screen = {};
    startUp(*runtime);
    wait(20);
  }

  // The profile and the tutorial flag of the save, loaded as the scenes read them.
  void prepare(std::int64_t gold, std::int64_t diamond, const std::string& area_id, int tutorialDone = 1) {
    storeGold(gold);
    storeDiamond(diamond);
    db::setArea(area_id);
    db::setTutorial(tutorialDone);
    user::loadUdb();
  }

  void enter(const std::string& scene, double settle = 1000) {
    runtime->gotoScene(scene);
    wait(settle);
  }

  // The node with the id that a finger would reach: visible all the way up.
  std::shared_ptr<engine::Node> byId(const std::string& id) const { return find(runtime->stage(), id); }

  void tap(const std::string& id, int finger = 1) {
    std::shared_ptr<engine::Node> node = byId(id);
    ASSERT_TRUE(node) << id;
    press(*node, finger);
    release(*node, finger);
  }
  void press(const engine::Node& node, int finger = 1) {
    engine::Bounds b = node.contentBounds();
    runtime->touch().press(finger, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void release(const engine::Node& node, int finger = 1) {
    engine::Bounds b = node.contentBounds();
    runtime->touch().release(finger, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }

  bool shows(const std::string& text) const {
    for (const std::string& shown : kelpra_test::textsShown(runtime->stage()))
      if (shown == text) return true;
    return false;
  }

  const std::string& current() const { return runtime->scenes().current(); }

 private:
  // Topmost first, passing over hidden nodes: two buttons may share an id
  // and only one of them show.
  static std::shared_ptr<engine::Node> find(const engine::Group& group, const std::string& id) {
    for (auto it = group.children().rbegin(); it != group.children().rend(); ++it) {
      const std::shared_ptr<engine::Node>& child = *it;
      if (!child->isVisible) continue;
      if (child->id == id) return child;
      if (child->isGroup())
        if (auto found = find(static_cast<const engine::Group&>(*child), id)) return found;
    }
    return nullptr;
  }
};

}  // namespace game
