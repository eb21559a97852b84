#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "catalog.h"
#include "connection_loops.h"
#include "http_request.h"
#include "http_response.h"

// The material server: GET /api/material_list/?area_id=ID answers the list of
// the area's pictures, GET /dl/<folder>/<id>/<file> serves one of them from
// the materials tree; with a page folder, every other path is a file of the
// page (the browser build's published tree), "/" its index.html. HEAD
// answers as GET without the body. Anything else is 404. Every reply allows
// other origins, and OPTIONS answers their preflight. One log line per
// request.
namespace materials {

// The path below /dl/ when it names a file inside the tree: plain segments of
// letters, digits, '.', '_' and '-', none of them "." or "..". Encoded,
// absolute and climbing paths give nothing.
std::optional<std::filesystem::path> downloadPath(const std::string& requestPath);

// Whether a page file's name carries its content's hash: a '.'-separated part
// of at least 8 hex digits before the extension ("kelpra.3fa9c2d1.wasm"). Such
// a file never changes under its name, so browsers may keep it for good.
bool hasHashedName(const std::filesystem::path& file);

class MaterialServer {
 public:
  // Connections that may wait to be taken: a burst of clients past it would
  // wait on the system's retries of their connection, a second and more each.
  static constexpr int kListenBacklog = 1024;

  // An empty baseUrl means the address the server listens on.
  MaterialServer(Catalog catalog, std::filesystem::path root, std::string baseUrl, std::ostream& log);
  ~MaterialServer();
  MaterialServer(const MaterialServer&) = delete;
  MaterialServer& operator=(const MaterialServer&) = delete;

  // Serves the files of `folder`, and nothing outside it, beside /api/ and /dl/.
  void setPageFolder(const std::filesystem::path& folder);

  // The answer to one request, without any socket.
  Response respond(const Request& request) const;
  // The same for a request of only a method, a target and a Host.
  Response respond(const std::string& method, const std::string& target) const;

  // Binds host:port (port 0 takes a free one); false with a log line on failure.
  bool listen(const std::string& host, int port);
  int port() const { return port_; }

  // Serves until stop() and returns once every connection has been closed.
  void serve(Deadlines deadlines = {});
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
  FileDescriptor listener_;
  int port_ = 0;
  std::mutex loopsMutex_;
  std::unique_ptr<ConnectionLoops> loops_;  // while serve() runs
  bool stopped_ = false;
};

}  // namespace materials
