// The reader of headless scripts on any text.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/runtime/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
  engine::parseScript(text);
  return 0;
}
