#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/fake_mixer.h"
#include "engine/device/fake_device.h"
#include "engine/net/fake_http_client.h"
#include "engine/runtime/runtime.h"
#include "game/libs/globals.h"
#include "tests/game/libs/save_fixture.h"

namespace game {

// A headless runtime over the fakes, made the game's App for the test.
class RuntimeTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    auto fakeMixer = std::make_unique<engine::audio::FakeMixer>();
    auto fakeDevice = std::make_unique<engine::device::FakeDevice>(device);
    mixer = fakeMixer.get();
    fake = fakeDevice.get();
    fake->resources = "res";
    runtime = std::make_unique<engine::Runtime>(
        headless(),
        engine::Devices{std::move(fakeMixer), std::make_unique<engine::net::FakeHttpClient>(),
                        std::move(fakeDevice)},
        720, 1280);
    App = runtime.get();
  }
  void TearDown() override {
    App = nullptr;
    runtime.reset();
    SaveTest::TearDown();
  }

  static engine::Options headless() {
    engine::Options options;
    options.headless = true;
    return options;
  }

  // Moves the clock on in frames, as the loop would.
  void wait(double ms) {
    for (double passed = 0; passed < ms; passed += 10) runtime->advance(10);
  }

  std::unique_ptr<engine::Runtime> runtime;
  engine::audio::FakeMixer* mixer = nullptr;
  engine::device::FakeDevice* fake = nullptr;
};

}  // namespace game
