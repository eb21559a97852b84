#pragma once

// SDL's input events as the game knows them, in a window. The mouse is a
// finger; Escape (or Android's back) is the back key; on a computer S shakes
// the phone, F flicks it upward and Up / Down held tilt it; a phone's own
// gyroscope and accelerometer report through SDL's sensors.
//
//   engine::WindowEvents events(runtime);
//   while (SDL_PollEvent(&e)) if (!events.handle(e, windowWidth, windowHeight)) running = false;

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/runtime/runtime.h"

namespace engine {

struct ScriptCommand;

// The game's name for an SDL key, if the game cares about it.
std::optional<std::string> keyName(SDL_Keycode key);

class WindowEvents {
 public:
  // The finger ids the mouse and the phone's fingers use (a script uses 1).
  static constexpr int kMouseFinger = 0;
  static constexpr int kFirstFinger = 2;

  explicit WindowEvents(Runtime& runtime);
  ~WindowEvents();
  WindowEvents(const WindowEvents&) = delete;
  WindowEvents& operator=(const WindowEvents&) = delete;

  // `windowWidth` x `windowHeight`: the window in the mouse's coordinates,
  // which may differ from its pixels. False once the window is closed.
  bool handle(const SDL_Event& event, int windowWidth, int windowHeight);
  // A sample of the accelerometer (gravity included), m/s²: a hard one shakes.
  void acceleration(float x, float y, float z);

 private:
  // Each is written to the recording of the session, if there is one, and
  // then given to the game.
  void note(ScriptCommand command);
  void touch(TouchPhase phase, int id, float x, float y);
  void shake();

  void focus(Uint8 windowEvent);
  void pointer(const SDL_Event& event, int windowWidth, int windowHeight);
  void finger(const SDL_Event& event);
  void key(const SDL_KeyboardEvent& event);
  void sensor(const SDL_SensorEvent& event);

  Runtime& runtime_;
  SDL_Sensor* gyro_ = nullptr;
  SDL_Sensor* accel_ = nullptr;
  double lastShake_ = -1e9;
};

}  // namespace engine
