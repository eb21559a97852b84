/*
 * Turns a request for one file into a Response holding an open descriptor and the stretch of it to
 * send, without reading the file's bytes. fileReply opens the file or a compressed copy, takes
 * size and time from that descriptor, and builds from them the tag that conditional headers are
 * tested against. The order of the tests matters: a copy the client still has ends in 304 before
 * Range is looked at, and If-Range is settled before the range is read. The helpers share no state
 * and work only on what they are handed.
 */
#include "file_reply.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <optional>

namespace materials {
namespace {

// Whether an Accept-Encoding value takes `coding` ("gzip;q=0" refuses it).
bool accepts(const std::string* acceptEncoding, const std::string& coding) {
  if (!acceptEncoding) return false;
  std::string list = lowerCase(*acceptEncoding);
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = std::min(list.find(',', start), list.size());
    std::string item = list.substr(start, end - start);
    std::size_t semicolon = item.find(';');
    std::string name = item.substr(0, semicolon);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name == coding) {
      std::string parameters = semicolon == std::string::npos ? "" : item.substr(semicolon + 1);
      std::size_t q = parameters.find("q=");
      // The first item of that name decides: "gzip;q=0.5" is taken, "gzip;q=0" is not, and an item
      // without "q=" is taken.
      return q == std::string::npos || std::strtod(parameters.c_str() + q + 2, nullptr) > 0;
    }
    start = end + 1;
  }
  return false;
}

std::string entityTag(const struct stat& status) {
  char tag[48];
  // Both numbers in hex: time 100000000 and size 4096 give "5f5e100-1000", quotes included. Two
  // 16-digit numbers with quotes, dash and final zero need 36 bytes, so 48 are enough.
  std::snprintf(tag, sizeof tag, "\"%" PRIx64 "-%" PRIx64 "\"", static_cast<std::uint64_t>(status.st_mtime),
                static_cast<std::uint64_t>(status.st_size));
  return tag;
}

// If-None-Match: "*" or a list of tags, compared weakly.
bool tagListMatches(const std::string& list, const std::string& tag) {
  if (list.find_first_not_of(" \t") != std::string::npos &&
      list.substr(list.find_first_not_of(" \t"), 1) == "*")
    return true;
  std::size_t at = 0;
  while ((at = list.find('"', at)) != std::string::npos) {
    std::size_t end = list.find('"', at + 1);
    if (end == std::string::npos) return false;
    // Compares from quote to quote, so the W/ of a weak tag, which stands before the opening
    // quote, is left out: W/"a-1" matches "a-1".
    if (list.compare(at, end - at + 1, tag) == 0) return true;
    at = end + 1;
  }
  return false;
}

bool notModified(const Request& request, const std::string& tag, std::time_t modified) {
  // If-None-Match decides alone when present; the date counts only without it.
  if (const std::string* tags = request.header("if-none-match")) return tagListMatches(*tags, tag);
  if (const std::string* since = request.header("if-modified-since"))
    return parseHttpDate(*since) == modified;
  return false;
}

// If-Range names the file as it is now: its tag, or its exact modification time.
bool rangeStillApplies(const Request& request, const std::string& tag, std::time_t modified) {
  const std::string* condition = request.header("if-range");
  if (!condition) return true;
  // A weak tag starts with W, so it is tried as a date, fails to parse and equals no time: the
  // whole file is sent.
  if (!condition->empty() && condition->front() == '"') return *condition == tag;
  return parseHttpDate(*condition) == modified;
}

// Both ends are inclusive: 0 to 499 is 500 bytes.
struct ByteRange {
  std::uint64_t first = 0, last = 0;
};

// At most 18 digits, so std::stoull on such text cannot overflow or throw.
bool digitsOnly(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 19;
}

// One range of "bytes=first-last", "bytes=first-" or "bytes=-suffix" within a
// file of `size` bytes. Another unit, or several ranges, ask for nothing
// (the whole file is sent); a range that is malformed or outside the file is
// unsatisfiable, as nginx has it.
enum class RangeAsk { kWholeFile, kRange, kUnsatisfiable };
RangeAsk readRange(const std::string& value, std::uint64_t size, ByteRange& range) {
  std::string lower = lowerCase(value);
  if (lower.rfind("bytes=", 0) != 0) return RangeAsk::kWholeFile;
  std::string asked = lower.substr(6);
  if (asked.find(',') != std::string::npos) return RangeAsk::kWholeFile;
  asked.erase(0, asked.find_first_not_of(" \t"));
  asked.erase(asked.find_last_not_of(" \t") + 1);
  std::size_t dash = asked.find('-');
  if (dash == std::string::npos) return RangeAsk::kUnsatisfiable;
  std::string first = asked.substr(0, dash), last = asked.substr(dash + 1);
  if ((!first.empty() && !digitsOnly(first)) || (!last.empty() && !digitsOnly(last)) ||
      (first.empty() && last.empty()))
    return RangeAsk::kUnsatisfiable;
  if (first.empty()) {
    std::uint64_t suffix = std::stoull(last);
    if (suffix == 0 || size == 0) return RangeAsk::kUnsatisfiable;
    // Of 1000 bytes, "-300" gives 700 to 999, and "-5000" is cut to 0 to 999.
    range = {size - std::min(suffix, size), size - 1};
    return RangeAsk::kRange;
  }
  range.first = std::stoull(first);
  // Of 1000 bytes, "900-5000" gives 900 to 999. For an empty file size - 1 wraps to the largest
  // value, but the next test then refuses, since no first byte is below a size of 0.
  range.last = last.empty() ? size - 1 : std::min<std::uint64_t>(std::stoull(last), size - 1);
  if (range.first >= size || (!last.empty() && std::stoull(last) < range.first))
    return RangeAsk::kUnsatisfiable;
  return RangeAsk::kRange;
}

}  // namespace

int openBelow(int folder, const std::filesystem::path& relative) {
  open_how how{};
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; fileReply then turns it down as
  // not a regular file.
  how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(::syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how));
}

std::string contentTypeOf(const std::filesystem::path& file) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".wasm", "application/wasm"},
      {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".ttf", "font/ttf"},
      {".ogg", "audio/ogg"},
      {".mp3", "audio/mpeg"},
      {".txt", "text/plain; charset=utf-8"},
  };
  std::string extension = file.extension().string();
  for (const auto& [suffix, type] : kTypes)
    if (extension == suffix) return type;
  return "application/octet-stream";
}

Response fileReply(const Request& request, int folder, const std::filesystem::path& relative,
                   const FileServing& serving) {
  Response response;
  std::string encoding;
  if (serving.precompressed) {
    const std::string* accepted = request.header("accept-encoding");
    // "br" goes before "gzip" whatever their q values; a copy that cannot be opened leads on to
    // the next coding and at last to the plain file.
    for (const char* coding : {"br", "gzip"}) {
      if (!accepts(accepted, coding)) continue;
      std::string suffix = coding == std::string("br") ? ".br" : ".gz";
      response.file = FileDescriptor(openBelow(folder, relative.string() + suffix));
      if (response.file) {
        encoding = coding;
        break;
      }
    }
  }
  if (!response.file) response.file = FileDescriptor(openBelow(folder, relative));
  struct stat status {};
  if (!response.file) {
    // errno must still be that of the last open, so no call that may change it belongs in between.
    bool exhausted = errno == EMFILE || errno == ENFILE;
    return exhausted ? textReply(503, "no file descriptor left; try again\n") : textReply(404, "not found\n");
  }
  // Asked of the descriptor, not the path, so size and time describe the file that was opened even
  // if the path is replaced meanwhile.
  if (::fstat(response.file.get(), &status) != 0 || !S_ISREG(status.st_mode))
    return textReply(404, "not found\n");

  const std::string tag = entityTag(status);
  response.headers = {{"Last-Modified", httpDate(status.st_mtime)}, {"ETag", tag}};
  if (!serving.cacheControl.empty()) response.headers.emplace_back("Cache-Control", serving.cacheControl);
  if (serving.precompressed) response.headers.emplace_back("Vary", "Accept-Encoding");
  if (!encoding.empty()) response.headers.emplace_back("Content-Encoding", encoding);
  // Taken from the plain name: "app.js.br" would give the fallback type instead of
  // text/javascript.
  response.contentType = contentTypeOf(relative);
  auto size = static_cast<std::uint64_t>(status.st_size);

  if (notModified(request, tag, status.st_mtime)) {
    response.status = 304;
    response.file.reset();
    return response;
  }
  response.status = 200;
  response.fileLength = size;
  response.headers.emplace_back("Accept-Ranges", "bytes");
  const std::string* rangeHeader = request.header("range");
  if (!rangeHeader || !rangeStillApplies(request, tag, status.st_mtime)) return response;
  ByteRange range;
  switch (readRange(*rangeHeader, size, range)) {
    case RangeAsk::kWholeFile:
      return response;
    case RangeAsk::kUnsatisfiable: {
      Response refusal = textReply(416, "range not satisfiable\n");
      refusal.headers = {{"Content-Range", "bytes */" + std::to_string(size)}};
      return refusal;
    }
    case RangeAsk::kRange:
      break;
  }
  response.status = 206;
  response.fileOffset = range.first;
  response.fileLength = range.last - range.first + 1;
  // Replaces Accept-Ranges, which must therefore still be the last header added. Bytes 900 to 999
  // of 1000 read "bytes 900-999/1000".
  response.headers.back() = {"Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                  std::to_string(range.last) + "/" + std::to_string(size)};
  return response;
}

}  // namespace materials
