/*
 * Finds an easing by its exact, case-sensitive name in a table built on the first call; unknown
 * names give nullopt.
 */
#include "engine/motion/easing.h"

#include <map>

namespace engine {

std::optional<Easing> easingByName(const std::string& name) {
  // An Easing added to the enum needs a row here too, or its name is reported as unknown.
  static const std::map<std::string, Easing> names = {
      {"linear", Easing::Linear},         {"inQuad", Easing::InQuad},         {"outQuad", Easing::OutQuad},
      {"inOutQuad", Easing::InOutQuad},   {"inQuart", Easing::InQuart},       {"outQuart", Easing::OutQuart},
      {"inOutQuart", Easing::InOutQuart}, {"inExpo", Easing::InExpo},         {"outExpo", Easing::OutExpo},
      {"inOutExpo", Easing::InOutExpo},   {"inBack", Easing::InBack},         {"outBack", Easing::OutBack},
      {"inOutBack", Easing::InOutBack},   {"outElastic", Easing::OutElastic},
  };
  auto found = names.find(name);
  if (found == names.end()) return std::nullopt;
  return found->second;
}

}  // namespace engine
