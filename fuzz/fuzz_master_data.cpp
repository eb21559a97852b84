// The master-data reader on any bytes: a file of tab-separated rows whose
// every column is read as a number as well as a text.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "game/libs/data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream asText(text);
  game::data::readTable(asText, {});
  std::istringstream header(text.substr(0, text.find('\n')));
  std::string first;
  std::getline(header, first, '\t');
  std::istringstream asNumbers(text);
  game::data::readTable(asNumbers, {first, "id", "gold"});
  game::data::toNumber(text);
  return 0;
}
