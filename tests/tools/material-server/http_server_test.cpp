/*
 * Checks the material server at three levels. downloadPath() and respond() are called directly,
 * without a socket; RunningServer serves on a loopback port from a second thread, and is spoken to
 * through libcurl or bare sockets; the last kind starts the built program as a child process. Bare
 * sockets are used where libcurl would change the path or hide how the connection ends. Tests that
 * read the finished log stop the server and join its thread first.
 */
#include "http_server.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "fixture_tree.h"
#include "reply_body.h"
#include "tests/game/indicate/test_server.h"

namespace materials {
namespace {

TEST(DownloadPath, TakesOnlyPlainPathsInsideTheTree) {
  struct Case {
    const char* requested;
    const char* path;  // nullptr: refused
  };
  // Percent signs are refused, not decoded, even in a harmless sky%2Ejpg, so an encoded dot can't
  // get past the check for "..". Backslashes, empty parts and a trailing slash are refused as
  // well.
  const Case cases[] = {
      {"/dl/area/AR0001/sky.jpg", "area/AR0001/sky.jpg"},
      {"/dl/fish/FS0001/00_head.png", "fish/FS0001/00_head.png"},
      {"/dl/../etc/passwd", nullptr},
      {"/dl/area/../../secret", nullptr},
      {"/dl/area/./AR0001/sky.jpg", nullptr},
      {"/dl//etc/passwd", nullptr},
      {"/dl/area/%2e%2e/x", nullptr},
      {"/dl/area/AR0001/sky%2Ejpg", nullptr},
      {"/dl/area\\..\\x", nullptr},
      {"/dl/area/AR0001/", nullptr},
      {"/dl/", nullptr},
      {"/area/AR0001/sky.jpg", nullptr},
  };
  for (const Case& c : cases) {
    auto path = downloadPath(c.requested);
    if (c.path)
      EXPECT_EQ(path, std::filesystem::path(c.path)) << c.requested;
    else
      EXPECT_FALSE(path) << c.requested;
  }
}

class Server : public ::testing::Test {
 protected:
  Server() : server(fixtureCatalog(), fixtureTree(), "", log) {}

  // Declared before the server, so it is constructed first and destroyed last: the server is
  // handed it at construction.
  std::ostringstream log;
  MaterialServer server;
};

TEST_F(Server, AnswersTheListAndServesItsFiles) {
  Response list = server.respond("GET", "/api/material_list/?area_id=AR0001&im=.jpg");
  EXPECT_EQ(list.status, 200);
  EXPECT_EQ(list.contentType, "application/json; charset=utf-8");
  EXPECT_EQ(nlohmann::json::parse(list.body)["error"], "SUCCESS");

  Response picture = server.respond("GET", "/dl/area/AR0001/sea01.png");
  EXPECT_EQ(picture.status, 200);
  EXPECT_EQ(picture.contentType, "image/png");
  std::ifstream file(fixtureTree() / "area/AR0001/sea01.png", std::ios::binary);
  EXPECT_EQ(bodyOf(picture), std::string(std::istreambuf_iterator<char>(file), {}));
  // The query is dropped before the file is looked up, so it affects neither the path nor the
  // type.
  EXPECT_EQ(server.respond("GET", "/dl/area/AR0001/sky.jpg?retry").contentType, "image/jpeg");
}

TEST_F(Server, RefusesWhatIsNotThere) {
  struct Case {
    const char* method;
    const char* target;
    int status;
  };
  const Case cases[] = {
      {"GET", "/", 404},
      {"GET", "/dl/area/AR0001/missing.png", 404},
      {"GET", "/dl/area/AR0001", 404},  // a folder
      {"GET", "/dl/../CMakeLists.txt", 404},
      {"GET", "/api/other/", 404},
      {"POST", "/dl/area/AR0001/sky.jpg", 405},
      {"DELETE", "/api/material_list/?area_id=AR0001", 405},
  };
  for (const Case& c : cases) EXPECT_EQ(server.respond(c.method, c.target).status, c.status) << c.target;
  // An unknown area is told in the JSON body, so a client has to look at "error" and not at the
  // status alone.
  auto unknown = nlohmann::json::parse(server.respond("GET", "/api/material_list/?area_id=AR9999").body);
  EXPECT_NE(unknown["error"], "SUCCESS");
}

TEST_F(Server, LinkOutOfTheTreeIsRefused) {
  auto root = kelpra_test::freshTempFolder("server-link");
  std::filesystem::create_directories(root / "area" / "AR0001");
  std::ofstream(root / "outside.txt") << "secret";
  std::filesystem::create_symlink(root / "outside.txt", root / "area" / "AR0001" / "sky.jpg");
  std::ostringstream quiet;
  // "area/.." leads back to `root`, so outside.txt is an ordinary file of this tree. For `inner`,
  // rooted at area, the same file lies outside and can be reached only through the link.
  MaterialServer linked(fixtureCatalog(), root / "area" / "..", "", quiet);
  MaterialServer inner(fixtureCatalog(), root / "area", "", quiet);
  EXPECT_EQ(inner.respond("GET", "/dl/AR0001/sky.jpg").status, 404);
  EXPECT_EQ(linked.respond("GET", "/dl/outside.txt").status, 200);  // a plain file of the tree itself
}

TEST_F(Server, ServesThePageBesideTheMaterials) {
  auto page = kelpra_test::freshTempFolder("server-page");
  std::ofstream(page / "index.html") << "<!doctype html>";
  std::ofstream(page / "kelpra.3fa9c2d1.wasm") << "wasm";
  // Before this call "/" is answered with 404, as RefusesWhatIsNotThere shows; with a page folder
  // it gives index.html.
  server.setPageFolder(page);
  struct Case {
    const char* method;
    const char* target;
    int status;
    const char* contentType;
    const char* cacheControl;  // nullptr: none
  };
  // A name with a hash changes when its content does, so it may be kept for 31536000 seconds, a
  // year of 365 days. index.html keeps its name and has to be asked about again, and the materials
  // last 86400 seconds, one day.
  const Case cases[] = {
      {"GET", "/", 200, "text/html; charset=utf-8", "no-cache"},
      {"HEAD", "/", 200, "text/html; charset=utf-8", "no-cache"},
      {"GET", "/kelpra.3fa9c2d1.wasm", 200, "application/wasm", "public, max-age=31536000, immutable"},
      {"GET", "/dl/area/AR0001/sky.jpg", 200, "image/jpeg", "max-age=86400"},
      {"HEAD", "/dl/area/AR0001/sky.jpg", 200, "image/jpeg", "max-age=86400"},
      {"GET", "/api/material_list/?area_id=AR0001", 200, "application/json; charset=utf-8", "no-cache"},
      {"GET", "/missing.js", 404, "text/plain", nullptr},
      {"GET", "/../index.html", 404, "text/plain", nullptr},
      {"POST", "/", 405, "text/plain", nullptr},
      {"OPTIONS", "/api/material_list/?area_id=AR0001", 204, "text/plain", nullptr},
      {"OPTIONS", "/dl/area/AR0001/sky.jpg", 204, "text/plain", nullptr},
  };
  for (const Case& c : cases) {
    Response answer = server.respond(c.method, c.target);
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(answer.contentType, c.contentType) << c.target;
    const std::string* cacheControl = answer.header("Cache-Control");
    EXPECT_EQ(cacheControl ? *cacheControl : "", c.cacheControl ? c.cacheControl : "") << c.target;
    // The header is on refusals too; without it a browser would hide the 404 or 405 from a page on
    // another origin.
    EXPECT_EQ(*answer.header("Access-Control-Allow-Origin"), "*") << c.target;
  }
  Response get = server.respond("GET", "/"), head = server.respond("HEAD", "/");
  EXPECT_EQ(*get.header("ETag"), *head.header("ETag"));
}

// make web writes the published tree again whole, folder and all, while a
// server may be serving it.
TEST_F(Server, APageTreeWrittenAgainIsServedAsItIsNow) {
  auto page = kelpra_test::freshTempFolder("server-page-again");
  std::ofstream(page / "index.html") << "first";
  server.setPageFolder(page);
  EXPECT_EQ(bodyOf(server.respond("GET", "/")), "first");
  // The folder itself is replaced, not just its file. A descriptor kept from the first one would
  // go on naming the removed folder and find nothing in it.
  std::filesystem::remove_all(page);
  std::filesystem::create_directories(page);
  std::ofstream(page / "index.html") << "second";
  EXPECT_EQ(bodyOf(server.respond("GET", "/")), "second");
}

// libcurl may call this several times for one reply, so it appends. It must return the full byte
// count, since any other number aborts the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

struct Fetched {
  // Stays 0 when the transfer fails, which no HTTP reply can give.
  long status = 0;
  std::string body;
};

Fetched fetch(const std::string& url) {
  Fetched result;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  // The limit covers the whole transfer, so a server that never answers fails the test after 15
  // seconds instead of hanging it.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 15L);
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_cleanup(curl);
  return result;
}

// A connected socket to the server, or -1.
int connectTo(int port) {
  int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port goes out in network byte order.
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return socket;
  ::close(socket);
  return -1;
}

// The whole reply to a request sent as it is, without a client's tidying of the path.
std::string rawReply(int port, const std::string& request) {
  int socket = connectTo(port);
  std::string reply;
  if (socket >= 0) {
    ::send(socket, request.data(), request.size(), 0);
    char buffer[4096];
    // Reads until the server closes the connection. The last request sent has to ask for that, or
    // be HTTP/1.0, or this waits for the server to give up. With no connection the reply is empty.
    for (ssize_t n; (n = ::recv(socket, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, n);
    ::close(socket);
  }
  return reply;
}

// The status line of the reply to a request line.
std::string rawRequest(int port, const std::string& line) {
  std::string reply = rawReply(port, line + "\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  return reply.substr(0, reply.find("\r\n"));
}

class RunningServer : public Server {
 protected:
  void SetUp() override {
    // Port 0 lets the system pick a free one, read back through port(). Listening comes before the
    // thread, so a client can connect at once and wait in the queue until serve() runs.
    ASSERT_TRUE(server.listen("127.0.0.1", 0));
    // The deadlines are passed when serving starts, so a derived fixture has to set them in its
    // constructor, which runs before SetUp().
    thread = std::thread([this] { server.serve(deadlines); });
    base = "http://127.0.0.1:" + std::to_string(server.port());
  }
  void TearDown() override {
    // Some tests stop the server and join the thread themselves, so stop() can come a second time
    // here and the thread may no longer be joinable. It isn't joinable either when listen()
    // failed, as TearDown() still runs then.
    server.stop();
    if (thread.joinable()) thread.join();
  }

  Deadlines deadlines;
  std::thread thread;
  std::string base;
};

// Deadlines short enough for a test to pass them, and a page of one file
// larger than any buffer between the server and its client.
class ServerWithShortDeadlines : public RunningServer {
 protected:
  // 32 << 20 is 33554432 bytes, or 32 MiB.
  static constexpr std::uintmax_t kBigFile = 32 << 20;

  ServerWithShortDeadlines() : page(kelpra_test::freshTempFolder("big-page")) {
    deadlines = {.request = std::chrono::milliseconds(1000), .stall = std::chrono::milliseconds(1000)};
    std::ofstream(page / "big.data").close();
    // Lengthens the empty file to full size with zeros, so no 32 MiB have to be built in memory
    // and written out.
    std::filesystem::resize_file(page / "big.data", kBigFile);
    server.setPageFolder(page);
  }

  std::filesystem::path page;
};

TEST_F(RunningServer, EveryListedUrlFetchesAnImageFiveAtATime) {
  // This fetch also comes before any thread starts, so the global set-up that libcurl does on its
  // first handle is over by then.
  Fetched list = fetch(base + "/api/material_list/?area_id=AR0004&im=.jpg");
  ASSERT_EQ(list.status, 200);
  auto reply = nlohmann::json::parse(list.body);
  std::vector<std::string> urls;
  for (const char* part : {"AREA", "THUMB", "FISH"})
    for (const auto& entry : reply["RESULT"][part]) urls.push_back(entry["URL"]);
  ASSERT_EQ(urls.size(), reply["RESULT"]["TOTAL"].get<size_t>());

  // Sized in advance, so each thread writes to an element of its own and the vector never moves.
  std::vector<Fetched> files(urls.size());
  for (size_t first = 0; first < urls.size(); first += 5) {
    std::vector<std::thread> batch;
    // The last batch may be short: 12 addresses go as 5, 5 and 2. The lambda copies `i`, since the
    // loop moves on while the thread runs.
    for (size_t i = first; i < std::min(first + 5, urls.size()); ++i)
      batch.emplace_back([&, i] { files[i] = fetch(urls[i]); });
    for (auto& t : batch) t.join();
  }
  for (size_t i = 0; i < urls.size(); ++i) {
    EXPECT_EQ(files[i].status, 200) << urls[i];
    // Searching backwards from position 0 can match only at the start, so this tests the first
    // bytes without scanning the whole image.
    bool png = files[i].body.rfind("\x89PNG", 0) == 0, jpeg = files[i].body.rfind("\xFF\xD8\xFF", 0) == 0;
    EXPECT_TRUE(png || jpeg) << urls[i];
  }
}

TEST_F(RunningServer, ClimbingAndEncodedPathsGet404) {
  int port = server.port();
  EXPECT_EQ(rawRequest(port, "GET /dl/../CMakeLists.txt HTTP/1.1"), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(rawRequest(port, "GET /dl/area/%2e%2e/%2e%2e/x HTTP/1.1"), "HTTP/1.1 404 Not Found");
  // The plain path succeeds in the same form, which shows that the 404s above come from the paths
  // and not from how the request is sent.
  EXPECT_EQ(rawRequest(port, "GET /dl/area/AR0001/sky.jpg HTTP/1.1"), "HTTP/1.1 200 OK");
  EXPECT_EQ(rawRequest(port, "NONSENSE"), "HTTP/1.1 400 Bad Request");
}

TEST_F(RunningServer, PageOnAnotherOriginPassesThePreflight) {
  std::string reply = rawReply(server.port(),
                               "OPTIONS /api/material_list/?area_id=AR0001 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                               "Origin: http://127.0.0.1:9\r\nAccess-Control-Request-Method: GET\r\n"
                               "Access-Control-Request-Headers: content-type\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(reply.substr(0, reply.find("\r\n")), "HTTP/1.1 204 No Content");
  EXPECT_NE(reply.find("Access-Control-Allow-Origin: *"), std::string::npos) << reply;
  EXPECT_NE(reply.find("Access-Control-Allow-Headers: Content-Type, Accept-Language"), std::string::npos);
}

TEST_F(RunningServer, ControlBytesInTheRequestAreRefused) {
  int port = server.port();
  // The NUL is added as a character, because a literal would end there. Encoded as %00 it also
  // gets 400, unlike the encoded dots above, which get 404.
  const std::string nul = std::string("GET /dl/area/AR0001/sky.jpg") + '\0' + ".png HTTP/1.1";
  EXPECT_EQ(rawRequest(port, nul), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(rawRequest(port, "GET /dl/area/AR0001/sky.jpg%00.png HTTP/1.1"), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(rawRequest(port, "GET /dl/area/AR0001/sky.jpg\x1b HTTP/1.1"), "HTTP/1.1 400 Bad Request");
}

TEST_F(RunningServer, IdleConnectionsHeldOpenDoNotStopOthers) {
  std::vector<int> idle;
  // Each of these sends eight bytes and then falls silent, so a server that waited for one request
  // to finish before reading the next would let the fetch below time out.
  for (int i = 0; i < 60; ++i) {
    int socket = connectTo(server.port());
    ::send(socket, "GET /dl/", 8, 0);  // and never the rest
    idle.push_back(socket);
  }
  EXPECT_EQ(fetch(base + "/dl/area/AR0001/thumb.jpg").status, 200);
  for (int socket : idle) ::close(socket);
}

TEST_F(ServerWithShortDeadlines, ClientTricklingItsRequestIsCutUnanswered) {
  int socket = connectTo(server.port());
  ASSERT_GE(socket, 0);
  // Each byte comes well within the library's own read time-out.
  const std::string request = "GET /dl/area/AR0001/sky.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  bool cut = false;
  std::string heard;
  // The request has 57 bytes, and at 100 ms each it would take 5.7 seconds. The deadline of one
  // second for the whole request runs out after about ten of them.
  for (char byte : request) {
    // MSG_NOSIGNAL makes a send to a closed connection return an error; otherwise SIGPIPE would
    // end the test program.
    if (::send(socket, &byte, 1, MSG_NOSIGNAL) != 1) {
      cut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char buffer[256];
    ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) heard.append(buffer, static_cast<std::size_t>(got));
    // A result of 0 means the server closed the connection, and an error such as a reset means it
    // is gone. EAGAIN only says that nothing has arrived yet.
    if (got == 0 || (got < 0 && errno != EAGAIN)) {
      cut = true;
      break;
    }
  }
  ::close(socket);
  EXPECT_TRUE(cut);
  // The connection ends without even an error reply.
  EXPECT_EQ(heard, "");
}

// The deadlines are per request: a kept-alive connection carries requests
// for longer than either, on the one connection.
TEST_F(ServerWithShortDeadlines, KeptAliveConnectionOutlivesOneRequestsDeadlines) {
  CURL* curl = curl_easy_init();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, (base + "/dl/area/AR0001/thumb.jpg").c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 15L);
  long connections = 0;
  // Twenty requests with 100 ms after each take at least two seconds, twice either deadline.
  for (int request = 0; request < 20; ++request) {
    long status = 0, made = 0;
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Counts the connections opened for the latest request alone: 1 for the first and 0 when it is
    // reused, so the sum shows whether one was enough.
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &made);
    EXPECT_EQ(status, 200);
    connections += made;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  curl_easy_cleanup(curl);
  EXPECT_EQ(connections, 1);
}

TEST_F(RunningServer, HeadAnswersTheHeadAloneAndTheConnectionCarriesOn) {
  // Both requests go out in one send. If the HEAD reply carried the picture, its bytes would stand
  // where the second status line is looked for.
  std::string reply =
      rawReply(server.port(),
               "HEAD /dl/area/AR0001/thumb.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
               "GET /dl/area/AR0001/thumb.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  std::ifstream file(fixtureTree() / "area/AR0001/thumb.jpg", std::ios::binary);
  const std::string picture(std::istreambuf_iterator<char>(file), {});
  const std::string length = "Content-Length: " + std::to_string(picture.size()) + "\r\n";
  std::size_t headEnd = reply.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos) << reply;
  std::string head = reply.substr(0, headEnd), rest = reply.substr(headEnd + 4);
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "HTTP/1.1 200 OK");
  // The head was cut before its last line end, which `length` includes, so it is put back in case
  // Content-Length is the last header.
  EXPECT_NE((head + "\r\n").find(length), std::string::npos) << head;
  // Straight after the HEAD's head comes the GET's reply, whole.
  EXPECT_EQ(rest.substr(0, rest.find("\r\n")), "HTTP/1.1 200 OK") << rest.substr(0, 200);
  EXPECT_EQ(rest.substr(rest.find("\r\n\r\n") + 4), picture);
}

TEST_F(RunningServer, AnHttp10ClientAskingToKeepTheConnectionIsToldSo) {
  std::string reply = rawReply(server.port(),
                               "GET /dl/area/AR0001/thumb.jpg HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"
                               "GET /dl/area/AR0001/thumb.jpg HTTP/1.0\r\n\r\n");
  // The search starts at 1 to pass over the first reply, which begins at 0.
  std::size_t second = reply.find("HTTP/1.1 200 OK", 1);
  ASSERT_NE(second, std::string::npos) << reply.substr(0, 300);
  EXPECT_NE(reply.substr(0, second).find("\r\nConnection: keep-alive\r\n"), std::string::npos);
  EXPECT_NE(reply.substr(second).find("\r\nConnection: close\r\n"), std::string::npos);
}

// A client reading slowly but steadily keeps its reply, for longer than the
// stall deadline; one that stops reading is cut, and the log says how far
// the reply got.
TEST_F(ServerWithShortDeadlines, AReplyIsCutOnlyWhenTheClientStopsTakingIt) {
  int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  // Set before connecting, as the connection's receive window is settled then. A small buffer
  // fills soon once reading stops, and that holds up the server's sending.
  int small = 4096;
  ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(server.port()));
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string request = "GET /big.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);

  char buffer[4096];
  std::size_t taken = 0;
  bool ended = false;
  auto until = std::chrono::steady_clock::now() + 3 * deadlines.stall;
  // At most 4096 bytes every 50 ms for three seconds is about 60 reads, or some 240 KB. The reply
  // is far from finished, so an end seen here can only be a cut.
  while (std::chrono::steady_clock::now() < until && !ended) {
    ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) taken += static_cast<std::size_t>(got);
    ended = got == 0 || (got < 0 && errno != EAGAIN);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_FALSE(ended) << "cut while the client was reading, after " << taken << " bytes";
  EXPECT_GT(taken, 0u);

  // Now nothing is read for three times the stall deadline, long enough for the server to give up.
  std::this_thread::sleep_for(3 * deadlines.stall);
  // Empties what had already arrived until the connection ends, so `taken` is all the client got.
  for (ssize_t got; (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0;)
    taken += static_cast<std::size_t>(got);
  ::close(socket);
  EXPECT_LT(taken, kBigFile);
  // Joining the thread makes sure the line for this request has been written and that nobody
  // writes to the log while it is read.
  server.stop();
  thread.join();
  const std::string lines = log.str();
  // The status is 200 although the reply was cut, as the head had gone out before the stall.
  EXPECT_NE(lines.find("\"GET /big.data HTTP/1.1\" 200 cut after "), std::string::npos) << lines;
  EXPECT_NE(lines.find(" of " + std::to_string(kBigFile) + " bytes: the client took nothing for 1 s"),
            std::string::npos)
      << lines;
}

TEST_F(ServerWithShortDeadlines, AReplyTheClientWalksAwayFromIsLoggedAsCut) {
  int socket = connectTo(server.port());
  const std::string request = "GET /big.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
  char buffer[4096];
  // Waits for the first bytes, so the reply has begun when the client leaves.
  ASSERT_GT(::recv(socket, buffer, sizeof buffer, 0), 0);
  ::close(socket);
  // The server finds out about the close in its own time, so the log is looked at until the line
  // appears.
  ASSERT_TRUE(game::testing::eventually([&] { return log.str().find("cut after") != std::string::npos; }));
  EXPECT_NE(log.str().find(" bytes: the client closed the connection"), std::string::npos) << log.str();
}

// The server as its own program, under a limit of 64 descriptors, with a
// thousand connections from one client that send nothing: a normal request
// is still answered (idle connections make way for it).
TEST(ServerUnderADescriptorLimit, AnswersANormalRequestPastAThousandIdleConnections) {
  const std::filesystem::path work = kelpra_test::freshTempFolder("descriptor-limit");
  const std::string program = std::string(KELPRA_BINARY_DIR) + "/kelpra-material-server";
  const std::string log = (work / "server.log").string(), tree = fixtureTree().string(),
                    data = fixtureData().string();
  const int port = game::testing::freeLoopbackPort();
  const std::string portText = std::to_string(port);
  // The lambda runs in the child. The limit set there survives execl and doesn't touch this
  // program, which needs a thousand sockets of its own.
  game::testing::ChildProcess server([&] {
    rlimit limit{64, 64};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    // _exit skips the destructors of static objects. A normal exit in the child would remove the
    // fixture tree this program still uses.
    if (!std::freopen(log.c_str(), "w", stdout)) ::_exit(126);
    ::execl(program.c_str(), program.c_str(), "--host", "127.0.0.1", "--port", portText.c_str(), "--root",
            tree.c_str(), "--data", data.c_str(), static_cast<char*>(nullptr));
  });
  ASSERT_TRUE(game::testing::eventually([&] { return game::testing::answers(port); }));

  std::vector<int> idle;
  for (int i = 0; i < 1000; ++i) idle.push_back(connectTo(port));
  // Connecting succeeds for all of them, though the server can hold no more than 64 descriptors at
  // once, its own files included.
  EXPECT_EQ(std::count(idle.begin(), idle.end(), -1), 0);
  Fetched picture = fetch("http://127.0.0.1:" + portText + "/dl/area/AR0001/thumb.jpg");
  for (int socket : idle) ::close(socket);
  EXPECT_EQ(picture.status, 200) << game::testing::readText(log);
  // The server must also have outlived the crowd, not just answered once.
  EXPECT_TRUE(server.running());
}

TEST_F(RunningServer, LogsOneLinePerRequest) {
  fetch(base + "/api/material_list/?area_id=AR0001&im=.jpg");
  fetch(base + "/dl/area/AR0001/thumb.jpg");
  fetch(base + "/nothing");
  // Stopped and joined before the log is read, so the third line is complete.
  server.stop();
  thread.join();
  std::string lines = log.str();
  // The request that got 404 has its line too, which makes three.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
  EXPECT_NE(lines.find("\"GET /dl/area/AR0001/thumb.jpg HTTP/1.1\" 200"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\"GET /nothing HTTP/1.1\" 404"), std::string::npos) << lines;
}

}  // namespace
}  // namespace materials
