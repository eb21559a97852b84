#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/temp_folder.h"

// What `sox FILE -n stat` says about a sound file, by the name of each figure
// ("Length (seconds)", "Maximum amplitude", "RMS     amplitude", ...). Empty
// when sox cannot read the file.
inline std::map<std::string, double> soxStat(const std::filesystem::path& file) {
  std::map<std::string, double> figures;
  std::string command = "sox '" + file.string() + "' -n stat 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return figures;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text = line;
    std::size_t colon = text.find(':');
    if (colon == std::string::npos) continue;
    try {
      figures[text.substr(0, colon)] = std::stod(text.substr(colon + 1));
    } catch (...) {
      // a line that is not a figure
    }
  }
  pclose(pipe);
  return figures;
}
