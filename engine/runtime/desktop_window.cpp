/*
 * Sets the desktop window's icon, moves the window in and out of the full screen, and works out
 * where a picture of the screen goes. The text from readUserDirs feeds picturesFolder, and
 * screenPictureFile turns that folder into a file name not yet taken. These steps create neither
 * folder nor file. Only the toggle carries anything from one call to the next.
 */
#include "engine/runtime/desktop_window.h"

#include <SDL_image.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

bool setWindowIcon(SDL_Window* window, const std::filesystem::path& iconFile) {
  SDL_Surface* icon = IMG_Load(iconFile.c_str());
  if (!icon) {
    log("the window's icon " + iconFile.string() + " cannot be read: " + IMG_GetError());
    return false;
  }
  SDL_SetWindowIcon(window, icon);
  // SDL has copied the icon's pixels by now, so the surface can go at once.
  SDL_FreeSurface(icon);
  return true;
}

void FullscreenToggle::toggle(SDL_Window* window) {
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    // Read before the switch, since afterwards SDL would report the full screen's own place and
    // size.
    SDL_GetWindowPosition(window, &x_, &y_);
    SDL_GetWindowSize(window, &width_, &height_);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window, 0);
  // Both are still 0 when the window began in the full screen, so there is nothing to put back.
  if (width_ > 0 && height_ > 0) {
    SDL_SetWindowSize(window, width_, height_);
    SDL_SetWindowPosition(window, x_, y_);
  }
}

std::filesystem::path picturesFolder(const std::filesystem::path& profile, const Environment& env,
                                     const std::string& userDirs) {
  if (!profile.empty()) return profile / "pictures" / "Kelpra";
  std::string home = env("HOME");
  // The line the desktop writes: XDG_PICTURES_DIR="$HOME/Pictures" (or an absolute path).
  static const std::regex line(R"re((?:^|\n)\s*XDG_PICTURES_DIR\s*=\s*"([^"\n]*)")re");
  std::smatch found;
  // Only white space may precede the name on its line, so a line commented out with # does not
  // match.
  if (std::regex_search(userDirs, found, line)) {
    std::string folder = found[1];
    // With HOME=/home/me, "$HOME/Bilder" loses its first 5 characters and becomes
    // "/home/me/Bilder".
    if (folder.rfind("$HOME", 0) == 0 && !home.empty()) folder = home + folder.substr(5);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // "$HOME/" alone is the desktop's way of saying there is no such folder.
    if (!folder.empty() && folder.front() == '/' && folder != home)
      return std::filesystem::path(folder) / "Kelpra";
  }
  if (home.empty()) return {};
  return std::filesystem::path(home) / "Pictures" / "Kelpra";
}

std::string readUserDirs(const Environment& env) {
  std::filesystem::path file;
  if (std::string config = env("XDG_CONFIG_HOME"); !config.empty())
    file = std::filesystem::path(config) / "user-dirs.dirs";
  else if (std::string home = env("HOME"); !home.empty())
    file = std::filesystem::path(home) / ".config" / "user-dirs.dirs";
  // When the path is empty or the file is absent the stream fails to open, nothing is copied and
  // the result is "".
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path screenPictureFile(const std::filesystem::path& folder, std::time_t when) {
  char stamp[32];
  std::tm local{};
  localtime_r(&when, &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  std::string name = std::string("kelpra-") + stamp;
  std::filesystem::path file = folder / (name + ".png");
  std::error_code error;
  // With an error code exists() does not throw: a folder that cannot be examined counts as free
  // and ends the search.
  for (int n = 2; std::filesystem::exists(file, error); ++n) file = folder / (name + "-" + std::to_string(n) + ".png");
  return file;
}

}  // namespace engine
