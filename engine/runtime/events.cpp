#include "engine/runtime/events.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<std::string> keyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "back";
    case SDLK_VOLUMEUP:
      return "volumeUp";
    case SDLK_VOLUMEDOWN:
      return "volumeDown";
    default:
      return std::nullopt;
  }
}

namespace {

constexpr float kShakeAcceleration = 2.0f * SDL_STANDARD_GRAVITY;
constexpr double kShakeInterval = 500;  // ms: one shake of the phone, not one per sample

}  // namespace

WindowEvents::WindowEvents(Runtime& runtime) : runtime_(runtime) {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    SDL_SensorType type = SDL_SensorGetDeviceType(i);
    if (type == SDL_SENSOR_GYRO && !gyro_) gyro_ = SDL_SensorOpen(i);
    if (type == SDL_SENSOR_ACCEL && !accel_) accel_ = SDL_SensorOpen(i);
  }
}

WindowEvents::~WindowEvents() {
  if (gyro_) SDL_SensorClose(gyro_);
  if (accel_) SDL_SensorClose(accel_);
}

bool WindowEvents::handle(const SDL_Event& event, int windowWidth, int windowHeight) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      focus(event.window.event);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      runtime_.setFocused(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      runtime_.setFocused(true);
      break;
    case SDL_QUIT:
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      pointer(event, windowWidth, windowHeight);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      finger(event);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(event.key);
      break;
    case SDL_SENSORUPDATE:
      sensor(event.sensor);
      break;
    default:
      break;
  }
  return true;
}

void WindowEvents::focus(Uint8 windowEvent) {
  if (windowEvent == SDL_WINDOWEVENT_FOCUS_LOST || windowEvent == SDL_WINDOWEVENT_MINIMIZED) {
    runtime_.setFocused(false);
  } else if (windowEvent == SDL_WINDOWEVENT_FOCUS_GAINED || windowEvent == SDL_WINDOWEVENT_RESTORED) {
    runtime_.setFocused(true);
  }
}

void WindowEvents::pointer(const SDL_Event& event, int windowWidth, int windowHeight) {
  bool motion = event.type == SDL_MOUSEMOTION;
  if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID)
    return;  // the finger events carry it
  if (motion && !(event.motion.state & SDL_BUTTON_LMASK)) return;
  if (!motion && event.button.button != SDL_BUTTON_LEFT) return;
  const ContentArea& area = runtime_.contentArea();
  float px = (motion ? event.motion.x : event.button.x) * static_cast<float>(area.pixelWidth) /
             std::max(windowWidth, 1);
  float py = (motion ? event.motion.y : event.button.y) * static_cast<float>(area.pixelHeight) /
             std::max(windowHeight, 1);
  float x = px / area.scale + area.originX, y = py / area.scale + area.originY;
  Touch& touch = runtime_.touch();
  if (event.type == SDL_MOUSEBUTTONDOWN) touch.press(kMouseFinger, x, y);
  if (motion) touch.move(kMouseFinger, x, y);
  if (event.type == SDL_MOUSEBUTTONUP) touch.release(kMouseFinger, x, y);
}

void WindowEvents::finger(const SDL_Event& event) {
  const ContentArea& area = runtime_.contentArea();
  float x = event.tfinger.x * area.pixelWidth / area.scale + area.originX;
  float y = event.tfinger.y * area.pixelHeight / area.scale + area.originY;
  int id = static_cast<int>(event.tfinger.fingerId) + kFirstFinger;
  Touch& touch = runtime_.touch();
  if (event.type == SDL_FINGERDOWN) touch.press(id, x, y);
  if (event.type == SDL_FINGERMOTION) touch.move(id, x, y);
  if (event.type == SDL_FINGERUP) touch.release(id, x, y);
}

void WindowEvents::key(const SDL_KeyboardEvent& event) {
  bool down = event.type == SDL_KEYDOWN;
  SDL_Keycode code = event.keysym.sym;
  Sensors& sensors = runtime_.sensors();
  if (auto name = keyName(code)) {
    if (!event.repeat) runtime_.handleKey({*name, down ? KeyPhase::Down : KeyPhase::Up});
  } else if (code == SDLK_s && down && !event.repeat) {
    sensors.shake();
  } else if (code == SDLK_f && down && !event.repeat) {
    sensors.flick(runtime_.now());
  } else if (code == SDLK_UP || code == SDLK_DOWN) {
    float rate = code == SDLK_UP ? Sensors::kTiltRate : -Sensors::kTiltRate;
    sensors.setSteadyRate(down ? rate : 0);
  }
}

void WindowEvents::sensor(const SDL_SensorEvent& event) {
  if (gyro_ && event.which == SDL_SensorGetInstanceID(gyro_)) {
    runtime_.sensors().sensorSample({event.data[0], event.data[1], event.data[2], 0});
  } else if (accel_ && event.which == SDL_SensorGetInstanceID(accel_)) {
    acceleration(event.data[0], event.data[1], event.data[2]);
  }
}

void WindowEvents::acceleration(float x, float y, float z) {
  float size = std::sqrt(x * x + y * y + z * z);
  if (size > kShakeAcceleration && runtime_.now() - lastShake_ > kShakeInterval) {
    lastShake_ = runtime_.now();
    runtime_.sensors().shake();
  }
}

}  // namespace engine
