#pragma once

// Motion sensors: accelerometer shake events and gyroscope rotation rates.
//
//   auto shake = runtime.sensors().onShake([&] { castLine(); });
//   auto gyro = runtime.sensors().onGyroscope([&](const engine::GyroSample& s) { if (s.xRotation > 3) hook();
//   }); runtime.sensors().remove(shake);
//
// While a gyroscope listener exists and the device has a gyroscope, one sample
// is delivered per frame. On a computer the keys stand in: S shakes, F flicks
// the phone upward (a short burst of fast samples about x), Up / Down held tilt
// it toward / away (a steady rate).

#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/handle.h"

namespace engine {

struct GyroSample {
  float xRotation = 0, yRotation = 0, zRotation = 0;  // rad/s
  float deltaTime = 0;                                // s since the previous sample
};

class Sensors {
 public:
  static constexpr float kFlickRate = 6.0f;  // rad/s, above the hook-set threshold
  static constexpr double kFlickTime = 100;  // ms
  static constexpr float kTiltRate = 1.5f;   // rad/s, a clear tilt

  SensorListener onShake(std::function<void()> listener);
  SensorListener onGyroscope(std::function<void(const GyroSample&)> listener);
  void remove(SensorListener id);

  void shake();
  // A burst of kFlickRate samples for kFlickTime from `now`.
  void flick(double now);
  // A steady rate about x, held until changed (0 = still). Used by the Up/Down
  // keys and by the script's `gyro RATE`.
  void setSteadyRate(float rate) { steadyRate_ = rate; }
  // A sample from a real sensor; replaces the stand-ins for this frame.
  void sensorSample(const GyroSample& sample);

  // Delivers this frame's gyroscope sample (if there are listeners).
  void update(double now);

 private:
  void deliver(const GyroSample& sample);
  std::map<SensorListener, std::function<void()>> shakeListeners_;
  std::map<SensorListener, std::function<void(const GyroSample&)>> gyroListeners_;
  std::uint64_t next_ = 1;
  float steadyRate_ = 0;
  double flickUntil_ = -1;
  double lastSample_ = -1;
  bool realSample_ = false;
};

}  // namespace engine
