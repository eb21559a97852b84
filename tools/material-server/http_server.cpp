/*
 * Answers HTTP requests for pictures, their lists and page files, and runs the listening socket
 * that brings them in. respond() chooses by path: a list built from the catalog, a picture under
 * /dl/, or a page file once a page folder is set; a file path has to pass plainPath() before
 * fileIn() looks it up. listen() binds the socket and fills listenUrl_, which lists use when no
 * base URL was given, so it comes before serve(). serve() gives ConnectionLoops the listener and
 * two callbacks and blocks while they run. stop() shares loops_ and stopped_ with it under
 * loopsMutex_; logMutex_ keeps log writes apart.
 */
#include "http_server.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "file_reply.h"
#include "material_list.h"

namespace materials {
namespace {

// Pictures keep their names when they are drawn again, so a copy is trusted
// for a day, as the deployed nginx has it.
constexpr const char* kPictureCache = "max-age=86400";
// 31536000 seconds are 365 days. Only names that pass hasHashedName() get this, since a copy under
// a fixed name would stay stale that long.
constexpr const char* kHashedCache = "public, max-age=31536000, immutable";
// The browser may keep a copy but has to ask again before using it.
constexpr const char* kUnhashedCache = "no-cache";

Response notFound() {
  return textReply(404, "not found\n");
}

// HTTP wants a 405 to name the allowed methods in Allow. The assignment replaces the whole header
// list, so it has to happen before allowOtherOrigins() appends to it.
Response onlyGet() {
  Response response = textReply(405, "only GET and HEAD\n");
  response.headers = {{"Allow", "GET, HEAD, OPTIONS"}};
  return response;
}

bool readsOnly(const Request& request) {
  return request.method == "GET" || request.method == "HEAD";
}

// The first matching pair wins and its value comes back raw, with no %-escape decoded:
// "x=1&area_id=AR0001" gives "AR0001" for area_id. A missing key and an empty value both give "".
std::string queryValue(const std::string& query, const std::string& key) {
  std::istringstream in(query);
  std::string pair;
  while (std::getline(in, pair, '&'))
    if (pair.rfind(key + "=", 0) == 0) return pair.substr(key.size() + 1);
  return "";
}

// Written as ranges so the locale plays no part. '%' is not among them, so an escaped path is
// refused rather than decoded.
bool isPlainSegmentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A path that hides a control byte behind a %-escape is malformed (nginx
// refuses it with 400); any other escape simply names no file of ours.
bool escapesControlByte(const std::string& path) {
  // The bound is a sum because size() - 2 would wrap round to a huge number for a path shorter
  // than two characters.
  for (std::size_t i = 0; i + 2 < path.size(); ++i) {
    if (path[i] != '%') continue;
    int high = hexValue(path[i + 1]), low = hexValue(path[i + 2]);
    if (high < 0 || low < 0) continue;
    // "%0A" gives 0 * 16 + 10 = 10, below 0x20, and is refused. "%2e" gives 46 and passes here,
    // but plainPath() later stops at its '%'.
    int byte = high * 16 + low;
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

// `rest` as a path of plain segments, or nothing.
std::optional<std::filesystem::path> plainPath(const std::string& rest) {
  // getline yields no empty segment after a final '/', so without this check "a/" would pass as
  // "a".
  if (rest.empty() || rest.back() == '/') return std::nullopt;
  std::filesystem::path path;
  std::istringstream in(rest);
  std::string segment;
  while (std::getline(in, segment, '/')) {
    // An empty segment comes from a doubled or leading slash, as in "a//b".
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    if (!std::all_of(segment.begin(), segment.end(), isPlainSegmentChar)) return std::nullopt;
    path /= segment;
  }
  return path;
}

// True for an empty text, so the caller checks the length first.
bool isHex(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return hexValue(c) >= 0; });
}

// Materials are public: a page on any origin may fetch them.
void allowOtherOrigins(Response& response) {
  response.headers.insert(response.headers.end(),
                          {{"Access-Control-Allow-Origin", "*"},
                           {"Access-Control-Allow-Methods", "GET, HEAD, OPTIONS"},
                           {"Access-Control-Allow-Headers", "Content-Type, Accept-Language"},
                           {"Access-Control-Max-Age", "600"}});
}

// The folder open for this thread, opened again when a file is not found in
// it: a tree written again while the server runs (make web replaces the
// published tree whole) is then served as it is now.
int folderOpen(const std::filesystem::path& folder, bool again) {
  // Each thread has its own map, so no lock is needed, and its descriptors stay open until the
  // thread ends or they are replaced.
  thread_local std::map<std::string, FileDescriptor> open;
  FileDescriptor& descriptor = open[folder.string()];
  // The new descriptor is opened before the assignment closes the old one. If opening fails, the
  // entry holds -1 and the next call tries again.
  if (!descriptor || again)
    descriptor = FileDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  return descriptor.get();
}

// An open descriptor keeps pointing at the old directory after another takes its path, so a 404 is
// believed only after a second look through a fresh one.
Response fileIn(const Request& request, const std::filesystem::path& folder,
                const std::filesystem::path& relative, const FileServing& serving) {
  Response response = fileReply(request, folderOpen(folder, false), relative, serving);
  if (response.status == 404) response = fileReply(request, folderOpen(folder, true), relative, serving);
  return response;
}

}  // namespace

// "/dl/area/AR0001/thumb.jpg" gives "area/AR0001/thumb.jpg", to be looked up below the materials
// root.
std::optional<std::filesystem::path> downloadPath(const std::string& requestPath) {
  const std::string prefix = "/dl/";
  if (requestPath.rfind(prefix, 0) != 0) return std::nullopt;
  return plainPath(requestPath.substr(prefix.size()));
}

bool hasHashedName(const std::filesystem::path& file) {
  std::istringstream parts(file.filename().string());
  std::vector<std::string> pieces;
  for (std::string piece; std::getline(parts, piece, '.');) pieces.push_back(piece);
  // Also keeps end() - 1 valid below when an empty name yields no pieces.
  if (pieces.size() < 2) return false;
  // The last piece is the extension and is left out, so "page.deadbeef" does not count as hashed
  // while "3fa9c2d1.js" does.
  return std::any_of(pieces.begin(), pieces.end() - 1,
                     [](const std::string& piece) { return piece.size() >= 8 && isHex(piece); });
}

// The log is kept by reference and has to outlive the server.
MaterialServer::MaterialServer(Catalog catalog, std::filesystem::path root, std::string baseUrl,
                               std::ostream& log)
    : catalog_(std::move(catalog)), root_(std::move(root)), baseUrl_(std::move(baseUrl)), log_(log) {}

MaterialServer::~MaterialServer() = default;

// Call it before serve(): respond() reads pageFolder_ without a lock. A missing folder is still
// kept, so its files can be served once it appears.
void MaterialServer::setPageFolder(const std::filesystem::path& folder) {
  pageFolder_ = folder;
  if (!std::filesystem::is_directory(folder))
    logLine("material server: the page folder " + folder.string() + " is not there; every page file is 404");
}

Response MaterialServer::respond(const std::string& method, const std::string& target) const {
  Request request;
  request.method = method;
  request.target = target;
  request.headers = {{"host", "127.0.0.1"}};
  return respond(request);
}

Response MaterialServer::respond(const Request& request) const {
  const std::string& target = request.target;
  // With no '?', question is npos and the substr below takes the whole target as the path.
  size_t question = target.find('?');
  std::string path = target.substr(0, question);
  std::string query = question == std::string::npos ? "" : target.substr(question + 1);
  Response response;
  // Tested ahead of the routes, so such a path gets 400 wherever it points.
  if (escapesControlByte(path)) {
    response = textReply(400, "bad request\n");
  } else if (path == "/api/material_list/" || path == "/api/material_list") {
    // OPTIONS: the browser's check before a request from a page served elsewhere.
    if (request.method == "OPTIONS") {
      response = textReply(204, "");
    } else if (!readsOnly(request)) {
      response = onlyGet();
    } else {
      std::ostringstream quiet;  // missing files are reported by the generator's run, not per request
      auto list = materialList(catalog_, root_, baseUrl_.empty() ? listenUrl_ : baseUrl_,
                               queryValue(query, "area_id"), quiet);
      // An unknown area is also a 200; the failure shows only in the JSON "error" field.
      response = textReply(200, list.dump());
      response.contentType = "application/json; charset=utf-8";
      response.headers = {{"Cache-Control", kUnhashedCache}};
    }
  } else if (path.rfind("/dl/", 0) == 0) {
    // In this branch and the page branch the path is judged before the method, so a POST to a
    // malformed path gets 404, not 405.
    auto relative = downloadPath(path);
    if (request.method == "OPTIONS")
      response = textReply(204, "");
    else if (!relative)
      response = notFound();
    else if (!readsOnly(request))
      response = onlyGet();
    else
      response = fileIn(request, root_, *relative, {.cacheControl = kPictureCache});
  } else if (pageFolder_.empty()) {
    response = notFound();
  } else {
    // "/" would leave plainPath() an empty rest, which it refuses, so the index is named here.
    auto relative =
        path == "/" ? std::optional<std::filesystem::path>("index.html") : plainPath(path.substr(1));
    if (!relative)
      response = notFound();
    else if (!readsOnly(request))
      response = onlyGet();
    else
      response = fileIn(
          request, pageFolder_, *relative,
          {.cacheControl = hasHashedName(*relative) ? kHashedCache : kUnhashedCache, .precompressed = true});
  }
  // Done last, so error replies carry these headers too and no earlier assignment can drop them.
  allowOtherOrigins(response);
  return response;
}

bool MaterialServer::listen(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0) {
    // The host may resolve to several addresses; the first that can be bound and listened on is
    // kept and ends the loop. A failed socket closes at the end of its turn.
    for (addrinfo* at = found; at && !listener_; at = at->ai_next) {
      FileDescriptor socket(::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
      // Without SO_REUSEADDR a restart could fail to bind while connections of the previous run
      // linger in TIME_WAIT.
      int on = 1;
      ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      if (socket && ::bind(socket.get(), at->ai_addr, at->ai_addrlen) == 0 &&
          ::listen(socket.get(), kListenBacklog) == 0)
        listener_ = std::move(socket);
    }
    ::freeaddrinfo(found);
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  if (!listener_ || ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    logLine("material server: cannot listen on " + host + ":" + std::to_string(port));
    return false;
  }
  // Read back from the socket because port 0 lets the system choose.
  port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                            : reinterpret_cast<sockaddr_in&>(bound).sin_port);
  listenUrl_ = "http://" + host + ":" + std::to_string(port_);
  return true;
}

void MaterialServer::serve(Deadlines deadlines) {
  {
    std::lock_guard lock(loopsMutex_);
    // A stop() that came first makes serve() return at once. stopped_ is not cleared again, so a
    // stopped server stays stopped.
    if (stopped_) return;
    loops_ = std::make_unique<ConnectionLoops>(
        listener_.get(), deadlines, [this](const Request& request) { return respond(request); },
        [this](const std::string& lines) {
          std::lock_guard lock(logMutex_);
          log_ << lines << std::flush;
        });
  }
  // Runs without loopsMutex_, or stop() would wait for the lock and could not end the loops.
  loops_->run();
  // Locked again so that stop() finds either live loops or a null pointer, not loops being
  // destroyed.
  std::lock_guard lock(loopsMutex_);
  loops_.reset();
}

void MaterialServer::stop() {
  std::lock_guard lock(loopsMutex_);
  stopped_ = true;
  if (loops_) loops_->stop();
}

void MaterialServer::logLine(const std::string& line) {
  std::lock_guard lock(logMutex_);
  log_ << line << std::endl;
}

}  // namespace materials
