#include "connection_loops.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace materials {
namespace {

using Clock = std::chrono::steady_clock;

// After a reply that ends the connection, the client's last bytes are read
// and dropped for this long, so that closing does not reset the connection
// before the client has read the reply.
constexpr auto kLinger = std::chrono::seconds(2);
constexpr auto kSweepEvery = std::chrono::milliseconds(250);
constexpr std::size_t kReadChunk = 16 << 10;

std::string peerOf(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "?";
  if (address.ss_family == AF_INET)
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  else if (address.ss_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  return text;
}

std::string seconds(std::chrono::milliseconds time) {
  return std::to_string(time.count() / 1000) +
         (time.count() % 1000 ? "." + std::to_string(time.count() % 1000 / 100) : "") + " s";
}

// The cores this process may run on (taskset narrows them).
unsigned allowedCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (::sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return std::max(1, CPU_COUNT(&cores));
}

// The descriptor limit, raised to its hard limit as servers do, less what is
// open already.
long descriptorsLeft() {
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
  }
  long open = 0;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    ++open;
  long cap = limit.rlim_cur == RLIM_INFINITY ? 1 << 20
                                             : static_cast<long>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
  return cap - open;
}

struct Connection {
  enum class Phase { kHead, kBody, kReply, kLinger };

  FileDescriptor socket;
  std::string peer;
  Phase phase = Phase::kHead;
  Clock::time_point since;  // of the wait for the request, of the reply's last progress, of the lingering
  bool readable = true, writable = true;  // edge-triggered: until a call says EAGAIN
  bool closed = false;
  std::string input;
  Request request;
  BodySkipper body;
  std::size_t served = 0;

  // The reply in progress.
  std::string requestLine;  // for the log
  std::string head;
  std::size_t headSent = 0;
  Response response;
  bool sendBody = true;
  std::uint64_t bodySent = 0;
  bool keepAfter = false;
  // Bytes handed to the system and not yet taken by the client, at the last
  // look: the client reading them is progress even while nothing more can
  // be handed over.
  int queued = 0;
  // A reply all handed over whose last bytes the client has not yet taken:
  // its log line waits until it has them, or says how far it got.
  struct Unconfirmed {
    std::string logHead;
    std::uint64_t length = 0;
  };
  std::optional<Unconfirmed> unconfirmed;

  // Waiting for a request of which nothing has come, with nothing of the
  // last reply still on its way.
  bool idle() const { return phase == Phase::kHead && input.empty() && !unconfirmed; }
};

}  // namespace

class ConnectionLoops::Loop {
 public:
  explicit Loop(ConnectionLoops& owner) : owner_(owner), reserve_(::open("/dev/null", O_RDONLY | O_CLOEXEC)) {
    epoll_ = FileDescriptor(::epoll_create1(EPOLL_CLOEXEC));
    epoll_event listen{};
    listen.events = EPOLLIN | EPOLLEXCLUSIVE;
    listen.data.ptr = const_cast<int*>(&owner_.listener_);
    ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, owner_.listener_, &listen);
    epoll_event stop{};
    stop.events = EPOLLIN;
    stop.data.ptr = &owner_.stopEvent_;
    ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, owner_.stopEvent_, &stop);
  }

  void run() {
    epoll_event events[128];
    Clock::time_point lastSweep = Clock::now();
    for (;;) {
      int count = ::epoll_wait(epoll_.get(), events, 128, static_cast<int>(kSweepEvery.count()));
      now_ = Clock::now();
      for (int i = 0; i < count; ++i) {
        void* source = events[i].data.ptr;
        if (source == &owner_.stopEvent_) {
          closeAll();
          flushLog();
          return;
        }
        if (source == &owner_.listener_) {
          acceptWaiting();
          continue;
        }
        auto* connection = static_cast<Connection*>(source);
        if (connection->closed) continue;
        if (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) connection->readable = true;
        if (events[i].events & (EPOLLOUT | EPOLLHUP | EPOLLERR)) connection->writable = true;
        advance(*connection);
      }
      if (now_ - lastSweep >= kSweepEvery) {
        sweep();
        lastSweep = now_;
      }
      for (Connection* connection : toErase_) connections_.erase(connection);
      toErase_.clear();
      flushLog();
    }
  }

 private:
  void acceptWaiting() {
    // One a wake-up (as nginx without multi_accept): the listener stays ready
    // while more wait, and wakes another loop for the next, so that a burst
    // of clients is shared between the loops rather than all taken by one.
    for (int tries = 0; tries < 8; ++tries) {
      sockaddr_storage address{};
      socklen_t length = sizeof address;
      int fd = ::accept4(owner_.listener_, reinterpret_cast<sockaddr*>(&address), &length,
                         SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE) {
          if (!shedOne()) refuseOne();
          continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;  // EAGAIN: none left
      }
      if (open_ >= owner_.budgetPerLoop_ && !shedOne()) {
        ::close(fd);
        ++refused_;
        continue;
      }
      open(fd, peerOf(address));
      return;
    }
  }

  void open(int fd, std::string peer) {
    int on = 1;
    // A reply's head and a short body go out at once, not after a delayed ACK.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto connection = std::make_unique<Connection>();
    connection->socket = FileDescriptor(fd);
    connection->peer = std::move(peer);
    connection->since = now_;
    epoll_event event{};
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    event.data.ptr = connection.get();
    if (::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &event) != 0) return;
    ++open_;
    Connection& added = *connection;
    connections_.emplace(&added, std::move(connection));
    advance(added);
  }

  // Makes room for one more connection: one that lingers after its last
  // reply, else the one that has waited longest for a request without
  // sending a byte of it. False when every connection is busy.
  bool shedOne() {
    Connection* shed = nullptr;
    for (auto& [key, connection] : connections_) {
      Connection& c = *connection;
      if (c.closed || !(c.phase == Connection::Phase::kLinger || c.idle())) continue;
      bool better = !shed ||
                    (c.phase == Connection::Phase::kLinger) > (shed->phase == Connection::Phase::kLinger) ||
                    ((c.phase == Connection::Phase::kLinger) == (shed->phase == Connection::Phase::kLinger) &&
                     c.since < shed->since);
      if (better) shed = &c;
    }
    if (!shed) return false;
    close(*shed, "the server needed its descriptor");
    return true;
  }

  // With no descriptor left to take a connection with, the one waiting is
  // taken on the spare descriptor and closed at once, rather than left in the
  // queue to wake every loop again.
  void refuseOne() {
    reserve_.reset();
    int fd = ::accept4(owner_.listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      ++refused_;
    }
    reserve_ = FileDescriptor(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  }

  // Ends the connection; a reply the client had not yet taken whole is
  // logged as cut, for `why`.
  void close(Connection& c, const char* why = "the connection ended", bool measurable = true) {
    if (c.closed) return;
    settle(c, why, measurable);
    c.closed = true;
    // The descriptors go now, so that a connection shed makes room at once; the
    // connection itself stays until the events already taken are handled.
    ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, c.socket.get(), nullptr);
    c.socket.reset();
    c.response = Response{};
    toErase_.push_back(&c);
    --open_;
  }

  void closeAll() {
    for (auto& [key, connection] : connections_) {
      if (connection->phase == Connection::Phase::kReply && !connection->closed)
        cut(*connection, "the server stopped");
      close(*connection, "the server stopped");
    }
    connections_.clear();
    toErase_.clear();
  }

  // Reads what has come; false when nothing more can be read now (the
  // connection may have been closed).
  bool readMore(Connection& c) {
    if (!c.readable) return false;
    // Read into the loop's buffer, so that a connection holds only what it was sent.
    ssize_t got = ::recv(c.socket.get(), readBuffer_, sizeof readBuffer_, 0);
    if (got > 0) {
      c.input.append(readBuffer_, static_cast<std::size_t>(got));
      // A short read took all there was; bytes arriving later raise a new
      // edge, so waiting for EAGAIN would only cost a call per request.
      if (static_cast<std::size_t>(got) < sizeof readBuffer_) c.readable = false;
      return true;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
      c.readable = errno == EINTR;
      return c.readable;
    }
    // The client has closed (or reset) the connection before its request was whole.
    if (!c.input.empty() && got == 0)
      logLine(c.peer + " \"" + printableRequestLine(c.input) +
              "\" closed by the client before the request was whole");
    // After a reset the system has dropped what was queued; the last look says how much that was.
    close(c, got == 0 ? "the client closed the connection" : "the client reset the connection", got == 0);
    return false;
  }

  void advance(Connection& c) {
    while (!c.closed) {
      switch (c.phase) {
        case Connection::Phase::kHead: {
          ReadStep step = readRequestHead(c.input, c.request);
          if (step.kind == ReadStep::kNeedMore) {
            if (c.input.size() > kMaxRequestHead) {
              c.requestLine = printableRequestLine(c.input);
              refuse(c, 400);
              break;
            }
            if (!readMore(c)) return;
            break;
          }
          // A client asking again has taken what it needed of the reply before.
          settle(c, nullptr);
          if (step.kind == ReadStep::kRefused) {
            c.requestLine = printableRequestLine(c.input);
            refuse(c, step.status);
            break;
          }
          c.requestLine = printable(c.request.method + " " + c.request.target + " HTTP/1." +
                                    std::to_string(c.request.minorVersion));
          c.input.erase(0, step.consumed);
          int status = 0;
          if (!c.body.start(c.request, status)) {
            refuse(c, status);
            break;
          }
          c.phase = Connection::Phase::kBody;
          break;
        }
        case Connection::Phase::kBody: {
          ReadStep step = c.body.feed(c.input);
          if (step.kind == ReadStep::kRefused) {
            refuse(c, step.status);
            break;
          }
          c.input.erase(0, step.consumed);
          if (step.kind == ReadStep::kNeedMore) {
            if (!readMore(c)) return;
            break;
          }
          bool keepAlive = c.request.keepAlive && ++c.served < kKeepAliveRequests;
          Response response = owner_.handler_(c.request);
          // An HTTP/1.0 client keeps the connection only when told so.
          if (keepAlive && c.request.minorVersion == 0)
            response.headers.emplace_back("Connection", "keep-alive");
          startReply(c, std::move(response), keepAlive, c.request.method != "HEAD");
          break;
        }
        case Connection::Phase::kReply:
          if (!writeMore(c)) return;
          finishReply(c);
          break;
        case Connection::Phase::kLinger:
          c.input.clear();
          if (!readMore(c)) return;
          break;
      }
    }
  }

  // A request that cannot be served is answered with its status and the
  // connection ends after it, as nginx does.
  void refuse(Connection& c, int status) {
    c.input.clear();
    startReply(c, textReply(status, std::string(statusText(status)) + "\n"), false, true);
  }

  void startReply(Connection& c, Response response, bool keepAlive, bool sendBody) {
    c.keepAfter = keepAlive;
    c.sendBody = sendBody;
    c.head = responseHead(response, keepAlive, date());
    if (!sendBody) response.file.reset();
    c.response = std::move(response);
    c.headSent = 0;
    c.bodySent = 0;
    c.since = now_;
    c.phase = Connection::Phase::kReply;
  }

  std::uint64_t bodyToSend(const Connection& c) const { return c.sendBody ? c.response.bodyLength() : 0; }

  // Sends what the client takes; true once the reply is all sent, false
  // while it waits for the client (or when the connection has ended).
  bool writeMore(Connection& c) {
    if (!c.writable) return false;
    const std::uint64_t length = bodyToSend(c);
    while (c.headSent < c.head.size() || c.bodySent < length) {
      ssize_t sent;
      bool inHead = c.headSent < c.head.size();
      if (inHead && (c.response.file || length == 0)) {
        // The body of a file follows at once; the head waits for it in the same segment.
        int more = length > 0 ? MSG_MORE : 0;
        sent = ::send(c.socket.get(), c.head.data() + c.headSent, c.head.size() - c.headSent,
                      MSG_NOSIGNAL | more);
      } else if (c.response.file) {
        auto offset = static_cast<off_t>(c.response.fileOffset + c.bodySent);
        sent = ::sendfile(c.socket.get(), c.response.file.get(), &offset,
                          static_cast<std::size_t>(std::min<std::uint64_t>(length - c.bodySent, 1 << 20)));
        if (sent == 0) {
          cut(c, "the file is shorter than it was");
          return false;
        }
      } else {
        iovec parts[2];
        int count = 0;
        if (inHead) parts[count++] = {c.head.data() + c.headSent, c.head.size() - c.headSent};
        parts[count++] = {c.response.body.data() + c.bodySent, static_cast<std::size_t>(length - c.bodySent)};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = static_cast<std::size_t>(count);
        sent = ::sendmsg(c.socket.get(), &message, MSG_NOSIGNAL);
      }
      if (sent < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN) {
          c.writable = false;
          return false;
        }
        cut(c, "the client closed the connection", false);
        return false;
      }
      auto taken = static_cast<std::size_t>(sent);
      std::size_t toHead = std::min(taken, c.head.size() - c.headSent);
      c.headSent += toHead;
      c.bodySent += taken - toHead;
      c.since = now_;
    }
    return true;
  }

  std::string logHead(const Connection& c) const {
    return c.peer + " \"" + c.requestLine + "\" " + std::to_string(c.response.status) + " ";
  }

  void finishReply(Connection& c) {
    // Whether the client has taken it all is seen at its next request or at
    // the next sweep, not asked of the system after every reply.
    if (c.bodySent == 0) {
      logLine(logHead(c) + "0");
    } else {
      c.unconfirmed = Connection::Unconfirmed{logHead(c), c.bodySent};
      c.queued = std::numeric_limits<int>::max();
    }
    c.response = Response{};
    c.head.clear();
    if (c.keepAfter) {
      c.phase = Connection::Phase::kHead;
      c.since = now_;
      return;
    }
    ::shutdown(c.socket.get(), SHUT_WR);
    c.phase = Connection::Phase::kLinger;
    c.since = now_;
  }

  int queuedBytes(const Connection& c) const {
    int queued = 0;
    return ::ioctl(c.socket.get(), SIOCOUTQ, &queued) == 0 ? queued : 0;
  }

  std::string cutLine(const std::string& head, std::uint64_t taken, std::uint64_t length,
                      const std::string& why) const {
    return head + "cut after " + std::to_string(taken) + " of " + std::to_string(length) + " bytes: " + why;
  }

  // Logs the reply waiting for its client's last bytes: whole when the
  // client has them all (or `why` is null), else cut after what it took.
  void settle(Connection& c, const char* why, bool measurable = true) {
    if (!c.unconfirmed) return;
    std::uint64_t length = c.unconfirmed->length, left = why ? std::min(untaken(c, measurable), length) : 0;
    logLine(left == 0 ? c.unconfirmed->logHead + std::to_string(length)
                      : cutLine(c.unconfirmed->logHead, length - left, length, why));
    c.unconfirmed.reset();
  }

  // What the client has not taken of what was handed over: as the system
  // says now, or, once it has dropped the connection, at the last look.
  std::uint64_t untaken(const Connection& c, bool measurable) const {
    return static_cast<std::uint64_t>(measurable ? queuedBytes(c) : c.queued);
  }

  // Cuts the reply in progress; the log says how much of it the client took.
  void cut(Connection& c, const std::string& why, bool measurable = true) {
    std::uint64_t taken = c.bodySent - std::min(untaken(c, measurable), c.bodySent);
    logLine(cutLine(logHead(c), taken, bodyToSend(c), why));
    abort(c, why.c_str());
  }

  // Closes at once, dropping what the client has not taken, rather than
  // leaving the system to keep trying to deliver it.
  void abort(Connection& c, const char* why) {
    linger drop{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(c.socket.get(), SOL_SOCKET, SO_LINGER, &drop, sizeof drop);
    close(c, why);
  }

  void sweep() {
    const Deadlines& deadlines = owner_.deadlines_;
    const std::string stalled = "the client took nothing for " + seconds(deadlines.stall);
    for (auto& [key, connection] : connections_) {
      Connection& c = *connection;
      if (c.closed) continue;
      if (c.phase == Connection::Phase::kReply || c.unconfirmed) {
        int queued = queuedBytes(c);
        if (queued < c.queued) c.since = now_;
        c.queued = queued;
        if (queued == 0) settle(c, nullptr);
      }
      auto waited = now_ - c.since;
      switch (c.phase) {
        case Connection::Phase::kHead:
        case Connection::Phase::kBody:
          if (c.unconfirmed) {
            if (waited > deadlines.stall) abort(c, stalled.c_str());
            break;
          }
          if (waited <= deadlines.request) break;
          if (!c.idle())
            logLine(c.peer + " \"" +
                    (c.phase == Connection::Phase::kHead ? printableRequestLine(c.input) : c.requestLine) +
                    "\" cut: the request did not arrive within " + seconds(deadlines.request));
          close(c);
          break;
        case Connection::Phase::kReply:
          if (waited > deadlines.stall) cut(c, stalled);
          break;
        case Connection::Phase::kLinger:
          if (c.unconfirmed ? waited > deadlines.stall : waited > kLinger) abort(c, stalled.c_str());
          break;
      }
    }
    if (refused_ > 0) {
      logLine("material server: refused " + std::to_string(refused_) +
              " connections: every descriptor is in use by a connection with a request in progress");
      refused_ = 0;
    }
  }

  const std::string& date() {
    std::time_t second = std::time(nullptr);
    if (second != dateSecond_) {
      dateSecond_ = second;
      date_ = httpDate(second);
    }
    return date_;
  }

  // The lines of one round of events go to the log together, before the
  // loop waits again: one write a round rather than one a request, and no
  // loop waits on another's write between requests.
  void logLine(const std::string& line) {
    logLines_ += line;
    logLines_ += '\n';
  }
  void flushLog() {
    if (logLines_.empty()) return;
    owner_.log_(logLines_);
    logLines_.clear();
  }

  ConnectionLoops& owner_;
  FileDescriptor epoll_;
  FileDescriptor reserve_;
  std::unordered_map<Connection*, std::unique_ptr<Connection>> connections_;
  std::vector<Connection*> toErase_;
  Clock::time_point now_ = Clock::now();
  std::time_t dateSecond_ = 0;
  std::string date_;
  char readBuffer_[kReadChunk];
  std::string logLines_;
  long open_ = 0;  // connections not closed
  long refused_ = 0;
};

ConnectionLoops::ConnectionLoops(int listener, Deadlines deadlines, RequestHandler handler, LogSink log)
    : listener_(listener),
      deadlines_(deadlines),
      handler_(std::move(handler)),
      log_(std::move(log)),
      stopEvent_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ConnectionLoops::~ConnectionLoops() {
  if (stopEvent_ >= 0) ::close(stopEvent_);
}

void ConnectionLoops::run() {
  // A client that goes away during sendfile would otherwise end the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Each loop holds an epoll descriptor and a spare one, and takes its own
  // share of the connections; a loop is worth its thread only with a few
  // dozen of them.
  long left = descriptorsLeft();
  unsigned count = std::clamp<unsigned>(allowedCores(), 1, static_cast<unsigned>(std::max(1L, left / 64)));
  budgetPerLoop_ = std::max(1L, (left - 2 * static_cast<long>(count)) / 2 / static_cast<long>(count));
  std::vector<std::unique_ptr<Loop>> loops;
  loops.push_back(std::make_unique<Loop>(*this));
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < count; ++i) {
    // A loop without its thread would hold connections no one serves.
    auto loop = std::make_unique<Loop>(*this);
    try {
      threads.emplace_back([loop = loop.get()] { loop->run(); });
    } catch (const std::system_error&) {
      log_("material server: " + std::to_string(i) + " of " + std::to_string(count) +
           " event loops started (the system refused a thread)\n");
      break;
    }
    loops.push_back(std::move(loop));
  }
  loops[0]->run();
  for (std::thread& thread : threads) thread.join();
}

void ConnectionLoops::stop() {
  std::uint64_t one = 1;
  if (stopEvent_ >= 0) [[maybe_unused]]
    auto written = ::write(stopEvent_, &one, sizeof one);
}

}  // namespace materials
