#pragma once

// The window's size between starts, kept in a small file of its own where a
// desktop keeps a program's settings: it belongs to this computer's screen,
// not to the player's save.
//
//   auto file = windowSizeFile({}, environment);   // ~/.config/kelpra/window-size
//   WindowSize size = readWindowSize(file).value_or(WindowSize{405, 720});
//   ... the player resizes the window ...
//   writeWindowSize(file, {540, 960});               // the file holds "540x960"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct WindowSize {
  int width = 0, height = 0;  // in the desktop's units (points), as SDL_CreateWindow takes them
  bool operator==(const WindowSize&) const = default;
};

using Environment = std::function<std::string(const char* name)>;  // "" when unset

// PROFILE/window-size with --profile, so that a test profile stays whole;
// else $XDG_CONFIG_HOME/kelpra/window-size or ~/.config/kelpra/window-size.
// Empty when there is no home to keep it in.
std::filesystem::path windowSizeFile(const std::filesystem::path& profile, const Environment& env);

// The size remembered in `file`; nothing when there is none yet. A file that
// cannot be read as a size is logged and left as it is.
std::optional<WindowSize> readWindowSize(const std::filesystem::path& file);

// Replaces the file whole (a new file renamed over the old), so that a start
// never finds half a size. False, logged, when it cannot be written.
bool writeWindowSize(const std::filesystem::path& file, WindowSize size);

}  // namespace engine
