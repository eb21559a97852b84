#include "http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "material_list.h"

namespace materials {
namespace {

constexpr size_t kMaxRequestHead = 8192;
constexpr int kReadTimeoutSeconds = 10;

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 405:
      return "Method Not Allowed";
    default:
      return "Not Found";
  }
}

Response notFound() {
  return {404, "text/plain", "not found\n"};
}

std::string queryValue(const std::string& query, const std::string& key) {
  std::istringstream in(query);
  std::string pair;
  while (std::getline(in, pair, '&'))
    if (pair.rfind(key + "=", 0) == 0) return pair.substr(key.size() + 1);
  return "";
}

std::string contentTypeOf(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  if (extension == ".png") return "image/png";
  if (extension == ".jpg") return "image/jpeg";
  return "application/octet-stream";
}

bool isPlainSegmentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

bool sendAll(int socket, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Reads up to the blank line that ends the request head.
std::optional<std::string> readHead(int socket) {
  std::string head;
  char buffer[1024];
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (head.size() > kMaxRequestHead) return std::nullopt;
    ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return std::nullopt;
    head.append(buffer, static_cast<size_t>(n));
  }
  return head;
}

// A client's bytes go into the log only as visible characters.
std::string printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return text;
}

}  // namespace

std::optional<std::filesystem::path> downloadPath(const std::string& requestPath) {
  const std::string prefix = "/dl/";
  if (requestPath.rfind(prefix, 0) != 0) return std::nullopt;
  std::string rest = requestPath.substr(prefix.size());
  if (rest.empty() || rest.back() == '/') return std::nullopt;
  std::filesystem::path path;
  std::istringstream in(rest);
  std::string segment;
  while (std::getline(in, segment, '/')) {
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    for (char c : segment)
      if (!isPlainSegmentChar(c)) return std::nullopt;
    path /= segment;
  }
  return path;
}

MaterialServer::MaterialServer(Catalog catalog, std::filesystem::path root, std::string baseUrl,
                               std::ostream& log)
    : catalog_(std::move(catalog)), root_(std::move(root)), baseUrl_(std::move(baseUrl)), log_(log) {}

MaterialServer::~MaterialServer() {
  stop();
  if (listenSocket_ >= 0) ::close(listenSocket_);
  for (int fd : wakePipe_)
    if (fd >= 0) ::close(fd);
}

Response MaterialServer::respond(const std::string& method, const std::string& target) const {
  size_t question = target.find('?');
  std::string path = target.substr(0, question);
  std::string query = question == std::string::npos ? "" : target.substr(question + 1);

  if (path == "/api/material_list/" || path == "/api/material_list") {
    if (method != "GET") return {405, "text/plain", "only GET\n"};
    std::ostringstream quiet;  // missing files are reported by the generator's run, not per request
    auto list = materialList(catalog_, root_, baseUrl_.empty() ? listenUrl_ : baseUrl_,
                             queryValue(query, "area_id"), quiet);
    return {200, "application/json; charset=utf-8", list.dump()};
  }
  auto relative = downloadPath(path);
  if (!relative) return notFound();
  if (method != "GET") return {405, "text/plain", "only GET\n"};

  // Refuse links that lead out of the tree as well.
  std::error_code error;
  auto rootReal = std::filesystem::canonical(root_, error);
  auto fileReal = std::filesystem::canonical(root_ / *relative, error);
  if (error || !std::filesystem::is_regular_file(fileReal)) return notFound();
  auto [rootEnd, fileIt] = std::mismatch(rootReal.begin(), rootReal.end(), fileReal.begin(), fileReal.end());
  if (rootEnd != rootReal.end()) return notFound();

  std::ifstream in(fileReal, std::ios::binary);
  std::ostringstream body;
  body << in.rdbuf();
  if (!in) return notFound();
  return {200, contentTypeOf(fileReal), body.str()};
}

bool MaterialServer::listen(const std::string& host, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    logLine("material server: " + host + " is not an IPv4 address");
    return false;
  }
  listenSocket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(listenSocket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (listenSocket_ < 0 ||
      ::bind(listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenSocket_, 64) != 0 || ::pipe(wakePipe_) != 0) {
    logLine("material server: cannot listen on " + host + ":" + std::to_string(port));
    return false;
  }
  socklen_t length = sizeof address;
  ::getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  listenUrl_ = "http://" + host + ":" + std::to_string(port_);
  return true;
}

void MaterialServer::serve() {
  for (;;) {
    pollfd watched[2] = {{listenSocket_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      logLine("material server: cannot wait for connections: " + std::string(std::strerror(errno)));
      break;
    }
    if (watched[1].revents) break;
    if (!(watched[0].revents & POLLIN)) continue;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    int connection = ::accept4(listenSocket_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (connection < 0) continue;
    char peerName[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &peer.sin_addr, peerName, sizeof peerName);
    {
      std::lock_guard lock(connectionsMutex_);
      ++openConnections_;
    }
    std::thread(&MaterialServer::handleConnection, this, connection, std::string(peerName)).detach();
  }
  std::unique_lock lock(connectionsMutex_);
  connectionsDone_.wait(lock, [&] { return openConnections_ == 0; });
}

void MaterialServer::stop() {
  if (wakePipe_[1] >= 0) {
    char wake = 1;
    [[maybe_unused]] ssize_t written = ::write(wakePipe_[1], &wake, 1);
  }
}

void MaterialServer::handleConnection(int socket, std::string peer) {
  timeval timeout{kReadTimeoutSeconds, 0};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  Response response{400, "text/plain", "bad request\n"};
  std::string requestLine = "-";
  if (auto head = readHead(socket)) {
    requestLine = printable(head->substr(0, head->find("\r\n")));
    std::istringstream words(requestLine);
    std::string method, target, version;
    words >> method >> target >> version;
    if (!target.empty() && version.rfind("HTTP/1.", 0) == 0) response = respond(method, target);
  }
  std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) +
                      "\r\nContent-Type: " + response.contentType +
                      "\r\nContent-Length: " + std::to_string(response.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + response.body;
  sendAll(socket, reply);
  ::close(socket);
  logLine(peer + " \"" + requestLine + "\" " + std::to_string(response.status) + " " +
          std::to_string(response.body.size()));
  // Notify under the lock: once serve() sees the count reach 0 the server
  // may be destroyed, and this thread must not touch it after that.
  std::lock_guard lock(connectionsMutex_);
  --openConnections_;
  connectionsDone_.notify_all();
}

void MaterialServer::logLine(const std::string& line) {
  std::lock_guard lock(logMutex_);
  log_ << line << std::endl;
}

}  // namespace materials
