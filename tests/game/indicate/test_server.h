#pragma once

// Servers on 127.0.0.1 for the material download tests.
//
// ScriptedServer answers every request with what the test's handler says and
// can hold its replies back until the test lets them go, so that the test can
// count how many requests are in flight at the server.
//
// MaterialServerProcess runs the game's own material server over a data
// folder and a materials tree of the test's.
//
// NginxProcess serves a materials tree with nginx, through the site file
// that production uses.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace game::testing {

// Waits, in wall-clock time, until `done` holds; false after `limitMs`.
inline bool eventually(const std::function<bool()>& done, int limitMs = 5000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class ScriptedServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
  };
  using Handler = std::function<Reply(const std::string& target)>;

  explicit ScriptedServer(Handler handler) : handler_(std::move(handler)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listen_, 64);
    socklen_t length = sizeof address;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~ScriptedServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
    ::close(listen_);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // While held, each request waits at the server for release().
  void hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void release(int count = 1) {
    {
      std::lock_guard lock(mutex_);
      released_ += count;
    }
    changed_.notify_all();
  }
  void releaseAll() {
    {
      std::lock_guard lock(mutex_);
      holding_ = false;
    }
    changed_.notify_all();
  }

  int inFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
  }
  int mostInFlight() const {
    std::lock_guard lock(mutex_);
    return mostInFlight_;
  }
  // Every request target ("/dl/a.png?v=1") in the order they arrived.
  std::vector<std::string> targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }

 private:
  void acceptLoop() {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
      }
      pollfd ready{listen_, POLLIN, 0};
      if (::poll(&ready, 1, 20) <= 0) continue;
      int socket = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (socket < 0) continue;
      connections_.emplace_back([this, socket] { answer(socket); });
    }
  }

  void answer(int socket) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<size_t>(got));
    }
    size_t start = request.find(' ') + 1;
    std::string target = request.substr(start, request.find(' ', start) - start);
    {
      std::unique_lock lock(mutex_);
      targets_.push_back(target);
      mostInFlight_ = std::max(mostInFlight_, ++inFlight_);
      changed_.wait(lock, [this] { return !holding_ || released_ > 0 || stopping_; });
      if (holding_ && released_ > 0) --released_;
    }
    Reply reply = handler_(target);
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) +
                       " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                       "\r\nConnection: close\r\n\r\n" + reply.body;
    {
      // Counted out before the reply leaves, so a client that has its answer
      // never sees its own request still in flight.
      std::lock_guard lock(mutex_);
      --inFlight_;
    }
    ::send(socket, text.data(), text.size(), MSG_NOSIGNAL);
    ::close(socket);
  }

  Handler handler_;
  int listen_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor only, joined at the end
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  bool holding_ = false;
  int released_ = 0;
  int inFlight_ = 0;
  int mostInFlight_ = 0;
  std::vector<std::string> targets_;
};

inline std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program a test starts: `exec` runs in the child (and should not return);
// the program gets SIGTERM, and is waited for, when the test is done.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<void()>& exec) : pid_(::fork()) {
    if (pid_ == 0) {
      exec();
      ::_exit(127);
    }
  }
  ~ChildProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

 private:
  pid_t pid_;
};

class MaterialServerProcess {
 public:
  // The server writes one line a request to `log`.
  MaterialServerProcess(const std::filesystem::path& data, const std::filesystem::path& root,
                        const std::filesystem::path& log)
      : log_(log) {
    const std::string program = std::string(KELPRA_BINARY_DIR) + "/kelpra-material-server";
    if (!std::filesystem::exists(program)) return;
    process_ = std::make_unique<ChildProcess>([&] {
      if (!std::freopen(log.c_str(), "w", stdout)) ::_exit(126);
      ::execl(program.c_str(), program.c_str(), "--host", "127.0.0.1", "--port", "0", "--root", root.c_str(),
              "--data", data.c_str(), static_cast<char*>(nullptr));
    });
    // "material server on http://127.0.0.1:PORT serving ROOT"
    eventually([&] { return readLog().find(" serving ") != std::string::npos; });
    std::string line = readLog();
    size_t at = line.find("http://");
    if (at != std::string::npos) base_ = line.substr(at, line.find(' ', at) - at);
  }

  // "http://127.0.0.1:PORT", or empty when the server did not start.
  const std::string& base() const { return base_; }
  std::string readLog() const { return readText(log_); }

 private:
  std::filesystem::path log_;
  std::unique_ptr<ChildProcess> process_;
  std::string base_;
};

// A port of 127.0.0.1 that nothing listens on at the moment.
inline int freeLoopbackPort() {
  int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

inline bool answers(int port) {
  int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return connected;
}

class NginxProcess {
 public:
  static inline const std::filesystem::path kProgram = "/usr/sbin/nginx";
  static inline const std::filesystem::path kBrotliStatic =
      "/usr/lib/nginx/modules/ngx_http_brotli_static_module.so";
  static inline const std::filesystem::path kSite =
      std::filesystem::path(KELPRA_SOURCE_DIR) / "packaging" / "kelpra-materials.nginx";

  // The site as it ships, on 127.0.0.1:port without TLS, over `tree` (and the
  // browser game's published tree `web`, when given); its configuration, logs
  // and temporary files go to `work`. One process, run as this user.
  NginxProcess(const std::filesystem::path& tree, const std::filesystem::path& work, int port,
               const std::filesystem::path& web = {})
      : work_(work) {
    if (!std::filesystem::exists(kProgram)) return;
    std::ifstream in(kSite);
    std::string site{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    site = std::regex_replace(site, std::regex("listen 443 ssl;"), "listen 127.0.0.1:" + std::to_string(port) + ";");
    site = std::regex_replace(site, std::regex(" *ssl_certificate[^\n]*\n"), "");
    site = std::regex_replace(site, std::regex("/srv/kelpra/materials"), tree.string());
    site = std::regex_replace(site, std::regex("/srv/kelpra/web"), (web.empty() ? work / "no-web" : web).string());
    std::ofstream(work / "site.conf") << site;
    const std::string w = work.string();
    std::ofstream(work / "nginx.conf") << "load_module " << kBrotliStatic.string() << ";\n"
                                       << "daemon off;\nmaster_process off;\npid " << w << "/nginx.pid;\n"
                                       << "error_log " << w << "/error.log;\nevents { worker_connections 64; }\n"
                                       << "http {\n  access_log " << w << "/access.log;\n"
                                       << "  client_body_temp_path " << w << "/body;\n  proxy_temp_path " << w
                                       << "/proxy;\n  fastcgi_temp_path " << w << "/fastcgi;\n  uwsgi_temp_path "
                                       << w << "/uwsgi;\n  scgi_temp_path " << w << "/scgi;\n  include " << w
                                       << "/site.conf;\n}\n";
    const std::string conf = w + "/nginx.conf", errors = w + "/error.log";
    process_ = std::make_unique<ChildProcess>([&] {
      ::execl(kProgram.c_str(), kProgram.c_str(), "-p", w.c_str(), "-c", conf.c_str(), "-e", errors.c_str(),
              static_cast<char*>(nullptr));
    });
    // One that could not take the port has ended; another program may hold it.
    if (eventually([&] { return !process_->running() || answers(port); }) && process_->running())
      base_ = "http://127.0.0.1:" + std::to_string(port);
  }
  // "http://127.0.0.1:PORT", or empty when nginx did not start.
  const std::string& base() const { return base_; }
  std::string errors() const { return readText(work_ / "error.log"); }
  // One line a request: "127.0.0.1 - - [date] "GET /dl/... HTTP/1.1" 200 ...".
  std::string requests() const { return readText(work_ / "access.log"); }

 private:
  std::filesystem::path work_;
  std::unique_ptr<ChildProcess> process_;
  std::string base_;
};

}  // namespace game::testing
