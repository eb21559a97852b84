/*
 * Puts an OrderedHttpClient over a fake client and checks when, and in what order, replies reach
 * their callbacks. The fixture asks for a, b and c, which get the numbers 1 to 3, and both the
 * delivery hook and the callbacks write to one journal, so a test compares a single list. Replies
 * enter through answer(), are picked up by poll() and are expected to run callbacks only in
 * deliver().
 */
#include "engine/net/ordered_http_client.h"

#include <gtest/gtest.h>

#include "engine/net/fake_http_client.h"

using namespace engine::net;

namespace {

struct Ordered : ::testing::Test {
  FakeHttpClient* fake = nullptr;
  std::unique_ptr<OrderedHttpClient> client;
  std::vector<std::string> journal;

  void answer(const char* name, const std::string& body) { fake->reply(fake->find(std::string("http://h/") + name), 200, body); }

  void make(bool holdReplies) {
    auto inner = std::make_unique<FakeHttpClient>();
    // The raw pointer is taken before the move gives the fake to the client, so it is valid only
    // while the client lives.
    fake = inner.get();
    client = std::make_unique<OrderedHttpClient>(std::move(inner), holdReplies,
                                                 [this](int n) { journal.push_back("delivered " + std::to_string(n)); });
    for (const char* name : {"a", "b", "c"}) {
      client->get({.url = std::string("http://h/") + name},
                  [this, name](const Response& r) { journal.push_back(std::string(name) + " " + r.body); });
    }
  }
};

}  // namespace

TEST_F(Ordered, LeftToItselfItHandsRepliesOverOnlyAtDeliverInTheirOrderOfArrival) {
  make(false);
  answer("c", "third");
  answer("a", "first");
  client->poll();
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(client->busy());  // b is still in flight
  client->deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"delivered 3", "c third", "delivered 1", "a first"}));
}

TEST_F(Ordered, HoldingRepliesItHandsOverTheReleasedOnesInTheirOrderOnceAllHaveArrived) {
  make(true);
  answer("a", "first");
  answer("b", "second");
  client->poll();
  client->deliver();
  EXPECT_TRUE(journal.empty());  // nothing released yet

  ASSERT_TRUE(client->release(2));
  ASSERT_TRUE(client->release(3));
  // Request 2 has its reply, so 3 is the first released number still waiting.
  EXPECT_EQ(client->firstMissing(), 3);
  client->deliver();
  EXPECT_TRUE(journal.empty());  // c has not arrived

  answer("c", "third");
  client->poll();
  EXPECT_TRUE(client->releasedHaveArrived());
  client->deliver();
  // Reply a arrived too, but 1 was not released, so it stays out of the journal.
  EXPECT_EQ(journal, (std::vector<std::string>{"delivered 2", "b second", "delivered 3", "c third"}));
  EXPECT_FALSE(client->release(4));  // never asked for
  EXPECT_FALSE(client->release(0));
}
