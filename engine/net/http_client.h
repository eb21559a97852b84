#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

struct Request {
  std::string url{};
  std::vector<std::pair<std::string, std::string>> headers{};  // name, value
  int timeoutMs = 0;  // the whole request; 0 has no limit once connected
  // Connecting, the TLS handshake included: a server that never takes the
  // connection is given up even when the request has no time-out.
  int connectTimeoutMs = 10000;
  // A reply body longer than this ends the transfer as failed; 0 takes any.
  std::size_t maxBytes = 0;
};

struct Response {
  // The transfer itself failed: no connection, a time-out, a broken
  // transfer, a file that could not be written. The status is 0 then.
  bool failed = false;
  long status = 0;      // the server's HTTP status code
  std::string body{};   // the reply of get(); empty for download()
  std::string error{};  // what went wrong, for the log

  bool ok() const { return !failed && status >= 200 && status < 300; }
};

using Completion = std::function<void(const Response&)>;

// A failed transfer's response, with the failure written to the log.
Response failedTransfer(const std::string& url, const std::string& error);

// Whether a reply body of `bytes` passes a request's `maxBytes`, and the
// error of a transfer ended by it.
bool exceedsCap(std::size_t maxBytes, std::size_t bytes);
std::string replyTooLarge(std::size_t maxBytes);

// The file `relative` below `folder`, or nothing when `relative` would leave
// the folder (an absolute path, a ".." step) or names no file. Downloads go
// only where this allows, since the names often come from a server's reply.
// (A folder on the way that is a link is refused when the download starts.)
std::optional<std::filesystem::path> pathBelow(const std::filesystem::path& folder,
                                               const std::filesystem::path& relative);
// The error of a download that pathBelow refused.
std::string refusedOutside(const std::filesystem::path& folder, const std::filesystem::path& relative);

// HTTP GETs that run in the background. Completions are called only from
// poll(), on the thread that calls it; a completion may start new requests.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // The reply's body comes back as text in the response.
  virtual void get(const Request& request, Completion done) = 0;

  // The body goes, byte for byte, to the file `relative` below `folder`
  // (missing folders are made). The file appears only once a 2xx reply has
  // arrived whole; until then, and after any failure or other status, the
  // file that was there before is left as it was.
  virtual void download(const Request& request, const std::filesystem::path& folder,
                        const std::filesystem::path& relative, Completion done) = 0;

  virtual void poll() = 0;
  // Lets the transfers run for up to `ms` while the frame has nothing else to
  // do, and returns as soon as one has finished; its completion still waits
  // for poll().
  virtual void wait(double ms) = 0;
  virtual bool busy() const = 0;  // requests in flight or completions waiting for poll()
};

}  // namespace engine::net
