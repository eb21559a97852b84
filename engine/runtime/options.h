#pragma once

#include <ctime>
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
  std::filesystem::path record{};  // --record FILE: the session is written there as a script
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
  // The calendar at the start, "YYYY-MM-DD HH:MM:SS" local time; it moves on
  // with the game's clock. Empty: the machine's calendar.
  std::string date{};
  std::vector<std::pair<std::string, std::string>> dev;  // --dev NAME=VALUE, in order
  // --export-save FILE / --import-save FILE: the save written to or taken from
  // one file, headless, and the run ends.
  std::filesystem::path exportSave{};
  std::filesystem::path importSave{};
};

struct ParsedOptions {
  Options options{};
  std::string error{};  // empty when the command line was understood
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
// "WIDTHxHEIGHT" of two positive whole numbers, as --size takes it.
bool parseSize(const std::string& text, int& width, int& height);

// A date as --date writes it, or nothing when it is not one.
std::optional<std::tm> readDate(const std::string& text);
std::string dateText(const std::tm& date);

// Takes into `options` what a script's head fixes (seed, size, language,
// platform, gyroscope, date, developer switches). A value that the command
// line gives otherwise is an error, returned as its text; "" when they agree.
std::string adoptScriptHead(Options& options, const Options& head);
std::string helpText();
std::string versionText();

}  // namespace engine
