// soundgen: makes the game's sound effects and music.
//   soundgen --resources DIR --work DIR
// writes DIR/sounds/ogg/NAME.ogg, DIR/sounds/caf/NAME.caf and DIR/music/KEY.mp3,
// keeping the WAVs they were encoded from in the work folder.
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "generate.h"

int main(int argc, char** argv) {
  soundgen::Folders folders;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--resources") {
      folders.resources = args[i + 1];
    } else if (args[i] == "--work") {
      folders.work = args[i + 1];
    } else {
      break;
    }
  }
  if (args.size() != 4 || folders.resources.empty() || folders.work.empty()) {
    std::cerr << "usage: soundgen --resources DIR --work DIR\n";
    return 2;
  }
  int failures = 0;
  for (const soundgen::Outcome& outcome : soundgen::makeAll(folders, std::thread::hardware_concurrency())) {
    if (!outcome.log.empty()) std::cout << "soundgen: " << outcome.log << "\n";
    if (!outcome.error.empty()) {
      std::cerr << "soundgen: " << outcome.error << "\n";
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
