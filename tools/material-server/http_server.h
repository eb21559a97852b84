#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "catalog.h"

namespace httplib {
class Server;
}

// The material server: GET /api/material_list/?area_id=ID answers the list of
// the area's pictures, GET /dl/<folder>/<id>/<file> serves one of them from
// the materials tree; with a page folder, every other path is a file of the
// page (the browser build), "/" its index.html. Anything else is 404. Every
// reply allows other origins, and OPTIONS answers their preflight. One log
// line per request.
namespace materials {

struct Response {
  int status = 404;
  std::string contentType = "text/plain";
  std::string body;
};

// The path below /dl/ when it names a file inside the tree: plain segments of
// letters, digits, '.', '_' and '-', none of them "." or "..". Encoded,
// absolute and climbing paths give nothing.
std::optional<std::filesystem::path> downloadPath(const std::string& requestPath);

// Connections are served by a pool of at most kMaxWorkers threads, started
// as they are needed (fewer when the system allows fewer); one connection
// carries up to kKeepAliveRequests requests and is cut kConnectionDeadlineMs
// after it opened, however slowly its client sends.
class MaterialServer {
 public:
  static constexpr std::size_t kMaxWorkers = 256;
  static constexpr std::size_t kKeepAliveRequests = 100;
  static constexpr int kConnectionDeadlineMs = 10000;

  // An empty baseUrl means the address the server listens on.
  MaterialServer(Catalog catalog, std::filesystem::path root, std::string baseUrl, std::ostream& log);
  ~MaterialServer();
  MaterialServer(const MaterialServer&) = delete;
  MaterialServer& operator=(const MaterialServer&) = delete;

  // Serves the files of `folder` beside /api/ and /dl/.
  void setPageFolder(std::filesystem::path folder) { pageFolder_ = std::move(folder); }

  // The answer to one request, without any socket.
  Response respond(const std::string& method, const std::string& target) const;

  // Binds host:port (port 0 takes a free one); false with a log line on failure.
  bool listen(const std::string& host, int port);
  int port() const { return port_; }

  // Serves until stop() and returns once every connection has finished.
  void serve();
  void stop();

 private:
  void logLine(const std::string& line);

  Catalog catalog_;
  std::filesystem::path root_;
  std::filesystem::path pageFolder_;
  std::string baseUrl_;
  std::string listenUrl_;
  std::ostream& log_;
  std::mutex logMutex_;
  std::unique_ptr<httplib::Server> http_;
  int port_ = 0;
};

}  // namespace materials
