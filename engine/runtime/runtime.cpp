#include "engine/runtime/runtime.h"

#include <cstdio>

namespace engine {

int runMain(int argc, char** argv, const BootFn&) {
  ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kelpra: %s\n%s", parsed.error.c_str(), usage().c_str());
    return 2;
  }
  return 0;
}

}  // namespace engine
