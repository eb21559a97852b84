/*
 * Keeps shake and gyroscope listeners and calls them from copies of its maps. Real samples go out
 * as they arrive. Otherwise update() makes one from the flick or steady rate.
 */
#include "engine/input/sensors.h"

namespace engine {

SensorListener Sensors::onShake(std::function<void()> listener) {
  // One counter numbers both kinds of listener, so remove() can erase an id from both maps.
  SensorListener id(next_++);
  shakeListeners_[id] = std::move(listener);
  return id;
}

SensorListener Sensors::onGyroscope(std::function<void(const GyroSample&)> listener) {
  SensorListener id(next_++);
  gyroListeners_[id] = std::move(listener);
  return id;
}

void Sensors::remove(SensorListener id) {
  shakeListeners_.erase(id);
  gyroListeners_.erase(id);
}

void Sensors::shake() {
  auto listeners = shakeListeners_;  // a listener may remove itself
  for (auto& [id, listener] : listeners) {
    if (shakeListeners_.count(id)) listener();
  }
}

void Sensors::flick(double now) {
  flickUntil_ = now + kFlickTime;
}

void Sensors::sensorSample(const GyroSample& sample) {
  realSample_ = true;
  deliver(sample);
}

void Sensors::deliver(const GyroSample& sample) {
  auto listeners = gyroListeners_;
  for (auto& [id, listener] : listeners) {
    if (gyroListeners_.count(id)) listener(sample);
  }
}

void Sensors::update(double now) {
  double elapsed = lastSample_ < 0 ? 0 : now - lastSample_;
  // Stored before the early returns, so a listener added after an idle spell does not receive that
  // spell as its deltaTime.
  lastSample_ = now;
  if (realSample_) {
    realSample_ = false;
    return;
  }
  if (gyroListeners_.empty()) return;
  GyroSample sample;
  sample.xRotation = now < flickUntil_ ? kFlickRate : steadyRate_;
  sample.deltaTime = static_cast<float>(elapsed / 1000);
  deliver(sample);
}

}  // namespace engine
