#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/text.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "tests/game/libs/runtime_fixture.h"

namespace game {

// A scene under test over the shipped master data and a fresh save, with
// the scenes it leads to standing in as empty ones.
class ScreenTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    data::load(std::filesystem::path(KELPRA_SOURCE_DIR) / "data");
    fake->caches = kelpra_test::freshTempFolder("caches");
    Screen = {};
    DeviceType = {};  // downloaded pictures live in the caches folder
    db::load(*fake);
    config::loadConfig();
    user::loadUdb();
    Sound["click"] = {sound::loadSound(sound::effectPath("click")), false};
    for (const char* key : {"home", "library"}) MusicChannel[key] = {};
    runtime->scenes().define("source.home", [] { return std::make_unique<engine::Scene>(); });
  }
  void TearDown() override {
    runtime.reset();  // scenes first: their nodes refer to the globals below
    TimerArr.clear();
    TranArr.clear();
    Sound.clear();
    MusicChannel.clear();
    config::setting = {};
    RuntimeTest::TearDown();
  }

  void open(const std::string& scene) {
    runtime->gotoScene(scene);
    wait(20);
  }
  engine::Group& view() { return runtime->sceneLayer(); }

  void tap(float x, float y) {
    runtime->touch().press(1, x, y);
    runtime->touch().release(1, x, y);
    wait(20);
  }
  // A finger that goes down at x0, moves to each x (and y) in turn and lifts there.
  void swipe(float x0, float y0, float x1, float y1, int steps = 4) {
    runtime->touch().press(1, x0, y0);
    for (int i = 1; i <= steps; ++i)
      runtime->touch().move(1, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    runtime->touch().release(1, x1, y1);
    wait(20);
  }

  static std::shared_ptr<engine::Node> byId(const engine::Group& group, const std::string& id) {
    for (const auto& child : group.children()) {
      if (child->id == id) return child;
      if (child->isGroup())
        if (auto found = byId(static_cast<const engine::Group&>(*child), id)) return found;
    }
    return nullptr;
  }
  // Every text under the group that is drawn, shadows left out (their fill is black).
  static std::vector<std::shared_ptr<engine::Text>> textsShown(const engine::Group& group) {
    std::vector<std::shared_ptr<engine::Text>> texts;
    for (const auto& child : group.children()) {
      if (!child->isVisible) continue;
      if (auto text = std::dynamic_pointer_cast<engine::Text>(child)) {
        if (text->fill.a > 0.6f || text->fill != engine::Color{0, 0, 0, text->fill.a}) texts.push_back(text);
      } else if (child->isGroup()) {
        for (const auto& inner : textsShown(static_cast<const engine::Group&>(*child))) texts.push_back(inner);
      }
    }
    return texts;
  }
  static std::vector<std::string> stringsShown(const engine::Group& group) {
    std::vector<std::string> strings;
    for (const auto& text : textsShown(group)) strings.push_back(text->text());
    return strings;
  }
  static bool shows(const engine::Group& group, const std::string& text) {
    for (const std::string& shown : stringsShown(group))
      if (shown == text) return true;
    return false;
  }
};

}  // namespace game
