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
  EXPECT_EQ(client.find("http://server/none"), 2u);

  client.fail(client.find("http://server/other"), "timed out");
  client.reply(0, 200, "{}");
  EXPECT_TRUE(client.pending.empty());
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
  client.reply(0, 500, "oops");
  client.poll();

  EXPECT_EQ(done, 1);
  std::ifstream written(folder / "materials/thumb/FS0001/thumb.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "png");
  EXPECT_FALSE(std::filesystem::exists(folder / "materials/thumb/FS0002/thumb.png"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine::net
