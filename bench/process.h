#pragma once

// Running the game and other programs from a benchmark, as a tester would
// from the shell, timing them by the wall clock.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

struct Run {
  double ms = 0;
  int status = -1;
  std::string output;  // what it wrote to stdout and stderr
};

// Starts `argv` with stdout and stderr going to `outputFile`; -1 when it cannot start.
inline pid_t spawn(const std::vector<std::string>& argv, const std::string& outputFile = "/dev/null") {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `argv` to its end with stdout and stderr going to `outputFile`.
inline Run run(const std::vector<std::string>& argv, const std::string& outputFile = "/dev/null") {
  Run result;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = spawn(argv, outputFile);
  if (pid > 0) waitpid(pid, &result.status, 0);
  result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  result.output = readFile(outputFile);
  return result;
}

// As run(), but ended with SIGTERM once `limitMs` has passed.
inline Run runAtMost(const std::vector<std::string>& argv, const std::string& outputFile, double limitMs) {
  Run result;
  const auto start = std::chrono::steady_clock::now();
  const auto limit = start + std::chrono::milliseconds(static_cast<long>(limitMs));
  pid_t pid = spawn(argv, outputFile);
  while (pid > 0) {
    if (waitpid(pid, &result.status, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() > limit) {
      kill(pid, SIGTERM);
      waitpid(pid, &result.status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  result.output = readFile(outputFile);
  return result;
}

// The game's material server on 127.0.0.1, for as long as the benchmark runs.
class MaterialServer {
 public:
  MaterialServer(const std::string& build, int port) : port_(port) {
    pid_ = spawn({build + "/kelpra-material-server", "--host", "127.0.0.1", "--port", std::to_string(port),
                  "--root", build + "/materials"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ~MaterialServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  MaterialServer(const MaterialServer&) = delete;
  MaterialServer& operator=(const MaterialServer&) = delete;
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int port_;
  pid_t pid_ = -1;
};

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline std::string writeScript(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
  return path;
}

}  // namespace bench
