// The material server and the deployed nginx site (packaging/kelpra-materials.nginx,
// run by Debian's nginx) answer the same requests over the same trees.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "fixture_tree.h"
#include "http_server.h"
#include "tests/game/indicate/test_server.h"

namespace materials {
namespace {

// Whether `reply` holds its head and the body its Content-Length announces.
bool replyIsWhole(const std::string& request, const std::string& reply) {
  std::size_t headEnd = reply.find("\r\n\r\n");
  if (headEnd == std::string::npos) return false;
  // Keeping the last header's line end lets every header line, the last included, be found between
  // two line ends.
  std::string head = reply.substr(0, headEnd + 2);
  std::size_t length = head.find("\r\nContent-Length: ");
  // A HEAD or 304 reply may announce a length yet carries no body, so waiting for those bytes
  // would last until the timeout or the close. A reply without a Content-Length counts as whole
  // once its head is in.
  if (request.rfind("HEAD ", 0) == 0 || head.rfind("HTTP/1.1 304", 0) == 0 || length == std::string::npos)
    return true;
  // 18 is the length of the searched text with its leading line end, so the number starts there;
  // the body starts 4 bytes after headEnd.
  return reply.size() - headEnd - 4 >= std::stoull(head.substr(length + 18));
}

// The whole reply to `request`, sent as it is.
std::string exchange(int port, const std::string& request) {
  int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  std::string reply;
  // When the connection fails the reply stays empty, which statusOf turns into 0, a status no case
  // expects.
  if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // After 5 seconds of silence recv fails and the loop ends, so a stalled server yields a
    // partial reply instead of a hung test.
    timeval wait{.tv_sec = 5, .tv_usec = 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    // Read up to the reply's end, not the connection's: nginx holds a connection
    // whose request body it refused for a while.
    char buffer[8192];
    // The check for a whole reply comes before each recv, so no read blocks once the last
    // announced byte has arrived.
    for (ssize_t n; !replyIsWhole(request, reply) && (n = ::recv(socket, buffer, sizeof buffer, 0)) > 0;)
      reply.append(buffer, n);
  }
  ::close(socket);
  return reply;
}

int statusOf(const std::string& reply) {
  // "HTTP/1.1 " is 9 characters long, and atoi stops at the space after the code. Anything that
  // does not start this way gives 0.
  return reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : 0;
}

std::string bodyAfterHead(const std::string& reply) {
  std::size_t end = reply.find("\r\n\r\n");
  return end == std::string::npos ? "" : reply.substr(end + 4);
}

// Runs nginx and a MaterialServer over the same material tree and page folder, each on its own
// loopback port. SetUp fills both folders before either server starts. The server under test runs
// on its own thread, and TearDown has to end that thread, because destroying a joinable
// std::thread terminates the program. The log is declared before the server that writes to it, so
// it is destroyed after it.
class SideBySide : public ::testing::Test {
 protected:
  void SetUp() override {
    work = kelpra_test::freshTempFolder("side-by-side");
    tree = work / "tree";
    web = work / "web";
    std::filesystem::copy(fixtureTree(), tree, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(work / "outside");
    std::ofstream(work / "outside" / "secret.txt") << "secret";
    // Links placed in the trees, pointing out of them.
    std::filesystem::create_symlink(work / "outside" / "secret.txt", tree / "area" / "AR0001" / "evil.txt");
    // Here the link is a folder in the middle of the path and the requested file itself is a
    // regular one, so looking at the last path component alone would not notice it.
    std::filesystem::create_directory_symlink(work / "outside", tree / "area" / "EVIL");
    std::filesystem::create_directories(web);
    std::filesystem::create_symlink(work / "outside" / "secret.txt", web / "leak.txt");
    // The .gz and .br files hold plain, distinct texts instead of compressed data, so a reply's
    // body tells which file was sent.
    for (const auto& [name, bytes] :
         std::vector<std::pair<std::string, std::string>>{{"index.html", "<!doctype html>"},
                                                          {"index.html.gz", "gzip of the page"},
                                                          {"kelpra.3fa9c2d1.wasm", "wasm"},
                                                          {"kelpra.3fa9c2d1.wasm.gz", "gzip of the wasm"},
                                                          {"kelpra.3fa9c2d1.wasm.br", "brotli of the wasm"}})
      std::ofstream(web / name) << bytes;

    std::filesystem::create_directories(work / "nginx");
    // Another process can take the free port before nginx binds it, so each of up to three
    // attempts picks a new one. An empty base() means nginx did not start.
    for (int attempt = 0; attempt < 3 && (!nginx || nginx->base().empty()); ++attempt) {
      nginxPort = game::testing::freeLoopbackPort();
      nginx = std::make_unique<game::testing::NginxProcess>(tree, work / "nginx", nginxPort, web);
    }
    // A fatal failure here skips the test body, but TearDown still runs, with no server made and
    // no thread started; hence its two checks.
    ASSERT_FALSE(nginx->base().empty())
        << "nginx did not start (scripts/setup installs it): " << nginx->errors();

    ours = std::make_unique<MaterialServer>(fixtureCatalog(), tree, "", log);
    ours->setPageFolder(web);
    // Port 0 lets the system choose; the test asks port() for the result.
    ASSERT_TRUE(ours->listen("127.0.0.1", 0));
    serving = std::thread([this] { ours->serve(); });
  }
  void TearDown() override {
    // serve() occupies the thread until the server is stopped, so joining first would wait
    // forever.
    if (ours) ours->stop();
    if (serving.joinable()) serving.join();
  }

  std::filesystem::path work, tree, web;
  std::unique_ptr<game::testing::NginxProcess> nginx;
  int nginxPort = 0;
  std::ostringstream log;
  std::unique_ptr<MaterialServer> ours;
  std::thread serving;
};

TEST_F(SideBySide, BothAnswerWithTheSameStatusAndHeaders) {
  const std::string sky = "/dl/area/AR0001/sky.jpg";
  struct stat status {};
  // The times must come from the copy in the tree, as copying gives a file a new modification
  // time.
  ASSERT_EQ(::stat((tree / "area/AR0001/sky.jpg").c_str(), &status), 0);
  const std::string size = std::to_string(status.st_size);
  char tag[64];
  // nginx builds its ETag from the modification time and size in hexadecimal: time 256 and size 16
  // give "100-10", quotes included.
  std::snprintf(tag, sizeof tag, "\"%lx-%lx\"", static_cast<unsigned long>(status.st_mtime),
                static_cast<unsigned long>(status.st_size));

  struct Case {
    const char* name;
    std::string request;  // up to the headers' end, without "Host" and "Connection"
    int status;
    int nginxStatus;  // where nginx answers otherwise, on purpose
    // Each of these lines must appear in both replies, even where the two statuses differ.
    std::vector<std::string> headerLines;
    // An empty string differs from nullptr: it demands a reply without a body.
    const char* body = nullptr;  // nullptr: not looked at
  };
  const std::string get = "GET " + sky + " HTTP/1.1\r\n";
  // Ranges include both ends, so 0-9 is 10 bytes, and a range starting at the file's size begins
  // one past the last byte. The request with the oversized body announces 2000000 bytes but sends
  // none, so the refusal has to come from the header alone.
  const std::vector<Case> cases = {
      {"range",
       get + "Range: bytes=0-9\r\n",
       206,
       206,
       {"Content-Range: bytes 0-9/" + size, "Content-Length: 10"}},
      {"range from the end", get + "Range: bytes=-5\r\n", 206, 206, {"Content-Length: 5"}},
      {"range past the end",
       get + "Range: bytes=" + size + "-\r\n",
       416,
       416,
       {"Content-Range: bytes */" + size}},
      {"malformed range", get + "Range: bytes=abc\r\n", 416, 416, {}},
      {"HEAD",
       "HEAD " + sky + " HTTP/1.1\r\n",
       200,
       200,
       {"Content-Length: " + size, "ETag: " + std::string(tag)},
       ""},
      {"a copy the client holds", get + "If-None-Match: " + tag + "\r\n", 304, 304, {}, ""},
      {"negative Content-Length", get + "Content-Length: -5\r\n", 400, 400, {}},
      {"bad chunked body", get + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n", 400, 400, {}},
      {"body too large", get + "Content-Length: 2000000\r\n", 413, 413, {}},
      {"unknown transfer coding", get + "Transfer-Encoding: gzip\r\n", 501, 501, {}},
      {"HTTP/2.0", "GET " + sky + " HTTP/2.0\r\n", 505, 505, {}},
      // nginx passes over a header line without a colon; we refuse the request.
      {"header line without a colon", get + "NoColonHere\r\n", 400, 200, {}},
      // nginx's site forbids other methods (403); we say which are allowed (405).
      {"POST", "POST " + sky + " HTTP/1.1\r\nContent-Length: 0\r\n", 405, 403, {}},
      {"link out of the tree", "GET /dl/area/AR0001/evil.txt HTTP/1.1\r\n", 404, 404, {}},
      {"linked folder out of the tree", "GET /dl/area/EVIL/secret.txt HTTP/1.1\r\n", 404, 404, {}},
      {"link out of the page tree", "GET /leak.txt HTTP/1.1\r\n", 404, 404, {}},
      {"the page, gzipped",
       "GET / HTTP/1.1\r\nAccept-Encoding: gzip\r\n",
       200,
       200,
       {"Content-Encoding: gzip", "Cache-Control: no-cache", "Vary: Accept-Encoding"},
       "gzip of the page"},
      {"hashed code, brotli",
       "GET /kelpra.3fa9c2d1.wasm HTTP/1.1\r\nAccept-Encoding: gzip, br\r\n",
       200,
       200,
       {"Content-Encoding: br", "Cache-Control: public, max-age=31536000, immutable"},
       "brotli of the wasm"},
      {"hashed code, plain",
       "GET /kelpra.3fa9c2d1.wasm HTTP/1.1\r\n",
       200,
       200,
       {"Cache-Control: public, max-age=31536000, immutable"},
       "wasm"},
  };
  for (const Case& c : cases) {
    std::string head = c.request, body;
    // A case with a body, such as the bad chunked one, has its own blank line. Splitting there
    // puts the added headers before that line and "zz" and the rest after it. Other cases already
    // end in a line end and keep an empty body.
    if (std::size_t end = head.find("\r\n\r\n"); end != std::string::npos) {
      body = head.substr(end + 4);
      head = head.substr(0, end + 2);
    }
    const std::string request = head + "Host: 127.0.0.1\r\nConnection: close\r\n\r\n" + body;
    const std::string mine = exchange(ours->port(), request), theirs = exchange(nginxPort, request);
    EXPECT_EQ(statusOf(mine), c.status) << c.name << "\n" << mine.substr(0, 400);
    EXPECT_EQ(statusOf(theirs), c.nginxStatus) << c.name << "\n" << theirs.substr(0, 400);
    for (const std::string& line : c.headerLines) {
      // The line ends on both sides force a match of the whole line: "Content-Length: 10" is not
      // found in "Content-Length: 100".
      EXPECT_NE(mine.find("\r\n" + line + "\r\n"), std::string::npos) << c.name << ": " << line << "\n"
                                                                      << mine;
      EXPECT_NE(theirs.find("\r\n" + line + "\r\n"), std::string::npos) << c.name << ": " << line << "\n"
                                                                        << theirs;
    }
    if (c.body) {
      EXPECT_EQ(bodyAfterHead(mine), c.body) << c.name;
      EXPECT_EQ(bodyAfterHead(theirs), c.body) << c.name;
    }
    // The search covers head and body, so it catches the linked file's content and also an error
    // page that repeats the requested path of secret.txt.
    EXPECT_EQ(mine.find("secret"), std::string::npos) << c.name;
    EXPECT_EQ(theirs.find("secret"), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace materials
