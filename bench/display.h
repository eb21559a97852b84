#pragma once

// A window benchmark's X display: DISPLAY when it is set, else an Xvfb of the
// benchmark's own for as long as it runs.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

class Display {
 public:
  // Xvfb picks a free display number and writes it to the pipe.
  Display() {
    if (const char* given = std::getenv("DISPLAY"); given != nullptr && *given != '\0') {
      name_ = given;
      return;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                                     "800x1400x24", "-nolisten", "tcp"};
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, args.data(), environ) != 0) pid_ = -1;
    close(pipeEnds[1]);
    char number[16] = {};
    ssize_t got = pid_ > 0 ? read(pipeEnds[0], number, sizeof number - 1) : 0;
    close(pipeEnds[0]);
    if (got <= 0) return;
    name_ = ":" + std::string(number, number + std::strcspn(number, "\n"));
    setenv("DISPLAY", name_.c_str(), 1);
  }
  ~Display() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    unsetenv("DISPLAY");
  }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Empty when there is none and Xvfb did not start.
  const std::string& name() const { return name_; }
  // "Xvfb :3 (our own)" or ":0 (DISPLAY)"
  std::string described() const { return name_ + (pid_ > 0 ? " (an Xvfb of our own)" : " (DISPLAY)"); }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace bench
