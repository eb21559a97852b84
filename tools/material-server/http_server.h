#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "catalog.h"

// The material server: GET /api/material_list/?area_id=ID answers the list of
// the area's pictures, GET /dl/<folder>/<id>/<file> serves one of them from
// the materials tree. Anything else is 404. One log line per request.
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

class MaterialServer {
 public:
  // An empty baseUrl means the address the server listens on.
  MaterialServer(Catalog catalog, std::filesystem::path root, std::string baseUrl, std::ostream& log);
  ~MaterialServer();
  MaterialServer(const MaterialServer&) = delete;
  MaterialServer& operator=(const MaterialServer&) = delete;

  // The answer to one request, without any socket.
  Response respond(const std::string& method, const std::string& target) const;

  // Binds host:port (port 0 takes a free one); false with a log line on failure.
  bool listen(const std::string& host, int port);
  int port() const { return port_; }

  // Accepts connections until stop(), each on its own thread, and returns
  // once every connection has finished.
  void serve();
  void stop();

 private:
  void handleConnection(int socket, std::string peer);
  void logLine(const std::string& line);

  Catalog catalog_;
  std::filesystem::path root_;
  std::string baseUrl_;
  std::string listenUrl_;
  std::ostream& log_;
  std::mutex logMutex_;

  int listenSocket_ = -1;
  int wakePipe_[2] = {-1, -1};
  int port_ = 0;
  std::mutex connectionsMutex_;
  std::condition_variable connectionsDone_;
  int openConnections_ = 0;
};

}  // namespace materials
