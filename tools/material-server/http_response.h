#pragma once

#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the server answers: a status, headers and a body that is either text
// made here or a stretch of an open file (sent with sendfile).
namespace materials {

// An open file descriptor, closed with its owner.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~FileDescriptor() { reset(); }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

struct Response {
  int status = 404;
  std::string contentType = "text/plain";
  std::string body;
  // With an open file, the body is its bytes from fileOffset, bodyLength() of them.
  FileDescriptor file;
  std::uint64_t fileOffset = 0;
  std::uint64_t fileLength = 0;
  std::vector<std::pair<std::string, std::string>> headers;  // beside Content-Type and Content-Length

  std::uint64_t bodyLength() const { return file ? fileLength : body.size(); }
  const std::string* header(std::string_view name) const;
};

Response textReply(int status, std::string body);

// "HTTP/1.1 200 OK\r\n...\r\n\r\n": the status line, Date, the content's
// type and length, the response's own headers, and "Connection: close" when
// the connection ends after it.
std::string responseHead(const Response& response, bool keepAlive, std::string_view date);

const char* statusText(int status);

// A time as HTTP writes it, "Sun, 06 Nov 1994 08:49:37 GMT", and back.
std::string httpDate(std::time_t time);
std::optional<std::time_t> parseHttpDate(const std::string& text);

}  // namespace materials
