/*
 * Turns SDL's events into calls on the runtime. handle() sorts an event by type and passes it to a
 * private handler, which converts coordinates or key codes for the touch, key or sensor side of
 * the game. Input meant for a recording goes through note() first and to the game straight after,
 * so both get it in the same frame. Focus changes skip note(), because Runtime::setFocused records
 * them itself.
 */
#include "engine/runtime/events.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/recorder.h"
#include "engine/runtime/script.h"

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

// Gravity is part of the reading, so a phone at rest already shows about 1 g; the threshold of 2 g
// is about 19.6 m/s².
constexpr float kShakeAcceleration = 2.0f * SDL_STANDARD_GRAVITY;
constexpr double kShakeInterval = 500;  // ms: one shake of the phone, not one per sample

using Kind = ScriptCommand::Kind;

// A script's fingers are numbered from 1; the mouse's 0 is written as 1,
// which no finger of the window uses.
int scriptFinger(int id) { return id == WindowEvents::kMouseFinger ? 1 : id; }

}  // namespace

void WindowEvents::note(ScriptCommand command) {
  if (Recorder* recorder = runtime_.recorder()) recorder->input(command);
}

void WindowEvents::touch(TouchPhase phase, int id, float x, float y) {
  Kind kind = phase == TouchPhase::Began ? Kind::Press : phase == TouchPhase::Moved ? Kind::Move : Kind::Release;
  ScriptCommand command{kind};
  command.x = x;
  command.y = y;
  // The recording gets the script's number, while Touch below keeps the window's own id: a mouse
  // press is noted as finger 1 and pressed as 0.
  command.finger = scriptFinger(id);
  note(command);
  Touch& touch = runtime_.touch();
  if (kind == Kind::Press) touch.press(id, x, y);
  if (kind == Kind::Move) touch.move(id, x, y);
  if (kind == Kind::Release) touch.release(id, x, y);
}

void WindowEvents::shake() {
  note(ScriptCommand{Kind::Shake});
  runtime_.sensors().shake();
}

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

// One change may be reported both as a focus event and as a minimise or restore; setFocused
// ignores a state it already has, so the second has no effect.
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
  // A motion event carries a mask of the held buttons. Hovering without the left button is
  // dropped, so the mouse acts as a single finger.
  if (motion && !(event.motion.state & SDL_BUTTON_LMASK)) return;
  if (!motion && event.button.button != SDL_BUTTON_LEFT) return;
  const ContentArea& area = runtime_.contentArea();
  // Window units become pixels here and content units below. In a window 405 wide with 810 pixels,
  // x = 100 is pixel 200, and at scale 2 with originX 0 that is 100 again. The max keeps a window
  // of zero size from dividing by zero.
  float px = (motion ? event.motion.x : event.button.x) * static_cast<float>(area.pixelWidth) /
             std::max(windowWidth, 1);
  float py = (motion ? event.motion.y : event.button.y) * static_cast<float>(area.pixelHeight) /
             std::max(windowHeight, 1);
  float x = px / area.scale + area.originX, y = py / area.scale + area.originY;
  if (event.type == SDL_MOUSEBUTTONDOWN) touch(TouchPhase::Began, kMouseFinger, x, y);
  if (motion) touch(TouchPhase::Moved, kMouseFinger, x, y);
  if (event.type == SDL_MOUSEBUTTONUP) touch(TouchPhase::Ended, kMouseFinger, x, y);
}

void WindowEvents::finger(const SDL_Event& event) {
  const ContentArea& area = runtime_.contentArea();
  // SDL gives a finger's place as a fraction of the window, so the window's size isn't needed: 0.5
  // of 720 pixels is pixel 360.
  float x = event.tfinger.x * area.pixelWidth / area.scale + area.originX;
  float y = event.tfinger.y * area.pixelHeight / area.scale + area.originY;
  int id = static_cast<int>(event.tfinger.fingerId) + kFirstFinger;
  if (event.type == SDL_FINGERDOWN) touch(TouchPhase::Began, id, x, y);
  if (event.type == SDL_FINGERMOTION) touch(TouchPhase::Moved, id, x, y);
  if (event.type == SDL_FINGERUP) touch(TouchPhase::Ended, id, x, y);
}

void WindowEvents::key(const SDL_KeyboardEvent& event) {
  bool down = event.type == SDL_KEYDOWN;
  SDL_Keycode code = event.keysym.sym;
  Sensors& sensors = runtime_.sensors();
  if (auto name = keyName(code)) {
    // The game acts on the back key going down; a script's `key back` is
    // both phases at once.
    if (*name == "back" && down && !event.repeat) {
      ScriptCommand back{Kind::Key};
      back.text = *name;
      note(back);
    }
    if (!event.repeat) runtime_.handleKey({*name, down ? KeyPhase::Down : KeyPhase::Up});
  } else if (code == SDLK_s && down && !event.repeat) {
    shake();
  } else if (code == SDLK_f && down && !event.repeat) {
    note(ScriptCommand{Kind::Flick});
    sensors.flick(runtime_.now());
  } else if (code == SDLK_UP || code == SDLK_DOWN) {
    ScriptCommand gyro{Kind::Gyro};
    // Holding Up turns at +kTiltRate and Down at -kTiltRate; the key's release sets the rate back
    // to 0.
    gyro.x = down ? (code == SDLK_UP ? Sensors::kTiltRate : -Sensors::kTiltRate) : 0;
    note(gyro);
    sensors.setSteadyRate(gyro.x);
  }
}

void WindowEvents::sensor(const SDL_SensorEvent& event) {
  // An update names its sensor by instance id, not by the index used to open it, so the ids are
  // compared.
  if (gyro_ && event.which == SDL_SensorGetInstanceID(gyro_)) {
    ScriptCommand sample{Kind::Sample};
    sample.x = event.data[0];
    sample.y = event.data[1];
    sample.z = event.data[2];
    note(sample);
    runtime_.sensors().sensorSample({sample.x, sample.y, sample.z, 0});
  } else if (accel_ && event.which == SDL_SensorGetInstanceID(accel_)) {
    acceleration(event.data[0], event.data[1], event.data[2]);
  }
}

// The length of the vector is used, so the way the phone is held makes no difference: (15, 15, 5)
// has length 21.8 and counts as a shake. The recording gets the shake, not the samples behind it.
void WindowEvents::acceleration(float x, float y, float z) {
  float size = std::sqrt(x * x + y * y + z * z);
  // lastShake_ starts far in the past, so the first hard sample passes. After a shake at 1000 ms,
  // one at 1400 is ignored and one at 1501 counts.
  if (size > kShakeAcceleration && runtime_.now() - lastShake_ > kShakeInterval) {
    lastShake_ = runtime_.now();
    shake();
  }
}

}  // namespace engine
