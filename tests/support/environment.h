#pragma once

#include <functional>
#include <map>
#include <string>

namespace kelpra_test {

// An environment of these variables alone, as the folder helpers read one
// ("" for a variable that is not set).
inline std::function<std::string(const char*)> environment(std::map<std::string, std::string> values) {
  return [values](const char* name) {
    auto found = values.find(name);
    return found != values.end() ? found->second : std::string();
  };
}

}  // namespace kelpra_test
