// The reader of the server's material list on any reply body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/source/indicate/material_download.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem;
  game::source::indicate::readMaterialList(std::string(reinterpret_cast<const char*>(data), size), problem);
  return 0;
}
