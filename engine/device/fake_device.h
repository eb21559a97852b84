#pragma once

#include <vector>

#include "engine/device/device.h"

namespace engine::device {

// A device for tests: every answer is a field the test sets.
class FakeDevice final : public Device {
 public:
  std::string platform = "Android";
  std::string language = "en";
  bool gyroscope = false;
  bool network = true;
  std::filesystem::path resources;
  std::filesystem::path documents;
  std::filesystem::path caches;
  std::vector<int> vibrations;  // the length of each vibration asked for
  bool exit = false;
  std::vector<std::string> faults;  // "title: message" of each fault shown

  std::string platformName() const override { return platform; }
  std::string languageCode() const override { return language; }
  bool hasGyroscope() const override { return gyroscope; }
  bool isNetworkOn() const override { return network; }
  void setNetworkOn(bool on) override { network = on; }
  std::filesystem::path resourceFolder() const override { return resources; }
  std::filesystem::path documentsFolder() const override { return documents; }
  std::filesystem::path cachesFolder() const override { return caches; }
  void vibrate(int ms) override { vibrations.push_back(ms); }
  void showFault(const std::string& title, const std::string& message) override {
    faults.push_back(title + ": " + message);
  }
  void requestExit() override { exit = true; }
  bool exitRequested() const override { return exit; }
};

}  // namespace engine::device
