/*
 * Plays a misbehaving HTTP server on the loopback address and logs how each request went. One
 * thread accepts connections and gives each its own thread, which reads a request head, picks an
 * answer from the path and the fixed behaviour, closes the socket and completes its log entry. The
 * threads share the stop flag, which they check between short polls, and the mutex guards the log
 * and the list of connection threads. A server is started once and then stopped, by hand or by its
 * destructor.
 */
#include "hostile_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

namespace hostile {

namespace {

using Clock = std::chrono::steady_clock;

// Every wait is cut into slices this long, so stop() is heard soon.
constexpr int kSliceMs = 100;
constexpr std::size_t kChunk = 64 * 1024;

// Left open at the content type, which the two helpers below append. Each reply closes its
// connection, so a body without a length ends where the connection does.
const std::string kHead = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: ";

std::string withLength(const std::string& type, const std::string& body) {
  return kHead + type + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string withoutLength(const std::string& type) {
  return kHead + type + "\r\n\r\n";
}

// The area the game asked about, kept to plain characters.
std::string areaOf(const std::string& target) {
  // The value starts 8 characters on, the length of "area_id=", and ends at the first character
  // that is no letter or digit: "area_id=AR0002&x=1" gives AR0002. It can therefore go into JSON
  // and URLs without escaping.
  std::string area;
  auto at = target.find("area_id=");
  if (at == std::string::npos) return "AR0001";
  for (char c : target.substr(at + 8)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) break;
    area += c;
  }
  return area.empty() ? "AR0001" : area;
}

}  // namespace

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"deep-list", Behaviour::DeepList, "list nested 60,000 deep", true},
      {"huge-list", Behaviour::HugeList, "300 MB list, no length given", true},
      {"stalled-list", Behaviour::StalledList, "list taken and never answered", true},
      {"drip-list", Behaviour::DripList, "list at 1 byte/s", true},
      {"huge-file", Behaviour::HugeFile, "files of 256 MiB, no length given", false},
      {"stalled-file", Behaviour::StalledFile, "files taken and never answered", false},
      {"drip-file", Behaviour::DripFile, "files at 1 byte/s", false},
  };
  return all;
}

HostileServer::HostileServer(Behaviour behaviour) : behaviour_(behaviour) {}

// Destroying a thread that is still joinable would end the program. A second stop() finds nothing
// left to join or close.
HostileServer::~HostileServer() {
  stop();
}

bool HostileServer::start(int port) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return false;
  // Lets a fixed port be bound again soon after a run, while old connections still linger in
  // TIME_WAIT.
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // With port 0 the system picks the port, and getsockname is what tells which one.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 64) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    listener_ = -1;
    return false;
  }
  // Set before the acceptor starts, because connection threads read it without the lock when they
  // build URLs.
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
  return true;
}

void HostileServer::stop() {
  stopping_ = true;
  // The acceptor goes first: once it has ended, no connection can be added and nothing polls the
  // listener that is closed below.
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> connections;
  {
    // The threads are moved out under the lock but joined without it. Each takes the same mutex to
    // finish its log entry, so joining while holding it would deadlock.
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  for (std::thread& connection : connections) connection.join();
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

// A copy, as connections may still be adding entries. One still being served shows zero bytes and
// zero time held until it ends.
std::vector<Exchange> HostileServer::exchanges() const {
  std::lock_guard lock(mutex_);
  return exchanges_;
}

std::optional<std::chrono::steady_clock::time_point> HostileServer::listAsked() const {
  std::lock_guard lock(mutex_);
  for (const Exchange& exchange : exchanges_)
    if (exchange.isList) return exchange.asked;
  return std::nullopt;
}

void HostileServer::acceptLoop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // A time-out or an error leads back to the check of the stop flag.
    if (::poll(&waiting, 1, kSliceMs) <= 0) continue;
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // Finished threads stay in the list too, until stop() joins them.
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, connection] { serve(connection); });
  }
}

void HostileServer::serve(int connection) {
  std::string head;
  char buffer[4096];
  // Reads up to the blank line that ends the head. The size limit is tested before each read, so
  // the head can reach 16383 + 4096 bytes at most.
  while (!stopping_ && head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
    pollfd waiting{connection, POLLIN, 0};
    if (::poll(&waiting, 1, kSliceMs) <= 0) continue;
    ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  // The target lies between the first two spaces: "GET /dl/a HTTP/1.1" has them at 3 and 9, which
  // gives the 5 characters "/dl/a". A head without a space gives an empty target.
  auto space = head.find(' ');
  std::string target =
      space == std::string::npos ? "" : head.substr(space + 1, head.find(' ', space + 1) - space - 1);

  Exchange exchange{.isList = target.starts_with("/api/material_list"), .asked = Clock::now()};
  std::size_t index;
  {
    // Logged before answering, so listAsked() sees a request that is still stalled. The index is
    // kept rather than a reference, because other connections may make the vector reallocate.
    std::lock_guard lock(mutex_);
    index = exchanges_.size();
    exchanges_.push_back(exchange);
  }
  if (exchange.isList) {
    answerList(connection, areaOf(target), exchange);
  } else if (target.starts_with("/dl/")) {
    answerFile(connection, exchange);
  } else {
    sendAll(connection, withLength("text/plain", "not found\n"), exchange);
  }
  exchange.held = Clock::now() - exchange.asked;
  ::close(connection);
  // The answer was counted in a local copy without the lock; only now does it replace the entry.
  std::lock_guard lock(mutex_);
  exchanges_[index] = exchange;
}

bool HostileServer::sendAll(int connection, const std::string& bytes, Exchange& exchange) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (stopping_) return false;
    pollfd waiting{connection, POLLOUT, 0};
    if (::poll(&waiting, 1, kSliceMs) <= 0) continue;
    if (waiting.revents & (POLLERR | POLLHUP)) return false;
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the process. MSG_DONTWAIT keeps a full buffer from blocking past the stop check.
    ssize_t put = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (put <= 0) return false;
    sent += static_cast<std::size_t>(put);
    // Counts what the kernel accepted, reply head included, which may be more than the game has
    // read.
    exchange.bytesSent += static_cast<std::size_t>(put);
  }
  return true;
}

void HostileServer::answerList(int connection, const std::string& area, Exchange& exchange) {
  switch (behaviour_) {
    case Behaviour::DeepList: {
      // The brackets balance, so the 120,000 of them are valid JSON and only the depth is unusual.
      const std::size_t depth = 60000;
      std::string body =
          R"({"error":"SUCCESS","RESULT":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
      sendAll(connection, withLength("application/json", body), exchange);
      return;
    }
    case Behaviour::HugeList:
      // Spaces are JSON too: the reply would be a well-formed list if read whole.
      streamWithoutLength(connection,
                          withoutLength("application/json") + R"({"error":"SUCCESS","RESULT":{"AREA":[)",
                          300'000'000, ' ', R"(],"TOTAL":0}})", exchange);
      return;
    case Behaviour::StalledList:
      holdUntilClosed(connection);
      return;
    case Behaviour::DripList:
      drip(connection, withLength("application/json", ordinaryList(area)), exchange);
      return;
    // The file behaviours come here: the game needs an ordinary list to learn the file URLs that
    // lead to answerFile.
    default:
      sendAll(connection, withLength("application/json", ordinaryList(area)), exchange);
  }
}

void HostileServer::answerFile(int connection, Exchange& exchange) {
  switch (behaviour_) {
    case Behaviour::HugeFile:
      streamWithoutLength(connection, withoutLength("image/jpeg"), std::size_t{256} << 20, 'x', "", exchange);
      return;
    case Behaviour::StalledFile:
      holdUntilClosed(connection);
      return;
    case Behaviour::DripFile:
      // At one byte a second the 1000-byte body alone takes over 16 minutes, and the head is
      // dripped before it.
      drip(connection, withLength("image/jpeg", std::string(1000, 'x')), exchange);
      return;
    default:
      sendAll(connection, withLength("text/plain", "not found\n"), exchange);
  }
}

void HostileServer::streamWithoutLength(int connection, const std::string& head, std::size_t total, char fill,
                                        const std::string& tail, Exchange& exchange) {
  if (!sendAll(connection, head, exchange)) return;
  const std::string chunk(kChunk, fill);
  // Whole chunks are sent, so the total is rounded up: 256 MiB is exactly 4096 chunks, while
  // 300,000,000 bytes become 4578 chunks, or 300,023,808 bytes.
  for (std::size_t sent = 0; sent < total; sent += kChunk) {
    if (!sendAll(connection, chunk, exchange)) return;
  }
  sendAll(connection, tail, exchange);
}

// One byte, then a second's pause, in which a game that gave up is heard.
void HostileServer::drip(int connection, const std::string& reply, Exchange& exchange) {
  for (char byte : reply) {
    if (!sendAll(connection, std::string(1, byte), exchange)) return;
    // Ten slices of 100 ms make up the second. A close makes the socket readable at once, and recv
    // then returns 0, so the drip ends without waiting out the pause.
    for (int slice = 0; slice < 1000 / kSliceMs; ++slice) {
      if (stopping_) return;
      pollfd waiting{connection, POLLIN, 0};
      if (::poll(&waiting, 1, kSliceMs) <= 0) continue;
      char ignored[256];
      if (::recv(connection, ignored, sizeof ignored, 0) <= 0) return;
    }
  }
}

// Sends nothing and drops whatever arrives, so the time held shows how long the game waited before
// it gave up.
void HostileServer::holdUntilClosed(int connection) {
  char ignored[256];
  while (!stopping_) {
    pollfd waiting{connection, POLLIN, 0};
    if (::poll(&waiting, 1, kSliceMs) <= 0) continue;
    if (::recv(connection, ignored, sizeof ignored, 0) <= 0) return;
  }
}

// Five pictures of the area asked about, each on this server.
std::string HostileServer::ordinaryList(const std::string& area) const {
  // Built from the bound port, so the links also work when the system chose it.
  const std::string base = "http://127.0.0.1:" + std::to_string(port_) + "/dl/area/" + area + "/";
  std::string entries;
  const int files = 5;
  for (int i = 1; i <= files; ++i) {
    std::string name = "picture" + std::to_string(i) + ".jpg";
    if (!entries.empty()) entries += ",";
    entries += R"({"DIR":")" + area + R"(","NAME":")" + name + R"(","URL":")" + base + name + R"("})";
  }
  return R"({"error":"SUCCESS","RESULT":{"AREA":[)" + entries + R"(],"TOTAL":)" + std::to_string(files) +
         "}}";
}

}  // namespace hostile
