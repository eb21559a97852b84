#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// An HTTP server on 127.0.0.1 that answers the game in one hostile way: the
// material list itself, or the files of an ordinary list. It records each
// request it was sent, how long the game held it open and what it was sent,
// so a run shows whether each transfer ended at its time-out or its cap.
namespace hostile {

enum class Behaviour {
  DeepList,     // a list nested 60,000 deep
  HugeList,     // a 300 MB list, sent without a length
  StalledList,  // the list request is taken and never answered
  DripList,     // an ordinary list, one byte a second
  HugeFile,     // ordinary list; each file 256 MiB, sent without a length
  StalledFile,  // ordinary list; each file request taken and never answered
  DripFile,     // ordinary list; each file one byte a second
};

struct Case {
  const char* name;
  Behaviour behaviour;
  const char* what;   // for the report
  bool aboutTheList;  // the list itself is hostile, not its files
};

const std::vector<Case>& cases();

// One request as the server saw it.
struct Exchange {
  bool isList = false;
  std::chrono::steady_clock::time_point asked{};
  std::chrono::steady_clock::duration held{};  // until the game closed it (or the server stopped)
  std::size_t bytesSent = 0;
};

class HostileServer {
 public:
  explicit HostileServer(Behaviour behaviour);
  ~HostileServer();
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  // Binds 127.0.0.1:port (0 takes a free one) and starts serving; false on failure.
  bool start(int port);
  int port() const { return port_; }
  // Closes every connection and returns once each has been let go.
  void stop();

  std::vector<Exchange> exchanges() const;
  std::optional<std::chrono::steady_clock::time_point> listAsked() const;

 private:
  void acceptLoop();
  void serve(int connection);
  // Sends `bytes` whole unless the game closes first; false once it has.
  bool sendAll(int connection, const std::string& bytes, Exchange& exchange);
  void answerList(int connection, const std::string& area, Exchange& exchange);
  void answerFile(int connection, Exchange& exchange);
  void streamWithoutLength(int connection, const std::string& head, std::size_t total, char fill,
                           const std::string& tail, Exchange& exchange);
  void drip(int connection, const std::string& reply, Exchange& exchange);
  void holdUntilClosed(int connection);
  std::string ordinaryList(const std::string& area) const;

  const Behaviour behaviour_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::vector<Exchange> exchanges_;
};

}  // namespace hostile
