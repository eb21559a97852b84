#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::net {

// A one-connection-at-a-time HTTP server on 127.0.0.1 and a free port, for
// the client's tests. Each path answers as its route says; unknown paths
// answer 404. A hanging route reads the request and never answers.
class TestHttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body{};
    bool hang = false;
  };

  explicit TestHttpServer(std::map<std::string, Route> routes);
  ~TestHttpServer();

  std::string url(const std::string& path) const;
  // The head of every request received (request line and headers), in order.
  std::vector<std::string> requests() const;

  // A port on 127.0.0.1 where nothing listens.
  static int closedPort();

 private:
  void serve();
  void answer(int connection);

  std::map<std::string, Route> routes_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::vector<int> held_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace engine::net
