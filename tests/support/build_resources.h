#pragma once

// The resource folder this build made (its pictures, sounds, data and fonts)
// as the engine's resource folder while the object lives; texts are measured
// and drawn with the fonts the game carries only when it is set.
//
//   kelpra_test::BuildResources resources;  // a member of the fixture

#include <filesystem>

#include "engine/display/image.h"

namespace kelpra_test {

class BuildResources {
 public:
  static std::filesystem::path folder() { return std::filesystem::path(KELPRA_BINARY_DIR) / "resources"; }

  BuildResources() : before_(engine::resourceFolder()) { engine::setResourceFolder(folder()); }
  ~BuildResources() { engine::setResourceFolder(before_); }
  BuildResources(const BuildResources&) = delete;
  BuildResources& operator=(const BuildResources&) = delete;

 private:
  std::filesystem::path before_;
};

}  // namespace kelpra_test
