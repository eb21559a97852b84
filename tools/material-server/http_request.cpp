/*
 * Parses the head of an HTTP/1.x request out of a buffer that grows as bytes arrive, then steps
 * over its body. readRequestHead keeps nothing between calls: it starts again from the first byte
 * until the empty line is there, and then reports where the head ends. BodySkipper does keep its
 * place: start() picks the framing from the parsed headers and must come before feed(), which
 * takes what it can and reports how much the caller may drop. Refusals travel up as a status
 * number, with 0 meaning accepted.
 */
#include "http_request.h"

#include <algorithm>
#include <cctype>

namespace materials {
namespace {

ReadStep needMore(std::size_t consumed = 0) {
  return {ReadStep::kNeedMore, 0, consumed};
}
ReadStep refused(int status) {
  return {ReadStep::kRefused, status, 0};
}

bool isTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The line starting at `from`, without its "\r\n" or "\n"; `next` is where the
// following one starts. False when the line has not fully arrived.
bool lineAt(std::string_view input, std::size_t from, std::string_view& line, std::size_t& next) {
  // Without a newline, `line` and `next` stay as they were.
  std::size_t end = input.find('\n', from);
  if (end == std::string_view::npos) return false;
  line = input.substr(from, end - from);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  next = end + 1;
  return true;
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "HTTP/1.1" -> 0 with minor set; otherwise the status that refuses it.
int readVersion(std::string_view version, int& minor) {
  if (version.substr(0, 5) != "HTTP/") return 400;
  version.remove_prefix(5);
  std::size_t dot = version.find('.');
  if (dot == std::string_view::npos) return 400;
  std::string_view major = version.substr(0, dot), rest = version.substr(dot + 1);
  // Three digits at most keep std::stoi within range.
  if (!allDigits(major) || !allDigits(rest) || major.size() > 3 || rest.size() > 3) return 400;
  // "HTTP/2.0" gives 505 and "HTTP/0.9" gives 400; below, "HTTP/1.7" is taken as minor version 1.
  if (major != "1") return std::stoi(std::string(major)) > 1 ? 505 : 400;
  minor = std::min(std::stoi(std::string(rest)), 1);
  return 0;
}

// "http://host/path" -> "/path"; an origin form as it is; anything else empty.
std::string originForm(std::string_view target) {
  if (!target.empty() && target.front() == '/') return std::string(target);
  std::string lower = lowerCase(target.substr(0, 8));
  std::size_t scheme = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
  if (scheme == 0) return "";
  std::size_t path = target.find_first_of("/?", scheme);
  if (path == scheme) return "";
  if (path == std::string_view::npos) return "/";
  return (target[path] == '?' ? "/" : "") + std::string(target.substr(path));
}

int readRequestLine(std::string_view line, Request& request) {
  std::size_t methodEnd = line.find(' ');
  if (methodEnd == 0 || methodEnd == std::string_view::npos) return 400;
  std::string_view method = line.substr(0, methodEnd);
  if (!std::all_of(method.begin(), method.end(),
                   [](char c) { return (c >= 'A' && c <= 'Z') || c == '_' || c == '-'; }))
    return 400;
  // All that follows the second space counts as the version, so "GET /a b HTTP/1.1" fails in
  // readVersion with 400.
  std::size_t targetEnd = line.find(' ', methodEnd + 1);
  if (targetEnd == std::string_view::npos) return 400;  // HTTP/0.9, not served
  std::string_view target = line.substr(methodEnd + 1, targetEnd - methodEnd - 1);
  if (target.empty() || std::any_of(target.begin(), target.end(), isControl)) return 400;
  if (int status = readVersion(line.substr(targetEnd + 1), request.minorVersion)) return status;
  request.method = method;
  request.target = originForm(target);
  return request.target.empty() ? 400 : 0;
}

int readHeaderLine(std::string_view line, Request& request) {
  std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return 400;
  std::string_view name = line.substr(0, colon);
  if (!std::all_of(name.begin(), name.end(), isTokenChar)) return 400;  // also a folded line, or " :"
  std::string_view value = trimmed(line.substr(colon + 1));
  // lineAt takes off one '\r' only; another one left in the value is a control character and
  // refuses the request.
  if (std::any_of(value.begin(), value.end(), [](char c) { return c != '\t' && isControl(c); })) return 400;
  request.headers.emplace_back(lowerCase(name), value);
  return 0;
}

// The head's own rules once it is all in: one Host (HTTP/1.1 needs it), and
// what Connection says of keeping the connection.
int checkHead(Request& request) {
  auto hosts = std::count_if(request.headers.begin(), request.headers.end(),
                             [](const auto& header) { return header.first == "host"; });
  if (hosts > 1 || (hosts == 0 && request.minorVersion == 1)) return 400;
  // HTTP/1.1 keeps the connection unless told otherwise, HTTP/1.0 closes it. Within one Connection
  // header "close" wins over "keep-alive"; of several headers the last that names either decides.
  request.keepAlive = request.minorVersion == 1;
  for (const auto& [name, value] : request.headers) {
    if (name != "connection") continue;
    std::string tokens = lowerCase(value);
    if (tokens.find("close") != std::string::npos)
      request.keepAlive = false;
    else if (tokens.find("keep-alive") != std::string::npos)
      request.keepAlive = true;
  }
  return 0;
}

}  // namespace

// The pointer leads into `headers`, so it is good only until that vector changes or the request
// goes away.
const std::string* Request::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key == name) return &value;
  return nullptr;
}

ReadStep readRequestHead(std::string_view input, Request& request) {
  std::size_t start = 0;
  while (start < input.size() && (input[start] == '\r' || input[start] == '\n')) ++start;
  std::string_view line;
  std::size_t next = 0;
  // The limit also holds for a line still without its end, so an endless one is refused instead of
  // being buffered on.
  if (!lineAt(input, start, line, next))
    return input.size() - start > kMaxRequestLine ? refused(414) : needMore();
  if (line.size() > kMaxRequestLine) return refused(414);
  // Clears what an earlier call read from the same bytes; otherwise Host would be there twice and
  // checkHead would refuse the request.
  request = Request{};
  if (int status = readRequestLine(line, request)) return refused(status);
  for (;;) {
    // `next` goes in by value as the start of this line and comes back by reference as the start
    // of the following one.
    if (!lineAt(input, next, line, next))
      return input.size() - start > kMaxRequestHead ? refused(400) : needMore();
    if (next - start > kMaxRequestHead) return refused(400);
    if (line.empty()) break;
    if (int status = readHeaderLine(line, request)) return refused(status);
  }
  if (int status = checkHead(request)) return refused(status);
  // Empty lines skipped at the front are part of `next`, so it is the offset of the first byte
  // after the head.
  return {ReadStep::kDone, 0, next};
}

bool BodySkipper::start(const Request& request, int& status) {
  std::vector<const std::string*> lengths, encodings;
  for (const auto& [name, value] : request.headers) {
    if (name == "content-length") lengths.push_back(&value);
    if (name == "transfer-encoding") encodings.push_back(&value);
  }
  total_ = 0;
  if (!encodings.empty()) {
    // A length together with chunked framing leaves the body's end ambiguous, hence 400; an
    // encoding other than a single "chunked" gives 501.
    status = !lengths.empty()                                                   ? 400
             : (encodings.size() == 1 && lowerCase(*encodings[0]) == "chunked") ? 0
                                                                                : 501;
    state_ = State::kChunkSize;
    return status == 0;
  }
  if (lengths.empty()) {
    state_ = State::kDone;
    return true;
  }
  // Eighteen digits fit in 64 bits, so std::stoull below cannot throw.
  if (lengths.size() > 1 || !allDigits(*lengths[0]) || lengths[0]->size() > 18) {
    status = 400;
    return false;
  }
  remaining_ = std::stoull(*lengths[0]);
  if (remaining_ > kMaxRequestBody) {
    status = 413;
    return false;
  }
  state_ = State::kLength;
  return true;
}

// Runs through as many states as the input allows. Fed "4\r\nwiki\r\n0\r\n\r\n" whole, `at` goes
// 3, 7, 9, 12, 14 and ends in kDone; bytes after that belong to the next request. After kNeedMore
// the caller must drop the consumed bytes, since the state has already moved past them.
ReadStep BodySkipper::feed(std::string_view input) {
  std::size_t at = 0;
  std::string_view line;
  std::size_t next = 0;
  for (;;) {
    switch (state_) {
      case State::kDone:
        return {ReadStep::kDone, 0, at};
      case State::kLength:
      case State::kChunkData: {
        // With "Content-Length: 0" nothing is taken and the body is done even on empty input.
        auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, input.size() - at));
        at += taken;
        remaining_ -= taken;
        if (remaining_ > 0) return needMore(at);
        state_ = state_ == State::kLength ? State::kDone : State::kChunkDataEnd;
        break;
      }
      case State::kChunkSize: {
        if (!lineAt(input, at, line, next)) return input.size() - at > 1024 ? refused(400) : needMore(at);
        // A chunk extension is dropped: "1a;x=1" is a chunk of 26 bytes.
        std::string_view size = line.substr(0, line.find(';'));
        if (size.empty() || size.size() > 15 || !std::all_of(size.begin(), size.end(), [](char c) {
              return std::isxdigit(static_cast<unsigned char>(c));
            }))
          return refused(400);
        remaining_ = std::stoull(std::string(size), nullptr, 16);
        // Fifteen hex digits stay below 2^60 and the total so far is at most kMaxRequestBody, so
        // the sum cannot wrap before it is tested.
        total_ += remaining_;
        if (total_ > kMaxRequestBody) return refused(413);
        at = next;
        state_ = remaining_ == 0 ? State::kTrailer : State::kChunkData;
        break;
      }
      case State::kChunkDataEnd:
        // A lone "\n" is a full line end, but a lone "\r" has to wait for its second byte.
        if (input.size() - at < 2 && input.substr(at) != "\n") return needMore(at);
        if (input.substr(at, 1) == "\n")
          at += 1;
        else if (input.substr(at, 2) == "\r\n")
          at += 2;
        else
          return refused(400);
        state_ = State::kChunkSize;
        break;
      case State::kTrailer:
        if (!lineAt(input, at, line, next))
          return input.size() - at > kMaxRequestLine ? refused(400) : needMore(at);
        // Trailer lines are dropped unparsed; the empty one ends the body.
        at = next;
        if (line.empty()) state_ = State::kDone;
        break;
    }
  }
}

std::string printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return shown;
}

std::string printableRequestLine(std::string_view input) {
  // Without a line end find_first_of gives npos, and the minimum makes that 200.
  return printable(input.substr(0, std::min<std::size_t>(input.find_first_of("\r\n"), 200)));
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values, which a plain char from 0x80 up may be; hence
  // the cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace materials
