#pragma once

// What the desktop's window does beyond drawing the game: the taskbar's icon,
// F11 to the full screen and back to the same place, and F12 to keep a
// picture of the screen.
//
//   setWindowIcon(window, resources / "icon.png");
//   FullscreenToggle fullscreen;
//   fullscreen.toggle(window);   // to the full screen, the window's place kept
//   fullscreen.toggle(window);   // back where it was, as large as it was
//   auto file = screenPictureFile(picturesFolder({}, env, userDirs), now);
//                                 // ~/Pictures/Kelpra/kelpra-2027-01-04-103012.png

#include <SDL.h>

#include <ctime>
#include <filesystem>

#include "engine/runtime/window_size.h"

namespace engine {

// False, logged once, when the icon cannot be read: the window keeps the
// desktop's own picture.
bool setWindowIcon(SDL_Window* window, const std::filesystem::path& iconFile);

// SDL leaves the window's size and place to the window manager when it leaves
// the full screen; a bare X server has none, so the toggle puts them back.
class FullscreenToggle {
 public:
  void toggle(SDL_Window* window);

 private:
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

// The folder the player's pictures go to: PROFILE/pictures with --profile (a
// test profile stays whole); else the desktop's pictures folder as
// ~/.config/user-dirs.dirs names it (`userDirs` is that file's text, "" when
// there is none), else ~/Pictures; a `Kelpra` folder below it. Empty when
// there is no home.
std::filesystem::path picturesFolder(const std::filesystem::path& profile, const Environment& env,
                                     const std::string& userDirs);

// The text of the desktop's user-dirs.dirs ($XDG_CONFIG_HOME or ~/.config), "" when absent.
std::string readUserDirs(const Environment& env);

// kelpra-YYYY-MM-DD-HHMMSS.png in `folder`, at the local time `when`; a
// picture taken in the same second gets -2, -3 ... rather than replacing one.
std::filesystem::path screenPictureFile(const std::filesystem::path& folder, std::time_t when);

}  // namespace engine
