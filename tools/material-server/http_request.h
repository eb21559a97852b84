#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reading HTTP/1.x requests as they arrive, in pieces, strictly: what is not
// a well-formed request is refused with the status nginx gives it, except a
// header line without a colon, which nginx passes over and we refuse.
namespace materials {

struct Request {
  std::string method;
  std::string target;    // origin form: "/path?query" (an absolute form's host is dropped)
  int minorVersion = 1;  // HTTP/1.minorVersion
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, values trimmed
  bool keepAlive = true;

  // The value of the first header of that lower-case name, or nullptr.
  const std::string* header(std::string_view name) const;
};

// A request whose body is longer than this is refused with 413, as nginx does.
inline constexpr std::uint64_t kMaxRequestBody = 1 << 20;
// A request line longer than this is refused with 414; a head longer than
// kMaxRequestHead with 400.
inline constexpr std::size_t kMaxRequestLine = 8 << 10;
inline constexpr std::size_t kMaxRequestHead = 16 << 10;

// The outcome of a step of reading: more bytes needed, done, or a refusal
// with its status.
struct ReadStep {
  enum Kind { kNeedMore, kDone, kRefused } kind = kNeedMore;
  int status = 0;            // with kRefused
  std::size_t consumed = 0;  // bytes of the input taken (with kNeedMore, those no longer needed)
};

// The request head at the start of `input`, ended by an empty line. Lines may
// end in "\r\n" or "\n"; empty lines before the request line are passed over.
ReadStep readRequestHead(std::string_view input, Request& request);

// Takes the body the head announced, a Content-Length or a chunked one, and
// throws its bytes away: no route of ours reads a body.
class BodySkipper {
 public:
  // The framing the head gives; false with a refusal status in `status`.
  bool start(const Request& request, int& status);
  // Feeds the bytes after the head (or after what was consumed before).
  ReadStep feed(std::string_view input);

 private:
  enum class State { kLength, kChunkSize, kChunkData, kChunkDataEnd, kTrailer, kDone };
  State state_ = State::kDone;
  std::uint64_t remaining_ = 0;  // of the Content-Length or of the chunk
  std::uint64_t total_ = 0;
};

// Text from a client as it may go into the log: every byte that is not
// visible ASCII shown as '?'.
std::string printable(std::string_view text);
// The first line of a request as it arrived, for the log: at most 200 bytes, printable.
std::string printableRequestLine(std::string_view input);

std::string lowerCase(std::string_view text);

}  // namespace materials
