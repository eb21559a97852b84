/*
 * Runs the curl-backed client against real servers on the loopback address: a plain HTTP one with
 * canned pages and, for the certificate test, an https one run by the openssl command. A test
 * starts a transfer with get() or download(), and the reply reaches its callback from inside
 * poll(), so replies are read after pollUntilSettled() has returned. Downloads go into a temporary
 * folder that is fresh for each test, which lets the tests check both what was written and what
 * was left alone.
 */
#include "engine/net/curl_http_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "test_http_server.h"
#include "tests/support/temp_folder.h"

namespace engine::net {
namespace {

using ::testing::HasSubstr;

// Polls as the frame loop does until nothing is in flight; the cap, far above
// any request's time-out, only keeps a broken client from hanging the run.
void pollUntilSettled(HttpClient& client) {
  auto cap = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  // If the cap is reached the loop just returns, and the test's own expectations then report the
  // missing reply.
  while (client.busy() && std::chrono::steady_clock::now() < cap) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string readFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as they are, which the comparison with the picture relies on.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Tells whether something is listening on the loopback port by connecting to it and hanging up at
// once.
bool accepting(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// An https server on 127.0.0.1 whose certificate nobody vouches for: the
// openssl command's own test server, with a certificate made on the spot.
class UntrustedHttpsServer {
 public:
  // Makes the certificate, starts the server and waits until it accepts connections. If a step
  // fails, pid_ stays or becomes 0 and running() is false, so the caller can skip its test.
  explicit UntrustedHttpsServer(const std::filesystem::path& folder) {
    std::string cert = (folder / "cert.pem").string();
    std::string key = (folder / "key.pem").string();
    // The -nodes option leaves the key without a passphrase, so the server can start without
    // asking for one. The quotes keep a folder name with spaces in one piece.
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout '" +
                       key + "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    port_ = TestHttpServer::closedPort();
    std::string accept = "127.0.0.1:" + std::to_string(port_);
    // posix_spawnp finds the end of the arguments by the closing nullptr.
    const char* argv[] = {"openssl", "s_server",   "-quiet", "-www",      "-accept", accept.c_str(),
                          "-cert",   cert.c_str(), "-key",   key.c_str(), nullptr};
    // Sends the server's output to /dev/null so that it does not mix with the test report.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // After a failed spawn the pid's content is unspecified, and the destructor must not signal a
    // stray process, hence the reset to 0.
    if (posix_spawnp(&pid_, "openssl", &quiet, nullptr, const_cast<char* const*>(argv), environ) != 0)
      pid_ = 0;
    posix_spawn_file_actions_destroy(&quiet);
    // The process exists before it listens. Up to 200 tries 25 ms apart give it about five
    // seconds.
    for (int attempt = 0; pid_ > 0 && attempt < 200 && !accepting(port_); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  ~UntrustedHttpsServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Collects the ended process so that no zombie stays behind, and makes sure it is gone before
    // the folder with its key is removed.
    waitpid(pid_, nullptr, 0);
  }
  bool running() const { return pid_ > 0 && accepting(port_); }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

class CurlHttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = kelpra_test::freshTempFolder("http");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Runs one download to its end and returns its reply. The callback writes to a local variable,
  // so the polling has to finish before this returns.
  Response download(const std::string& url, const std::filesystem::path& relative) {
    Response result;
    client.download({.url = url, .timeoutMs = 5000}, folder, relative,
                    [&](const Response& r) { result = r; });
    pollUntilSettled(client);
    return result;
  }

  // The length is given because the data holds zero bytes: without it the string would stop at the
  // first one and keep 8 of the 12 bytes. It is declared before the server because the server's
  // pages copy it.
  const std::string picture = std::string("\x89PNG\r\n\x1a\n\0\0\x01\xff", 12);
  TestHttpServer server{{{"/api/material_list/", {.body = R"({"error":"SUCCESS"})"}},
                         {"/picture.png", {.body = picture}},
                         {"/large", {.body = std::string(100000, 'x')}},
                         {"/slow", {.hang = true}}}};
  std::filesystem::path folder;
  // Declared last, so it is destroyed before the server it talks to.
  CurlHttpClient client;
};

TEST_F(CurlHttpClientTest, TextReplyArrivesOnPollWithTheRequestHeadersSent) {
  std::optional<Response> reply;
  client.get({.url = server.url("/api/material_list/?area_id=AR0001&im=.jpg"),
              .headers = {{"Content-Type", "application/json; charset=utf-8"}, {"ACCEPT-LANGUAGE", "ja"}},
              .timeoutMs = 5000},
             [&](const Response& r) { reply = r; });
  EXPECT_TRUE(client.busy());
  // Starting a request must not call back; the reply has to wait for a poll.
  EXPECT_FALSE(reply.has_value());
  pollUntilSettled(client);

  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->ok());
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, R"({"error":"SUCCESS"})");
  // Checked with ASSERT because the next line indexes the first request.
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string head = server.requests()[0];
  EXPECT_THAT(head, HasSubstr("GET /api/material_list/?area_id=AR0001&im=.jpg HTTP/1.1\r\n"));
  // The line breaks on both sides make this match a whole header line, not a part of one.
  EXPECT_THAT(head, HasSubstr("\r\nContent-Type: application/json; charset=utf-8\r\n"));
  EXPECT_THAT(head, HasSubstr("\r\nACCEPT-LANGUAGE: ja\r\n"));
}

TEST_F(CurlHttpClientTest, NonSuccessStatusIsReportedWithItsCodeAndBody) {
  Response reply;
  client.get({.url = server.url("/gone")}, [&](const Response& r) { reply = r; });
  pollUntilSettled(client);
  // A 404 is still a complete transfer: failed stays false, and the status and body come through
  // as sent.
  EXPECT_FALSE(reply.failed);
  EXPECT_EQ(reply.status, 404);
  EXPECT_EQ(reply.body, "no such page");
}

TEST_F(CurlHttpClientTest, DownloadWritesTheBodyByteForByteBelowTheFolder) {
  Response reply = download(server.url("/picture.png"), "materials/fish/FS0001/01.png");
  EXPECT_TRUE(reply.ok());
  // The bytes went to the file, so the reply carries none.
  EXPECT_TRUE(reply.body.empty());
  EXPECT_EQ(readFile(folder / "materials/fish/FS0001/01.png"), picture);
  // A count of one shows that no partial file was left beside the picture; the folders did not
  // exist before the download.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "materials/fish/FS0001"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(CurlHttpClientTest, FailedOrRefusedDownloadLeavesTheOldFileAsItWas) {
  std::filesystem::create_directories(folder / "materials/area");
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // downloads start.
  std::ofstream(folder / "materials/area/sky.jpg") << "the old sky";

  Response missing = download(server.url("/no-such-picture"), "materials/area/sky.jpg");
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.ok());
  // Nothing listens on this port, so this one breaks off without a status, unlike the 404 above.
  Response broken = download("http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/sky.jpg",
                             "materials/area/sky.jpg");
  EXPECT_TRUE(broken.failed);

  EXPECT_EQ(readFile(folder / "materials/area/sky.jpg"), "the old sky");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "materials/area"),
                          std::filesystem::directory_iterator()),
            1);
}

// The frame's spare time carries a transfer through to its end, so the next
// one can start at once instead of a frame or three later.
TEST_F(CurlHttpClientTest, WaitRunsTheTransfersUntilOneHasFinished) {
  std::optional<Response> reply;
  client.get({.url = server.url("/picture.png"), .timeoutMs = 60000}, [&](const Response& r) { reply = r; });
  // Returns once a transfer has finished, well before the minute is up, and keeps the completion
  // for the next poll.
  client.wait(60000);
  EXPECT_FALSE(reply.has_value());  // completions still come only from poll()
  client.poll();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->body, picture);

  client.wait(60000);  // nothing in flight: back at once
  EXPECT_FALSE(client.busy());
}

TEST_F(CurlHttpClientTest, DownloadOutsideTheFolderFailsAndWritesNothing) {
  // The first .. undoes materials and the second climbs out of the folder, so the file would land
  // beside it.
  Response reply = download(server.url("/picture.png"), "materials/../../escaped.png");
  EXPECT_TRUE(reply.failed);
  EXPECT_THAT(reply.error, HasSubstr("outside"));
  EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escaped.png"));
  // The path is refused before a request is sent.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CurlHttpClientTest, ReplyPastItsCapFailsAndStoresNothing) {
  Response text;
  // Both transfers run at the same time, one kept in memory and one written to disk, and the
  // 100000-byte page is far past the cap of 1000.
  client.get({.url = server.url("/large"), .timeoutMs = 5000, .maxBytes = 1000},
             [&](const Response& r) { text = r; });
  Response file;
  client.download({.url = server.url("/large"), .timeoutMs = 5000, .maxBytes = 1000}, folder, "big.png",
                  [&](const Response& r) { file = r; });
  pollUntilSettled(client);
  for (const Response& reply : {text, file}) {
    EXPECT_TRUE(reply.failed);
    EXPECT_THAT(reply.error, HasSubstr("larger than 1000 bytes"));
    EXPECT_TRUE(reply.body.empty());
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  Response within;
  // The cap equals the length of the page, so a reply of exactly that size must still pass.
  client.get({.url = server.url("/large"), .timeoutMs = 5000, .maxBytes = 100000},
             [&](const Response& r) { within = r; });
  pollUntilSettled(client);
  EXPECT_TRUE(within.ok());
}

TEST_F(CurlHttpClientTest, LinksPlantedInTheFolderAreNeverFollowed) {
  const std::filesystem::path outside = kelpra_test::freshTempFolder("http-outside");
  std::ofstream(outside / "precious.txt") << "keep me";
  std::filesystem::create_directories(folder / "materials/area");
  // The link sits at the name with .part added, where a download could write before renaming.
  // Writing through it would overwrite the file outside.
  std::filesystem::create_symlink(outside / "precious.txt", folder / "materials/area/sky.jpg.part");
  std::filesystem::create_directories(folder / "materials/fish");
  // Here the link stands in for a folder on the way to the target, and the download has to fail
  // because the file would land outside.
  std::filesystem::create_directory_symlink(outside, folder / "materials/fish/FS0001");

  Response planted = download(server.url("/picture.png"), "materials/area/sky.jpg");
  // The planted link does not stop this download: the picture arrives under its own name, and the
  // file outside is checked further down.
  EXPECT_TRUE(planted.ok());
  EXPECT_EQ(readFile(folder / "materials/area/sky.jpg"), picture);
  Response linked = download(server.url("/picture.png"), "materials/fish/FS0001/01.png");
  EXPECT_TRUE(linked.failed);
  EXPECT_THAT(linked.error, HasSubstr("link"));

  EXPECT_EQ(readFile(outside / "precious.txt"), "keep me");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), std::filesystem::directory_iterator()),
            1);
  std::filesystem::remove_all(outside);
}

TEST_F(CurlHttpClientTest, SilentServerFailsAtTheTimeOut) {
  Response reply;
  client.get({.url = server.url("/slow"), .timeoutMs = 300}, [&](const Response& r) { reply = r; });
  pollUntilSettled(client);
  EXPECT_TRUE(reply.failed);
  EXPECT_EQ(reply.status, 0);
  // The first letter is left out so that either spelling, Timed or timed, matches.
  EXPECT_THAT(reply.error, HasSubstr("imed out"));
}

TEST_F(CurlHttpClientTest, UnreachableOrForbiddenAddressesFail) {
  // One address refuses the connection, one uses a scheme other than http or https, and one cannot
  // be parsed. They must fail in the same way, with an error text and no body.
  for (const std::string& url : {"http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/",
                                 std::string("file:///etc/hostname"), std::string("not a url")}) {
    Response reply;
    client.get({.url = url, .timeoutMs = 5000}, [&](const Response& r) { reply = r; });
    pollUntilSettled(client);
    EXPECT_TRUE(reply.failed) << url;
    EXPECT_FALSE(reply.error.empty()) << url;
    EXPECT_TRUE(reply.body.empty()) << url;
  }
}

TEST_F(CurlHttpClientTest, HttpsRefusesAServerWhoseCertificateIsNotTrusted) {
  // Hides the fixture's plain HTTP server of the same name, so server.url() below is the https
  // address.
  UntrustedHttpsServer server(folder);
  if (!server.running()) GTEST_SKIP() << "the openssl command is not available";
  // The handshake takes seconds in a sanitizer build on a busy machine; the
  // time-out must never be what ends it.
  Response reply;
  client.get({.url = server.url(), .timeoutMs = 120000, .connectTimeoutMs = 120000},
             [&](const Response& r) { reply = r; });
  pollUntilSettled(client);
  EXPECT_TRUE(reply.failed);
  // The error has to name the certificate; a refused connection or a time-out would also set
  // failed.
  EXPECT_THAT(reply.error, HasSubstr("certificate"));
}

TEST_F(CurlHttpClientTest, CompletionMayStartTheNextRequest) {
  // The download screen hands a finished fetch's place to the next file.
  std::vector<long> statuses;
  client.get({.url = server.url("/picture.png")}, [&](const Response& first) {
    statuses.push_back(first.status);
    // Called from inside poll(), while the client is still delivering the first reply. The new
    // transfer has to keep busy() true, or the polling loop would stop before the second status.
    client.get({.url = server.url("/gone")},
               [&](const Response& second) { statuses.push_back(second.status); });
  });
  pollUntilSettled(client);
  EXPECT_EQ(statuses, (std::vector<long>{200, 404}));
  EXPECT_FALSE(client.busy());
}

}  // namespace
}  // namespace engine::net
