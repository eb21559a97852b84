#pragma once

#include <functional>

#include "engine/runtime/options.h"

namespace engine {

// The running program: window or headless, its clock, its devices and the
// scene registry. The game receives it once, at boot, to register its scenes
// and enter the first one.
class Runtime {
 public:
  explicit Runtime(Options options) : options_(std::move(options)) {}
  const Options& options() const { return options_; }

 private:
  Options options_;
};

using BootFn = std::function<void(Runtime&)>;

// Parses the command line, builds the runtime, boots the game and runs the
// frame loop until the game ends. Returns the process exit code.
int runMain(int argc, char** argv, const BootFn& boot);

}  // namespace engine
