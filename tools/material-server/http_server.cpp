/*
 * Turns a request target into an answer, either the material list as JSON or the bytes of a file,
 * and runs the HTTP server that carries those answers. The library calls one handler for each
 * request; it passes the target to respond(), which works without a socket and reads only members
 * set up beforehand. Connections are handled by a pool that grows on demand, while a separate
 * thread cuts those that stay open too long. listen() has to succeed before serve(), because it
 * creates the server and records the port and address the rest relies on.
 */
#include "http_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "material_list.h"

namespace materials {
namespace {

Response notFound() {
  return {404, "text/plain", "not found\n"};
}

// The first match wins and the value is returned as sent, without percent decoding:
// "area_id=7&x=1" gives "7" for area_id. A missing key and an empty value both give "".
std::string queryValue(const std::string& query, const std::string& key) {
  std::istringstream in(query);
  std::string pair;
  while (std::getline(in, pair, '&'))
    if (pair.rfind(key + "=", 0) == 0) return pair.substr(key.size() + 1);
  return "";
}

// The comparison is case-sensitive, so "a.PNG" is sent as application/octet-stream.
std::string contentTypeOf(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  if (extension == ".png") return "image/png";
  if (extension == ".jpg") return "image/jpeg";
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".js") return "text/javascript";
  if (extension == ".wasm") return "application/wasm";
  if (extension == ".webmanifest") return "application/manifest+json";
  if (extension == ".ttf") return "font/ttf";
  return "application/octet-stream";
}

// '%' is not in the set, which is how percent-encoded paths are refused without being decoded.
bool isPlainSegmentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

bool holdsControlBytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes
    // without this cast.
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

// A client's bytes go into the log only as visible characters.
std::string printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return text;
}

// At most `limit` threads, started only when every one is busy. A thread the
// system refuses (a process limit) leaves the pool smaller, never aborts it;
// with no thread at all the connection is handled where it was accepted.
class WorkerPool : public httplib::TaskQueue {
 public:
  explicit WorkerPool(std::size_t limit) : limit_(limit) {}

  void enqueue(std::function<void()> work) override {
    {
      std::lock_guard lock(mutex_);
      // The job is queued before the test below, so the count includes it: one idle thread and one
      // queued job start nothing, but a second job queued before that thread wakes starts another.
      // idle_ still counts a notified thread that has not woken, and its job is still in the
      // queue, so the two stay comparable.
      jobs_.push_back(std::move(work));
      if (idle_ < jobs_.size() && threads_.size() < limit_) {
        try {
          threads_.emplace_back([this] { runJobs(); });
        } catch (const std::system_error&) {
        }
      }
      if (!threads_.empty()) {
        wake_.notify_one();
        return;
      }
      // No thread exists to take the job, so it comes back out of the queue and runs on the
      // caller's thread, after the lock is released.
      work = std::move(jobs_.front());
      jobs_.pop_front();
    }
    work();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    // The joins happen without the mutex, since each worker needs it to leave runJobs().
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  void runJobs() {
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock lock(mutex_);
        ++idle_;
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        --idle_;
        // An empty queue after the wait means stopping_ is set. While jobs remain they are still
        // run, so shutdown() drains the queue before its joins return.
        if (jobs_.empty()) return;
        work = std::move(jobs_.front());
        jobs_.pop_front();
      }
      work();
    }
  }

  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  // Number of threads waiting in runJobs(); read and changed only under mutex_.
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

// Cuts every connection to `port` that has been open longer than the
// deadline. The HTTP library times out each read, not a whole request, so a
// client sending a byte now and then would hold a worker for ever. Sockets
// are known by inode, so a number the system hands out again starts afresh.
class ConnectionDeadline {
 public:
  ConnectionDeadline(int port, std::chrono::milliseconds deadline) : port_(port), deadline_(deadline) {
    try {
      thread_ = std::thread([this] { watch(); });
    } catch (const std::system_error&) {
    }
  }
  // The notification ends the wait in watch() at once instead of after its 250 ms; a sweep already
  // running is finished first.
  ~ConnectionDeadline() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(250), [&] { return stopping_; })) sweep();
  }

  bool isConnectionToPort(int fd) const {
    // The listening socket has the same local port as the connections it accepts, so it must be
    // told apart here or sweep() would shut it down too.
    int listening = 0;
    socklen_t size = sizeof listening;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening) return false;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET)
      return false;
    return ntohs(local.sin_port) == port_;
  }

  void sweep() {
    auto now = std::chrono::steady_clock::now();
    // Rebuilt on every sweep, so sockets that have closed drop out. Age counts from the first
    // sweep that saw the socket: with a 10000 ms deadline and a first sighting 200 ms after
    // opening, the cut comes roughly 10.2 to 10.5 s after opening.
    std::map<ino_t, std::chrono::steady_clock::time_point> seen;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
      int fd = std::atoi(entry.path().filename().c_str());
      struct stat status {};
      if (::fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode) || !isConnectionToPort(fd)) continue;
      auto opened = opened_.find(status.st_ino);
      auto since = opened == opened_.end() ? now : opened->second;
      seen[status.st_ino] = since;
      // Shut down but not closed: the descriptor belongs to the worker using it, and closing it
      // here could let its number be reused under that worker. A blocked read there returns
      // instead.
      if (now - since > deadline_) ::shutdown(fd, SHUT_RDWR);
    }
    opened_ = std::move(seen);
  }

  const int port_;
  const std::chrono::milliseconds deadline_;
  // Inode to the time first seen; touched only by the watching thread.
  std::map<ino_t, std::chrono::steady_clock::time_point> opened_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

namespace {

// `rest` as a path of plain segments, or nothing.
std::optional<std::filesystem::path> plainPath(const std::string& rest) {
  // getline yields no empty segment after a final '/', so "a/" would otherwise pass as "a".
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

// The file `relative` below `root`; links that lead out of the root are refused too.
Response fileBelow(const std::filesystem::path& root, const std::filesystem::path& relative) {
  std::error_code error;
  auto rootReal = std::filesystem::canonical(root, error);
  auto fileReal = std::filesystem::canonical(root / relative, error);
  if (error || !std::filesystem::is_regular_file(fileReal)) return notFound();
  // Compared component by component, not as text: with the root /srv/mat, /srv/material/x is
  // refused although the strings share a prefix. Both paths are canonical, so links are already
  // resolved.
  auto [rootEnd, fileIt] = std::mismatch(rootReal.begin(), rootReal.end(), fileReal.begin(), fileReal.end());
  if (rootEnd != rootReal.end()) return notFound();

  std::ifstream in(fileReal, std::ios::binary);
  std::ostringstream body;
  body << in.rdbuf();
  // Tests the file stream, not body: an empty file sets the fail bit on body only and is still
  // answered with 200.
  if (!in) return notFound();
  return {200, contentTypeOf(fileReal), body.str()};
}

}  // namespace

// "/dl/a/7/01.png" gives "a/7/01.png"; "/dl/" alone gives nothing.
std::optional<std::filesystem::path> downloadPath(const std::string& requestPath) {
  const std::string prefix = "/dl/";
  if (requestPath.rfind(prefix, 0) != 0) return std::nullopt;
  return plainPath(requestPath.substr(prefix.size()));
}

MaterialServer::MaterialServer(Catalog catalog, std::filesystem::path root, std::string baseUrl,
                               std::ostream& log)
    : catalog_(std::move(catalog)), root_(std::move(root)), baseUrl_(std::move(baseUrl)), log_(log) {}

// Defined here because httplib::Server is only declared in the header, and unique_ptr needs the
// full type to delete it.
MaterialServer::~MaterialServer() = default;

// Runs on several workers at once without a lock, so the members it reads must not change while
// serving.
Response MaterialServer::respond(const std::string& method, const std::string& target) const {
  size_t question = target.find('?');
  std::string path = target.substr(0, question);
  std::string query = question == std::string::npos ? "" : target.substr(question + 1);

  if (path == "/api/material_list/" || path == "/api/material_list") {
    // The browser's check before a request from a page served elsewhere.
    if (method == "OPTIONS") return {204, "text/plain", ""};
    if (method != "GET") return {405, "text/plain", "only GET\n"};
    std::ostringstream quiet;  // missing files are reported by the generator's run, not per request
    auto list = materialList(catalog_, root_, baseUrl_.empty() ? listenUrl_ : baseUrl_,
                             queryValue(query, "area_id"), quiet);
    return {200, "application/json; charset=utf-8", list.dump()};
  }
  if (path.rfind("/dl/", 0) == 0) {
    if (method == "OPTIONS") return {204, "text/plain", ""};
    auto relative = downloadPath(path);
    // The path is judged before the method: a POST to a malformed path gets 404, to a well-formed
    // one 405, whether or not the file exists.
    if (!relative) return notFound();
    if (method != "GET") return {405, "text/plain", "only GET\n"};
    return fileBelow(root_, *relative);
  }
  if (pageFolder_.empty()) return notFound();
  // "/" leaves an empty rest, which plainPath() refuses, so it is mapped to the index page first.
  auto relative = path == "/" ? std::optional<std::filesystem::path>("index.html") : plainPath(path.substr(1));
  if (!relative) return notFound();
  if (method != "GET") return {405, "text/plain", "only GET\n"};
  return fileBelow(pageFolder_, *relative);
}

bool MaterialServer::listen(const std::string& host, int port) {
  http_ = std::make_unique<httplib::Server>();
  // The library takes ownership of the pool and deletes it.
  http_->new_task_queue = [] { return new WorkerPool(kMaxWorkers); };
  http_->set_read_timeout(2);
  http_->set_write_timeout(5);
  http_->set_keep_alive_timeout(2);
  http_->set_keep_alive_max_count(kKeepAliveRequests);
  http_->set_payload_max_length(1024);
  // Replies go out as a head and a body; without this each waits on a delayed ACK.
  http_->set_tcp_nodelay(true);
  // Every request is answered here, before the library's own routes.
  http_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& reply) {
    Response answer{400, "text/plain", "bad request\n"};
    // An encoded "%0a" is harmless text in the target and becomes a control byte only in the
    // decoded path, so both are checked. When either fails, the 400 above stands.
    if (!holdsControlBytes(request.target) && !holdsControlBytes(request.path))
      answer = respond(request.method, request.target);
    reply.status = answer.status;
    // Materials are public: a page on any origin may fetch them.
    reply.set_header("Access-Control-Allow-Origin", "*");
    reply.set_header("Access-Control-Allow-Methods", "GET, OPTIONS");
    reply.set_header("Access-Control-Allow-Headers", "Content-Type, Accept-Language");
    reply.set_header("Access-Control-Max-Age", "600");
    reply.set_content(std::move(answer.body), answer.contentType.c_str());
    return httplib::Server::HandlerResponse::Handled;
  });
  http_->set_logger([this](const httplib::Request& request, const httplib::Response& reply) {
    logLine(request.remote_addr + " \"" + printable(request.method + " " + request.target + " " + request.version) +
            "\" " + std::to_string(reply.status) + " " + std::to_string(reply.body.size()));
  });
  port_ = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
  if (port_ <= 0) {
    logLine("material server: cannot listen on " + host + ":" + std::to_string(port));
    return false;
  }
  // Built from the port actually bound, so links in the list are right even when port 0 was asked
  // for.
  listenUrl_ = "http://" + host + ":" + std::to_string(port_);
  return true;
}

void MaterialServer::serve() {
  // Lives exactly as long as the blocking call below, so slow connections are still cut while the
  // library waits for its workers after stop().
  ConnectionDeadline deadline(port_, std::chrono::milliseconds(kConnectionDeadlineMs));
  http_->listen_after_bind();
}

void MaterialServer::stop() {
  if (http_) http_->stop();
}

void MaterialServer::logLine(const std::string& line) {
  // Workers log concurrently; the lock keeps each line whole.
  std::lock_guard lock(logMutex_);
  log_ << line << std::endl;
}

}  // namespace materials
