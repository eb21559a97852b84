/*
 * Exercises the in-memory client that other tests use in place of the network. Requests wait in
 * pending until the test answers them by index with reply() or fail(); an answer then leaves
 * pending but is held back until poll() runs the callback. Since answered entries are removed,
 * later indexes move down, and the tests depend on that. A download answered with success also
 * writes its file.
 */
#include "engine/net/fake_http_client.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine::net {
namespace {

TEST(FakeHttpClient, AnswersArriveOnTheNextPollInTheOrderGiven) {
  FakeHttpClient client;
  std::vector<std::string> heard;
  client.get({.url = "http://server/list"}, [&](const Response& r) { heard.push_back("list " + r.body); });
  client.get({.url = "http://server/other"}, [&](const Response& r) { heard.push_back(r.error); });
  ASSERT_EQ(client.find("http://server/other"), 1u);
  // An address that was not requested gives the number of pending requests, here 2, much like an
  // end iterator.
  EXPECT_EQ(client.find("http://server/none"), 2u);

  // Removes the entry at index 1, so the list request is still at 0 for the reply below. The later
  // request is answered first, and the callbacks must follow that order.
  client.fail(client.find("http://server/other"), "timed out");
  client.reply(0, 200, "{}");
  EXPECT_TRUE(client.pending.empty());
  // Both requests are answered but not yet delivered, and that still counts as busy.
  EXPECT_TRUE(client.busy());
  EXPECT_TRUE(heard.empty());

  client.poll();
  EXPECT_EQ(heard, (std::vector<std::string>{"timed out", "list {}"}));
  EXPECT_FALSE(client.busy());
}

TEST(FakeHttpClient, DownloadAnsweredWithSuccessWritesItsFile) {
  auto folder = std::filesystem::temp_directory_path() / "kelpra-fake-http";
  std::filesystem::remove_all(folder);
  FakeHttpClient client;
  int done = 0;
  client.download({.url = "http://server/a.png"}, folder, "materials/thumb/FS0001/thumb.png",
                  [&](const Response& r) { done += r.ok(); });
  client.download({.url = "http://server/b.png"}, folder, "materials/thumb/FS0002/thumb.png",
                  [&](const Response& r) { done += r.ok(); });
  client.reply(0, 200, "png");
  // Index 0 now means the second download, since the first was removed when it was answered. A
  // status of 500 must not create a file.
  client.reply(0, 500, "oops");
  client.poll();

  EXPECT_EQ(done, 1);
  std::ifstream written(folder / "materials/thumb/FS0001/thumb.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "png");
  EXPECT_FALSE(std::filesystem::exists(folder / "materials/thumb/FS0002/thumb.png"));
  std::filesystem::remove_all(folder);
}

// The same cap the real client enforces: a body past maxBytes fails the
// transfer whatever its status, and a download stores nothing.
TEST(FakeHttpClient, ReplyPastItsCapFailsAsTheRealClientDoes) {
  auto folder = std::filesystem::temp_directory_path() / "kelpra-fake-http-cap";
  std::filesystem::remove_all(folder);
  struct Case {
    bool isDownload;
    long status;
    std::string body;
    bool failed;
  };
  // With a cap of 10, a body of 10 bytes passes and one of 11 fails. The 404 case shows that the
  // size failure wins and the status is reported as 0.
  const Case cases[] = {
      {false, 200, std::string(11, 'x'), true},  {false, 404, std::string(11, 'x'), true},
      {false, 200, std::string(10, 'x'), false}, {true, 200, std::string(11, 'x'), true},
      {true, 200, std::string(10, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.isDownload ? "download " : "get ") + std::to_string(c.body.size()));
    // Clears the file of an earlier download so that it cannot be taken for one written by this
    // case.
    std::filesystem::remove_all(folder);
    FakeHttpClient client;
    Response heard;
    const Request capped{.url = "http://server/a.png", .maxBytes = 10};
    if (c.isDownload) {
      client.download(capped, folder, "a.png", [&](const Response& r) { heard = r; });
    } else {
      client.get(capped, [&](const Response& r) { heard = r; });
    }
    client.reply(0, c.status, c.body);
    client.poll();
    EXPECT_EQ(heard.failed, c.failed);
    if (c.failed) {
      EXPECT_EQ(heard.error, "reply larger than 10 bytes");
      EXPECT_EQ(heard.status, 0);
      EXPECT_TRUE(heard.body.empty());
    }
    EXPECT_EQ(std::filesystem::exists(folder / "a.png"), c.isDownload && !c.failed);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine::net
