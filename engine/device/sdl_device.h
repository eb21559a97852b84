#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/device/device.h"

struct _SDL_Haptic;
struct ifaddrs;

namespace engine::device {

// What the command line says of the device in place of the machine (an empty
// or absent value: ask the machine).
struct DeviceOverrides {
  std::filesystem::path profile{};
  std::filesystem::path resources{};
  std::string lang{};
  std::string platform{};
  std::optional<bool> gyroscope{};
  std::optional<bool> network{};
};

// The device as SDL and the operating system report it, with whatever the
// command line overrides (--platform, --lang, --gyroscope, --network,
// --profile, --resources).
class SdlDevice final : public Device {
 public:
  explicit SdlDevice(const DeviceOverrides& options);
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  std::string platformName() const override { return platform_; }
  std::string languageCode() const override { return language_; }
  bool hasGyroscope() const override { return gyroscope_; }
  bool isNetworkOn() const override;
  void setNetworkOn(bool on) override { network_ = on; }
  std::filesystem::path resourceFolder() const override { return folders_.resources; }
  std::filesystem::path documentsFolder() const override { return folders_.documents; }
  std::filesystem::path cachesFolder() const override { return folders_.caches; }
  void vibrate(int ms) override;
  void showFault(const std::string& title, const std::string& message) override;
  void requestExit() override { exitRequested_ = true; }
  bool exitRequested() const override { return exitRequested_; }

  struct Folders {
    std::filesystem::path resources;
    std::filesystem::path documents;
    std::filesystem::path caches;
  };

  // The pieces below are what the constructor is made of, apart so that they
  // can be checked without a device.

  using Environment = std::function<std::string(const char* name)>;  // "" when unset

  // SDL's platform name as the game names it.
  static std::string gamePlatformName(const std::string& sdlPlatform);
  // Where the folders are: --resources or `resources` beside the program;
  // --profile DIR/documents and DIR/caches; else `prefPath` (SDL's per-user
  // folder, $XDG_DATA_HOME/kelpra/ on Linux) + documents and
  // $XDG_CACHE_HOME/kelpra (or ~/.cache/kelpra).
  static Folders folderLayout(const DeviceOverrides& options, const std::filesystem::path& programFolder,
                              const std::filesystem::path& prefPath, const Environment& env);
  // Whether one of the interfaces is a connection to a network: up, running,
  // not loopback, with an IPv4 address or an IPv6 one beyond the link.
  static bool anyConnectedInterface(const ifaddrs* interfaces);

 private:
  std::string platform_;
  std::string language_;
  bool gyroscope_ = false;
  std::optional<bool> network_;
  Folders folders_;
  _SDL_Haptic* haptic_ = nullptr;
  bool hapticTried_ = false;
  bool exitRequested_ = false;
};

}  // namespace engine::device
