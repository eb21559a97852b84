#pragma once

#include <optional>

#include "engine/device/device.h"
#include "engine/device/sdl_device.h"

namespace engine::device {

// The phone as the browser shows it: the shipped resources in the page's
// package, the save and caches in the lasting folder, the network status,
// vibration and gyroscope as the browser reports them. The command line's
// overrides hold as on a computer.
class WebDevice final : public Device {
 public:
  explicit WebDevice(const DeviceOverrides& options);

  std::string platformName() const override { return platform_; }
  std::string languageCode() const override { return language_; }
  // A gyroscope counts once motion events have carried rotation rates.
  bool hasGyroscope() const override { return gyroscope_ ? *gyroscope_ : rotationSeen_; }
  bool isNetworkOn() const override;
  void setNetworkOn(bool on) override { network_ = on; }
  std::filesystem::path resourceFolder() const override { return resources_; }
  std::filesystem::path documentsFolder() const override { return documents_; }
  std::filesystem::path cachesFolder() const override { return caches_; }
  void vibrate(int ms) override;
  void showFault(const std::string& title, const std::string& message) override;
  // A page is never ended by the game; the browser's own back leaves it.
  void requestExit() override {}
  bool exitRequested() const override { return false; }

  void rotationSeen() { rotationSeen_ = true; }

 private:
  std::string platform_;
  std::string language_;
  std::optional<bool> gyroscope_;
  bool rotationSeen_ = false;
  std::optional<bool> network_;
  std::filesystem::path resources_;
  std::filesystem::path documents_;
  std::filesystem::path caches_;
};

}  // namespace engine::device
