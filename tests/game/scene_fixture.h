#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/text.h"
#include "game/game.h"
#include "game/libs/config.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "tests/game/libs/runtime_fixture.h"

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
  void TearDown() override {
    TimerArr.clear();
    TranArr.clear();
    Sound.clear();
    MusicChannel.clear();
    exitGroup.reset();
    RuntimeTest::TearDown();
  }

  // The profile and the tutorial flag of the save, loaded as the scenes read them.
  void prepare(std::int64_t gold, std::int64_t diamond, const std::string& area_id, int tutorialDone = 1) {
    db::setGold(gold);
    db::setDiamond(diamond);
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

  // Every text on the stage that a player could see.
  std::vector<std::string> shownTexts() const {
    std::vector<std::string> texts;
    collectTexts(runtime->stage(), texts);
    return texts;
  }
  bool shows(const std::string& text) const {
    for (const std::string& shown : shownTexts())
      if (shown == text) return true;
    return false;
  }

  const std::string& current() const { return runtime->scenes().current(); }

 private:
  static bool seen(const engine::Node& node) { return node.isVisible && node.alpha > 0; }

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

  static void collectTexts(const engine::Group& group, std::vector<std::string>& texts) {
    for (const auto& child : group.children()) {
      if (!seen(*child)) continue;
      if (child->isGroup()) collectTexts(static_cast<const engine::Group&>(*child), texts);
      if (auto text = std::dynamic_pointer_cast<engine::Text>(child)) texts.push_back(text->text());
    }
  }
};

}  // namespace game
