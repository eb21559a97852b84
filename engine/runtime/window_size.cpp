/*
 * Keeps the window's size between runs in a one-line text file: finds its path, reads it and
 * writes it. An empty path from windowSizeFile means there is no place for it, which
 * readWindowSize answers with nothing and writeWindowSize with false.
 */
#include "engine/runtime/window_size.h"

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/runtime/options.h"

namespace engine {
namespace {

// Larger than any screen; a bigger number is a damaged file, not a window.
constexpr int kLargestSide = 16384;

void logDamaged(const std::filesystem::path& file, const std::string& why) {
  log("the window size in " + file.string() + " is ignored: " + why);
}

}  // namespace

std::filesystem::path windowSizeFile(const std::filesystem::path& profile, const Environment& env) {
  if (!profile.empty()) return profile / "window-size";
  if (std::string config = env("XDG_CONFIG_HOME"); !config.empty())
    return std::filesystem::path(config) / "kelpra" / "window-size";
  if (std::string home = env("HOME"); !home.empty())
    return std::filesystem::path(home) / ".config" / "kelpra" / "window-size";
  return {};
}

std::optional<WindowSize> readWindowSize(const std::filesystem::path& file) {
  std::error_code error;
  if (file.empty() || !std::filesystem::exists(file, error)) return std::nullopt;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // An empty file gets past this check, since it is `text` and not `in` that fails when there is
  // nothing to copy.
  if (!in) {
    logDamaged(file, "it cannot be read");
    return std::nullopt;
  }
  std::string line = text.str();
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  WindowSize size;
  if (!parseSize(line, size.width, size.height) || size.width > kLargestSide || size.height > kLargestSide) {
    logDamaged(file, "\"" + excerpt(line, 40) + "\" is not WIDTHxHEIGHT");
    return std::nullopt;
  }
  return size;
}

bool writeWindowSize(const std::filesystem::path& file, WindowSize size) {
  if (file.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // Beside the old file, so that the rename stays within one directory.
  std::filesystem::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    out << size.width << 'x' << size.height << '\n';
    // Closed before the check so that a failed flush shows in the stream's state; the destructor
    // would report nothing.
    out.close();
    if (!out) error = std::make_error_code(std::errc::io_error);
  }
  if (!error) std::filesystem::rename(part, file, error);
  if (error) {
    log("the window size was not kept in " + file.string() + ": " + error.message());
    // Comes after the log line because it writes its own result into `error`.
    std::filesystem::remove(part, error);
    return false;
  }
  return true;
}

}  // namespace engine
