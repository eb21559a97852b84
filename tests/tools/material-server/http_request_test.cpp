/*
 * Checks the reading of HTTP requests from plain strings, with no socket. readRequestHead() takes
 * the head and says how many bytes it used, then BodySkipper is started from that request and fed
 * the bytes that follow. statusOf() joins the two steps into one number, and the last test feeds a
 * body one byte at a time, as a slow connection would.
 */
#include "http_request.h"

#include <gtest/gtest.h>

namespace materials {
namespace {

// The whole request arrives at once: its head, then its body.
int statusOf(const std::string& raw, Request& request) {
  // A step ends in one of three ways: refused with a status, in need of more bytes, or done with
  // `consumed` set. Needing more is reported as 0, so it can't be taken for a reply status.
  ReadStep head = readRequestHead(raw, request);
  if (head.kind == ReadStep::kRefused) return head.status;
  if (head.kind == ReadStep::kNeedMore) return 0;
  BodySkipper body;
  int status = 0;
  // start() can refuse from the headers alone, before a byte of the body is looked at, and leaves
  // the reason in `status`.
  if (!body.start(request, status)) return status;
  // The body begins where the head ended. The view points into `raw`, which outlives this call.
  ReadStep rest = body.feed(std::string_view(raw).substr(head.consumed));
  if (rest.kind == ReadStep::kRefused) return rest.status;
  return rest.kind == ReadStep::kDone ? 200 : 0;
}

TEST(RequestReading, RefusesWhatIsNotAWellFormedRequest) {
  struct Case {
    const char* name;
    std::string raw;
    int status;  // 200: read whole; 0: waits for more
  };
  // Stops after the Host line without the blank line, so a case can add headers of its own before
  // ending the head.
  const std::string get = "GET /dl/a.png HTTP/1.1\r\nHost: x\r\n";
  // Two lengths are refused even when they agree, and a length of 2000000 is refused though none
  // of that body is there. The overlong request line has no line end, so the limit applies while
  // the line is still arriving. The NUL case gives its length outright, as a string made from the
  // bare literal would end at the NUL.
  const Case cases[] = {
      {"plain", get + "\r\n", 200},
      {"lines ending in LF only", "GET / HTTP/1.1\nHost: x\n\n", 200},
      {"empty lines before it", "\r\n\r\n" + get + "\r\n", 200},
      {"HTTP/1.0 without a Host", "GET / HTTP/1.0\r\n\r\n", 200},
      {"header without a colon", get + "NoColonHere\r\n\r\n", 400},
      {"space before the colon", get + "Foo : bar\r\n\r\n", 400},
      {"folded header line", get + " folded: yes\r\n\r\n", 400},
      {"NUL in a value", get + std::string("Foo: a\0b\r\n\r\n", 13), 400},
      {"no Host", "GET / HTTP/1.1\r\n\r\n", 400},
      {"two Hosts", get + "Host: y\r\n\r\n", 400},
      {"lower-case method", "get / HTTP/1.1\r\nHost: x\r\n\r\n", 400},
      {"no version", "GET /\r\n\r\n", 400},
      {"HTTP/2.0", "GET / HTTP/2.0\r\nHost: x\r\n\r\n", 505},
      {"nonsense", "NONSENSE\r\n\r\n", 400},
      {"negative length", get + "Content-Length: -5\r\n\r\n", 400},
      {"length not a number", get + "Content-Length: 5x\r\n\r\n", 400},
      {"two lengths", get + "Content-Length: 1\r\nContent-Length: 1\r\n\r\nab", 400},
      {"body past the limit", get + "Content-Length: 2000000\r\n\r\n", 413},
      {"length and its body", get + "Content-Length: 5\r\n\r\nhello", 200},
      {"length, body to come", get + "Content-Length: 5\r\n\r\nhel", 0},
      {"chunked", get + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 200},
      {"chunked with extension and trailer",
       get + "Transfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n0\r\nT: 1\r\n\r\n", 200},
      {"chunk size not hex", get + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", 400},
      {"chunk longer than its size", get + "Transfer-Encoding: chunked\r\n\r\n5\r\nhelloXX\r\n0\r\n\r\n",
       400},
      {"chunked and a length", get + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n", 400},
      {"another encoding", get + "Transfer-Encoding: gzip\r\n\r\n", 501},
      {"head not yet whole", "GET / HTTP/1.1\r\nHost: x\r\n", 0},
      {"request line too long", "GET /" + std::string(kMaxRequestLine, 'a'), 414},
      {"head too long", get + std::string(kMaxRequestHead, 'a'), 400},
  };
  for (const Case& c : cases) {
    Request request;
    EXPECT_EQ(statusOf(c.raw, request), c.status) << c.name;
  }
}

TEST(RequestReading, ReadsTheHeadAndWhetherTheConnectionStays) {
  struct Case {
    std::string raw;
    const char* target;
    bool keepAlive;
  };
  const Case cases[] = {
      {"GET /a?b=1 HTTP/1.1\r\nHost: x\r\n\r\n", "/a?b=1", true},
      {"GET /a HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "/a", false},
      {"GET /a HTTP/1.0\r\n\r\n", "/a", false},
      {"GET /a HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", "/a", true},
      {"GET http://x:8765/dl/a.png HTTP/1.1\r\nHost: x\r\n\r\n", "/dl/a.png", true},
      {"GET http://x?q HTTP/1.1\r\nHost: x\r\n\r\n", "/?q", true},
  };
  for (const Case& c : cases) {
    Request request;
    ReadStep step = readRequestHead(c.raw, request);
    ASSERT_EQ(step.kind, ReadStep::kDone) << c.raw;
    // None of these requests has a body, so the head has to account for the whole string.
    EXPECT_EQ(step.consumed, c.raw.size()) << c.raw;
    EXPECT_EQ(request.target, c.target) << c.raw;
    EXPECT_EQ(request.keepAlive, c.keepAlive) << c.raw;
  }
  Request request;
  // Names are found whatever their case, and the spaces around a value are dropped: "  x  " is
  // read as "x".
  readRequestHead("GET / HTTP/1.1\r\nHOST:  x  \r\nRange: bytes=0-9\r\n\r\n", request);
  ASSERT_NE(request.header("range"), nullptr);
  EXPECT_EQ(*request.header("host"), "x");
}

TEST(RequestReading, ChunkedBodyArrivingByteByByte) {
  // Chunk sizes are in hex: the second chunk's 10 means the 16 bytes from 0 to f.
  const std::string body = "5\r\nhello\r\n10\r\n0123456789abcdef\r\n0\r\n\r\n";
  Request request;
  ASSERT_EQ(readRequestHead("GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", request).kind,
            ReadStep::kDone);
  BodySkipper skipper;
  int status = 0;
  ASSERT_TRUE(skipper.start(request, status));
  std::string pending;
  ReadStep step;
  for (char byte : body) {
    pending += byte;
    step = skipper.feed(pending);
    ASSERT_NE(step.kind, ReadStep::kRefused) << pending;
    // Bytes the skipper doesn't use stay in `pending` and are offered again with the next one, so
    // a size line cut in two is still read whole.
    pending.erase(0, step.consumed);
  }
  // `step` holds the result of the last byte, so the body must be complete exactly there, with
  // nothing left over.
  EXPECT_EQ(step.kind, ReadStep::kDone);
  EXPECT_EQ(pending, "");
}

}  // namespace
}  // namespace materials
