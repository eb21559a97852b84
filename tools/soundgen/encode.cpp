/*
 * Picks an encoder by the output's extension, starts it as a child process and waits for it to
 * end. encode() turns down an unknown extension or an absent input before starting anything, and
 * passes a failure back as text, where the empty string means success.
 */
#include "encode.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace soundgen {

std::vector<std::string> encoderCommand(const std::filesystem::path& wav, const std::filesystem::path& out) {
  std::string extension = out.extension().string();
  // A fixed stream serial keeps the .ogg files identical from build to build.
  if (extension == ".ogg")
    return {"oggenc", "--quiet", "--serial", "1", "-q", "4", "-o", out.string(), wav.string()};
  if (extension == ".caf") return {"sox", wav.string(), "-b", "16", out.string()};
  if (extension == ".mp3")
    return {"lame", "--quiet", "--noreplaygain", "-b", "128", wav.string(), out.string()};
  return {};
}

namespace {

std::string run(const std::vector<std::string>& command) {
  // The pointers reach into the strings of `command`, which must outlive the call; posix_spawnp
  // needs a null at the end of the list.
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  int failed = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
  if (failed != 0) return "cannot start " + command[0] + ": " + std::strerror(failed);
  int status = 0;
  // A signal may interrupt the wait; waiting again still reaps the child.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return "lost track of " + command[0] + ": " + std::strerror(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  // This is the raw wait status: on Linux an exit code of 1 reads as 256.
  return command[0] + " ended with status " + std::to_string(status);
}

}  // namespace

std::string encode(const std::filesystem::path& wav, const std::filesystem::path& out) {
  std::vector<std::string> command = encoderCommand(wav, out);
  if (command.empty())
    return "no encoder makes \"" + out.extension().string() + "\" files (" + out.string() + ")";
  std::error_code error;
  if (!std::filesystem::is_regular_file(wav, error)) return "no sound to encode at " + wav.string();
  std::string failure = run(command);
  return failure.empty() ? "" : "cannot make " + out.string() + ": " + failure;
}

}  // namespace soundgen
