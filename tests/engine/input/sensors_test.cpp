/*
 * Checks that gyroscope and shake listeners hear what the sensors report, whether the samples are
 * made up on update() or come from a real device.
 */
#include "engine/input/sensors.h"

#include <gtest/gtest.h>

#include <vector>

using engine::GyroSample;
using engine::Sensors;

TEST(Sensors, AFlickIsAShortBurstAboveTheSteadyRate) {
  Sensors sensors;
  std::vector<float> rates;
  auto id = sensors.onGyroscope([&](const GyroSample& s) { rates.push_back(s.xRotation); });
  sensors.setSteadyRate(Sensors::kTiltRate);
  sensors.update(0);
  sensors.flick(0);
  for (double t = 16; t <= 200; t += 16) sensors.update(t);
  ASSERT_GE(rates.size(), 8u);
  EXPECT_FLOAT_EQ(rates[0], Sensors::kTiltRate);
  EXPECT_FLOAT_EQ(rates[1], Sensors::kFlickRate);
  EXPECT_GT(Sensors::kFlickRate, 3);  // enough to set the hook
  EXPECT_FLOAT_EQ(rates.back(), Sensors::kTiltRate);
  sensors.remove(id);
  sensors.update(300);
  // One sample at 0 and twelve from 16 to 192 make 13; the update at 300 adds none after the
  // removal.
  EXPECT_EQ(rates.size(), 13u);
}

TEST(Sensors, ARealSampleTakesTheFramesPlace) {
  Sensors sensors;
  std::vector<float> rates;
  sensors.onGyroscope([&](const GyroSample& s) { rates.push_back(s.xRotation); });
  // The frame's update adds no sample of its own after this one.
  sensors.sensorSample({2.5f, 0, 0, 0.01f});
  sensors.update(16);
  EXPECT_EQ(rates, (std::vector<float>{2.5f}));
}

TEST(Sensors, ShakeListenersMayRemoveThemselves) {
  Sensors sensors;
  int shakes = 0;
  // Declared ahead of the listener, which refers to it and reads it only once a shake comes.
  engine::SensorListener id{};
  id = sensors.onShake([&] {
    ++shakes;
    sensors.remove(id);
  });
  sensors.shake();
  sensors.shake();
  EXPECT_EQ(shakes, 1);
}
