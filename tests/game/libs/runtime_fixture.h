/*
 * Gives a test a runtime over fake audio, network and device, and points the global App at it.
 * SaveTest::SetUp runs first because it fills in the folders and language of device, from which
 * the runtime's own fake device is then made.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/fake_mixer.h"
#include "engine/device/fake_device.h"
#include "engine/net/fake_http_client.h"
#include "engine/runtime/runtime.h"
#include "game/libs/globals.h"
#include "tests/game/libs/save_fixture.h"
#include "tests/support/game_globals.h"
#include "tests/support/scene_kit.h"

namespace game {

// A headless runtime over the fakes, made the game's App for the test.
class RuntimeTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    auto fakeMixer = std::make_unique<engine::audio::FakeMixer>();
    auto fakeDevice = std::make_unique<engine::device::FakeDevice>(device);
    // These pointers are taken before the fakes move into the runtime, which owns them from then
    // on, so neither may be used once runtime is reset.
    mixer = fakeMixer.get();
    fake = fakeDevice.get();
    fake->resources = "res";
    runtime = std::make_unique<engine::Runtime>(
        headless(),
        engine::Devices{std::move(fakeMixer), std::make_unique<engine::net::FakeHttpClient>(),
                        std::move(fakeDevice)},
        720, 1280);
    App = runtime.get();
    chooseFonts({});
  }
  void TearDown() override {
    // The globals are reset while the runtime they may refer to still exists.
    kelpra_test::resetGameGlobals();
    runtime.reset();
    SaveTest::TearDown();
  }

  static engine::Options headless() {
    engine::Options options;
    options.headless = true;
    return options;
  }

  void wait(double ms) { kelpra_test::wait(*runtime, ms); }

  std::unique_ptr<engine::Runtime> runtime;
  engine::audio::FakeMixer* mixer = nullptr;
  engine::device::FakeDevice* fake = nullptr;
};

}  // namespace game
