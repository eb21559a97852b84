#pragma once

#include <algorithm>
#include <filesystem>

#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/user.h"
#include "engine/display/image.h"
#include "engine/render/renderer.h"
#include "game/libs/globals.h"
#include "tests/game/libs/runtime_fixture.h"
#include "tests/game/libs/save_fixture.h"
#include "tests/support/scene_kit.h"

namespace game {

// A fresh save over a small table of two species (FS0001 "xs" rank "c",
// FS0044 "xl" rank "s") and tackle of every kind: IT2001 and IT5001 never
// run out, IT2002 (bait) and IT5002 (hook) are counted.
class CatchTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    data::load(std::filesystem::path(KELPRA_TEST_DIR) / "play" / "fixtures" / "catch");
    db::load(device);
    config::loadConfig();
    user::loadUdb();
  }

  std::optional<db::MyItem> held(std::string_view item_id) const {
    for (const db::MyItem& item : db::getMyItemAll()) {
      if (item.item_id == item_id) return item;
    }
    return std::nullopt;
  }

  void useLanguage(std::string_view lang, std::string_view units) {
    db::setSettingLang(lang);
    db::setSettingUnitname(units);
    config::loadConfig();
  }
};

// The same save over a headless runtime, with the built pictures and the
// generated area materials; what a test builds goes into `scene`.
class CatchSceneTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    data::load(std::filesystem::path(KELPRA_TEST_DIR) / "play" / "fixtures" / "catch");
    db::load(device);
    config::loadConfig();
    user::loadUdb();
    Screen = {};
    DeviceType = {};
    fake->caches = KELPRA_BINARY_DIR;  // materials/ lies in the build folder
    engine::setResourceFolder(std::filesystem::path(KELPRA_BINARY_DIR) / "resources");
    scene = engine::newGroup(&runtime->stage());
  }
  void TearDown() override {
    TimerArr.clear();
    TranArr.clear();
    Sound.clear();
    RuntimeTest::TearDown();
  }

  void tap(float x, float y) { kelpra_test::tap(*runtime, x, y); }
  void tapId(std::string_view id) { ASSERT_TRUE(kelpra_test::tapId(*runtime, id)) << id; }
  bool shows(const std::string& text) const {
    std::vector<std::string> texts = kelpra_test::textsShown(*scene);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // Draws the stage to <build>/screenshots/NAME for a look by eye.
  void screenshot(const std::string& name) {
    auto renderer = engine::Renderer::software(720, 1280);
    const std::filesystem::path folder = std::filesystem::path(KELPRA_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    renderer->drawFrame(runtime->stage(), engine::Color{0.1f, 0.3f, 0.5f, 1});
    ASSERT_TRUE(renderer->saveScreenshot(folder / name));
  }

  std::shared_ptr<engine::Group> scene;
};

}  // namespace game
