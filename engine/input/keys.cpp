/*
 * Maps SDL key codes to the names key handlers compare; any key not listed gives nullopt.
 */
#include "engine/input/keys.h"

namespace engine {

std::optional<std::string> keyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "back";
    case SDLK_VOLUMEUP:
      return "volumeUp";
    case SDLK_VOLUMEDOWN:
      return "volumeDown";
    default:
      return std::nullopt;
  }
}

}  // namespace engine
