#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine::device {

// What the game asks of the phone it runs on.
class Device {
 public:
  virtual ~Device() = default;

  // "Android", "iPhone OS", "Win" or "Mac OS X"; any other system gives its
  // own name ("Linux"), which the game treats as none of the four.
  virtual std::string platformName() const = 0;
  // The language part of the first preferred locale: "ja" for ja_JP.
  virtual std::string languageCode() const = 0;
  virtual bool hasGyroscope() const = 0;
  virtual bool isNetworkOn() const = 0;
  // Pins the network status (a script's "network on|off"); nothing asks the
  // machine again.
  virtual void setNetworkOn(bool on) = 0;

  // The shipped resources, the player's documents (the save database) and
  // the caches. The last two exist once the device is built.
  virtual std::filesystem::path resourceFolder() const = 0;
  virtual std::filesystem::path documentsFolder() const = 0;
  virtual std::filesystem::path cachesFolder() const = 0;

  // Vibrates when the device can; otherwise does nothing.
  virtual void vibrate(int ms) = 0;
  // Tells the player of a fault that keeps the game from starting, in a
  // window of the system's own, and returns once it is closed.
  virtual void showFault(const std::string& title, const std::string& message) = 0;

  // Asks the frame loop to end the application after the current frame.
  virtual void requestExit() = 0;
  virtual bool exitRequested() const = 0;
};

}  // namespace engine::device
