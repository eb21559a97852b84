#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the command line asks of a run. Every field left unset means "ask the
// device" (language, platform, gyroscope, network) or "use the default".
struct Options {
  bool help = false;     // --help: print the usage and stop
  bool version = false;  // --version: print the version and stop
  bool headless = false;
  std::filesystem::path script{};
  std::filesystem::path profile{};
  std::filesystem::path resources{};
  std::filesystem::path frameTimes{};  // --frame-times FILE: one line a frame (benchmarks)
  std::optional<unsigned> seed{};
  int width = 0;  // window size in pixels; 0 = the default for the mode
  int height = 0;
  std::string lang{};
  std::string platform{};
  std::optional<bool> gyroscope{};
  std::optional<bool> network{};
  std::vector<std::pair<std::string, std::string>> dev;  // --dev NAME=VALUE, in order
};

struct ParsedOptions {
  Options options{};
  std::string error{};  // empty when the command line was understood
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
// "WIDTHxHEIGHT" of two positive whole numbers, as --size takes it.
bool parseSize(const std::string& text, int& width, int& height);
std::string helpText();
std::string versionText();

}  // namespace engine
