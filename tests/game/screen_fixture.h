#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "tests/game/libs/runtime_fixture.h"
#include "tests/support/scene_kit.h"

namespace game {

// A scene under test over the shipped master data and a fresh save, with
// home standing in as an empty scene to leave for.
class ScreenTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    data::load(std::filesystem::path(KELPRA_SOURCE_DIR) / "data");
    fake->caches = kelpra_test::freshTempFolder("caches");
    db::load(*fake);
    config::loadConfig();
    user::loadUdb();
    Sound["click"] = {sound::loadSound(sound::effectPath("click")), false};
    for (const char* key : {"home", "library"}) MusicChannel[key] = {};
    runtime->scenes().define("source.home", [] { return std::make_unique<engine::Scene>(); });
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    config::setting = {};
  }

  void open(const std::string& scene) {
    runtime->gotoScene(scene);
    wait(20);
  }
  engine::Group& view() { return runtime->sceneLayer(); }

  std::shared_ptr<engine::Node> byId(const std::string& id) { return kelpra_test::findById(view(), id); }
  void tap(float x, float y) {
    kelpra_test::tap(*runtime, x, y);
    wait(20);
  }
  void tapId(const std::string& id) {
    EXPECT_TRUE(kelpra_test::tapId(*runtime, id)) << id;
    wait(20);
  }
  // A finger that goes down, moves there in four steps and lifts.
  void swipe(float x0, float y0, float x1, float y1) {
    runtime->touch().press(1, x0, y0);
    for (int i = 1; i <= 4; ++i) runtime->touch().move(1, x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
    runtime->touch().release(1, x1, y1);
    wait(20);
  }

  static bool shows(const engine::Group& group, const std::string& text) {
    std::vector<std::string> shown = kelpra_test::textsShown(group);
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }
};

}  // namespace game
