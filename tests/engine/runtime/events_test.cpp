/*
 * Feeds hand-built SDL events to WindowEvents and checks what comes out of the runtime: touches,
 * keys, shakes and gyroscope samples. The fixture builds a Runtime on fake devices, and send()
 * passes each event with the window's size, from which mouse pixels become content units.
 * Gyroscope samples come as advance() moves time on, so those tests alternate key events with time
 * steps. With a Recorder attached, the same input is also written out as script lines.
 */
#include "engine/runtime/events.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/fake_mixer.h"
#include "engine/device/fake_device.h"
#include "engine/display/shapes.h"
#include "engine/net/fake_http_client.h"
#include "engine/runtime/recorder.h"
#include "tests/support/temp_folder.h"

using namespace engine;

namespace {

// A 405 x 720 window, as on a computer: content is drawn at 0.5625 pixels a unit.
struct Window : ::testing::Test {
  device::FakeDevice* device = nullptr;
  std::unique_ptr<Runtime> runtime;
  // Declared after the runtime it is built on, so that it is destroyed first.
  std::unique_ptr<WindowEvents> events;
  std::vector<std::string> log;

  void SetUp() override {
    auto d = std::make_unique<device::FakeDevice>();
    // Kept before the move below gives the device to the runtime, which owns it from then on.
    device = d.get();
    device->gyroscope = true;
    runtime = std::make_unique<Runtime>(
        Options{},
        Devices{std::make_unique<audio::FakeMixer>(), std::make_unique<net::FakeHttpClient>(), std::move(d)},
        405, 720);
    events = std::make_unique<WindowEvents>(*runtime);
  }

  // A true result means that the loop goes on; closing the window is the case here that returns
  // false.
  void send(SDL_Event e) { EXPECT_TRUE(events->handle(e, 405, 720)); }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion = {type, 0, 0, 0, SDL_BUTTON_LMASK, x, y, 0, 0};
    } else {
      // The values follow the field order of SDL's struct. The state field is 0 for presses too,
      // so the event's type alone tells a press from a release.
      e.button = {type, 0, 0, 0, SDL_BUTTON_LEFT, 0, 1, 0, x, y};
    }
    send(e);
  }
  void key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = code;
    send(e);
  }
};

}  // namespace

TEST_F(Window, TheMouseIsAFingerInContentCoordinates) {
  auto button = newRect({.x = 360, .y = 640, .width = 100, .height = 100, .parent = &runtime->sceneLayer()});
  button->onTouch = [&](const TouchEvent& e) {
    // Indexed by the phase's numeric value, so the names must stay in the order of the
    // enumerators.
    const char* phases[] = {"began", "moved", "ended", "cancelled"};
    log.push_back(std::string(phases[static_cast<int>(e.phase)]) + " " + std::to_string(int(e.x)) + "," +
                  std::to_string(int(e.y)));
    runtime->touch().setFocus(button, e.id);
    return true;
  };
  mouse(SDL_MOUSEBUTTONDOWN, 202, 360);  // the window's centre
  mouse(SDL_MOUSEMOTION, 225, 360);
  mouse(SDL_MOUSEBUTTONUP, 225, 360);
  // Pixels are divided by 0.5625: 202 becomes 359.11, which the cast to int cuts to 359, while 225
  // becomes exactly 400 and 360 becomes 640.
  EXPECT_EQ(log, (std::vector<std::string>{"began 359,640", "moved 400,640", "ended 400,640"}));
}

TEST_F(Window, EscapeIsTheBackKey) {
  std::vector<std::string> keys;
  runtime->setKeyHandler([&](const KeyEvent& e) {
    keys.push_back(e.name + (e.phase == KeyPhase::Down ? " down" : " up"));
    return true;
  });
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYUP, SDLK_ESCAPE);
  // A letter key is sent as well, to show that it does not reach the key handler.
  key(SDL_KEYDOWN, SDLK_a);
  EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up"}));
}

TEST_F(Window, KeysStandInForThePhonesMotion) {
  int shakes = 0;
  std::vector<float> rates;
  runtime->sensors().onShake([&] { ++shakes; });
  runtime->sensors().onGyroscope([&](const GyroSample& s) { rates.push_back(s.xRotation); });
  key(SDL_KEYDOWN, SDLK_s);
  EXPECT_EQ(shakes, 1);

  // Each step of time yields a sample for the keys held at that moment: up, then down, then none,
  // then the flick. These are rates 0 to 3 below.
  key(SDL_KEYDOWN, SDLK_UP);
  runtime->advance(16);
  key(SDL_KEYUP, SDLK_UP);
  key(SDL_KEYDOWN, SDLK_DOWN);
  runtime->advance(16);
  key(SDL_KEYUP, SDLK_DOWN);
  runtime->advance(16);
  key(SDL_KEYDOWN, SDLK_f);
  runtime->advance(16);
  // A flick runs out by itself without a key release, and ten more steps, 160 ms, are enough for
  // it.
  for (int i = 0; i < 10; ++i) runtime->advance(16);
  ASSERT_GE(rates.size(), 5u);
  EXPECT_FLOAT_EQ(rates[0], Sensors::kTiltRate);
  EXPECT_FLOAT_EQ(rates[1], -Sensors::kTiltRate);
  EXPECT_FLOAT_EQ(rates[2], 0);
  EXPECT_FLOAT_EQ(rates[3], Sensors::kFlickRate);
  EXPECT_FLOAT_EQ(rates.back(), 0);  // the flick is over
}

TEST_F(Window, ClosingTheWindowEndsTheLoop) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  EXPECT_FALSE(events->handle(e, 405, 720));
}

// The player's own input in a window, recorded: what a headless replay needs.
TEST_F(Window, ARecordedWindowSessionWritesThePlayersInputAsScriptLines) {
  const std::filesystem::path folder = kelpra_test::freshTempFolder("window-record");
  Recorder recorder(folder / "session.txt");
  runtime->setRecorder(&recorder);
  mouse(SDL_MOUSEBUTTONDOWN, 202, 360);
  mouse(SDL_MOUSEMOTION, 210, 370);
  runtime->advance(Runtime::kFrameMs);
  mouse(SDL_MOUSEBUTTONUP, 210, 370);
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYUP, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_s);
  key(SDL_KEYDOWN, SDLK_f);
  key(SDL_KEYDOWN, SDLK_UP);
  runtime->advance(Runtime::kFrameMs);
  key(SDL_KEYUP, SDLK_UP);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(lost);
  // The runtime lets go of the recorder before it is finished. No quit event was sent, so the
  // script's last line comes from ending the recording.
  runtime->setRecorder(nullptr);
  recorder.finish();

  std::ifstream in(folder / "session.txt");
  std::stringstream text;
  text << in.rdbuf();
  // An "at" line appears once for all input at the same time, and the second frame ends at 2 x
  // 16.667 = 33.333. Positions are in content units: 210 / 0.5625 = 373.33 and 370 / 0.5625 =
  // 657.78.
  EXPECT_EQ(text.str(),
            "at 0\n"
            "press 359.1111 640\n"
            "move 373.33334 657.7778\n"
            "at 16.667\n"
            "release 373.33334 657.7778\n"
            "key back\n"
            "shake\n"
            "flick\n"
            "gyro 1.5\n"
            "at 33.333\n"
            "gyro 0\n"
            "focus lost\n"
            "quit\n");
  std::filesystem::remove_all(folder);
}
