#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "http_request.h"
#include "http_response.h"

// HTTP/1.1 over the connections of one listening socket: one event loop a
// core the process may run on, each taking connections as they come and
// sending files with sendfile. A reply that makes progress is never cut.
namespace materials {

// How long a connection may take. A request must arrive whole within
// `request` of the connection's opening or of the end of the reply before; a
// reply is cut when its client has taken nothing of it for `stall`.
struct Deadlines {
  std::chrono::milliseconds request{10000};
  std::chrono::milliseconds stall{30000};
};

using RequestHandler = std::function<Response(const Request&)>;
// Takes whole lines, each ending in '\n', to write at once.
using LogSink = std::function<void(const std::string&)>;

class ConnectionLoops {
 public:
  static constexpr std::size_t kKeepAliveRequests = 1000;

  // Serves `listener` (bound, listening, non-blocking) until stop(); every
  // request goes to `handler` on the loop that read it, every reply gives
  // one line to `log` (several at once, those of one round of events).
  ConnectionLoops(int listener, Deadlines deadlines, RequestHandler handler, LogSink log);
  ~ConnectionLoops();
  ConnectionLoops(const ConnectionLoops&) = delete;
  ConnectionLoops& operator=(const ConnectionLoops&) = delete;

  // Returns once stop() was called and every loop has closed its connections.
  void run();
  void stop();

 private:
  class Loop;
  friend class Loop;

  const int listener_;
  const Deadlines deadlines_;
  const RequestHandler handler_;
  const LogSink log_;
  int stopEvent_ = -1;
  // How many connections each loop may hold: each may hold one file as
  // well, within the process's descriptor limit. A loop at its share makes
  // room by closing an idle connection of its own, or refuses the new one.
  long budgetPerLoop_ = 1;
};

}  // namespace materials
