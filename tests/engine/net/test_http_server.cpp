/*
 * Serves canned HTTP replies over a real loopback socket from a background thread. The constructor
 * binds and listens before it starts the thread, so a client can connect as soon as the object
 * exists. The thread takes one connection at a time: it reads the head, records it, looks up the
 * route and replies. The request list is shared with the test's thread under the mutex, while the
 * held connections are closed only after the join.
 */
#include "test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::net {

namespace {

// A socket bound to 127.0.0.1 on a port the system picks; the port goes to `port`.
int bindLoopback(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, which asks the system for a free one; getsockname() then reads back its
  // choice.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

bool readable(int fd, int ms) {
  pollfd entry{.fd = fd, .events = POLLIN, .revents = 0};
  return ::poll(&entry, 1, ms) > 0;
}

}  // namespace

TestHttpServer::TestHttpServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
  listener_ = bindLoopback(port_);
  listen(listener_, 16);
  thread_ = std::thread([this] { serve(); });
}

TestHttpServer::~TestHttpServer() {
  stopping_ = true;
  thread_.join();
  for (int fd : held_) close(fd);
  close(listener_);
}

std::string TestHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int TestHttpServer::closedPort() {
  int port = 0;
  close(bindLoopback(port));
  return port;
}

void TestHttpServer::serve() {
  while (!stopping_) {
    // The 20 ms limit, instead of a blocking accept, lets the loop see the stop flag and the
    // destructor's join return.
    if (!readable(listener_, 20)) continue;
    int connection = accept(listener_, nullptr, nullptr);
    if (connection >= 0) answer(connection);
  }
}

void TestHttpServer::answer(int connection) {
  std::string head;
  char buffer[4096];
  // A head may come in pieces, so reading goes on until the blank line, an end or error, or 2 s of
  // silence.
  while (head.find("\r\n\r\n") == std::string::npos && readable(connection, 2000)) {
    ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(head);
  }
  // For "GET /a?x=1 HTTP/1.1" start is 4 and the path ends at the question mark, so the route
  // looked up is "/a".
  std::size_t start = head.find(' ') + 1;
  std::string path = head.substr(start, head.find_first_of(" ?", start) - start);
  auto found = routes_.find(path);
  Route route = found != routes_.end() ? found->second : Route{.status = 404, .body = "no such page"};
  if (route.hang) {
    held_.push_back(connection);
    return;
  }
  std::string reply = "HTTP/1.1 " + std::to_string(route.status) +
                      " Answer\r\nContent-Length: " + std::to_string(route.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + route.body;
  // With MSG_NOSIGNAL a client that has already hung up makes send() fail rather than raise
  // SIGPIPE.
  send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
  close(connection);
}

}  // namespace engine::net
