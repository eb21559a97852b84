#include "game/source/game_scene.h"

#include <gtest/gtest.h>

#include "engine/net/fake_http_client.h"
#include "tests/game/libs/runtime_fixture.h"

namespace game::source {
namespace {

// A scene that starts what a real one would: a timer of its own, a keyed
// timer, a keyed timer from the runtime alone, and a request. Every callback
// writes into the scene itself, so one that ran after the scene was gone would
// be a use after free.
class Probe : public GameScene {
 public:
  explicit Probe(std::string page) : GameScene(std::move(page)) {}
  int timerFirings = 0;
  int replies = 0;

 private:
  void onDidShow(const nlohmann::json&) override {
    startTimer(500, [this](const engine::TimerEvent&) { ++timerFirings; });
    TimerArr["probe_owned"] = startTimer(600, [this](const engine::TimerEvent&) { ++timerFirings; });
    TimerArr["probe_loose"] = App->timers().start(700, [this](const engine::TimerEvent&) { ++timerFirings; });
    App->http().get({.url = "http://127.0.0.1/list"},
                    guard([this](const engine::net::Response&) { ++replies; }));
  }
};

class GameSceneTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    for (std::string page : {"harbour", "market"}) {
      runtime->scenes().define("source." + page, [page] { return std::make_unique<Probe>(page); });
    }
  }
  void go(const std::string& name) {
    runtime->gotoScene(name, {.effect = engine::SceneEffect::CrossFade, .time = 200});
    runtime->advance(0);
  }
  Probe* probe(const std::string& name) { return static_cast<Probe*>(runtime->scenes().scene(name)); }
  engine::net::FakeHttpClient& http() { return static_cast<engine::net::FakeHttpClient&>(runtime->http()); }
};

TEST_F(GameSceneTest, SetsThePageAndRemovesTheSceneItCameFromOnceShown) {
  go("source.harbour");
  EXPECT_EQ(Page, "harbour");
  wait(300);
  go("source.market");
  EXPECT_EQ(Page, "market");
  EXPECT_EQ(probe("source.market")->previous(), "source.harbour");
  EXPECT_NE(probe("source.harbour"), nullptr);  // still fading out
  wait(300);
  EXPECT_EQ(probe("source.harbour"), nullptr);
}

TEST_F(GameSceneTest, NothingTheSceneStartedRunsOnceItIsGone) {
  go("source.harbour");
  wait(300);
  go("source.market");
  http().reply(http().find("http://127.0.0.1/list"), 200, "[]");  // the harbour's, late
  wait(1000);
  ASSERT_EQ(probe("source.harbour"), nullptr);
  Probe* market = probe("source.market");
  EXPECT_EQ(market->timerFirings, 3);  // its own, not the harbour's
  EXPECT_EQ(market->replies, 0);
}

TEST_F(GameSceneTest, ReRegisteringATimerKeyCancelsTheTimerItHeld) {
  int first = 0, second = 0;
  TimerArr["bite"] = runtime->timers().start(
      100, [&](const engine::TimerEvent&) { ++first; }, 0);
  TimerArr["bite"] = runtime->timers().start(
      100, [&](const engine::TimerEvent&) { ++second; }, 0);
  wait(500);
  EXPECT_EQ(first, 0);
  EXPECT_GT(second, 0);
}

TEST(PageParams, ValueOrTakesOnlyAValueOfTheWantedKind) {
  const nlohmann::json params = {{"page", "source.home"}, {"time", 300}, {"quick", "yes"}};
  EXPECT_EQ(valueOr<std::string>(params, "page", ""), "source.home");
  EXPECT_EQ(valueOr<double>(params, "time", 0), 300);
  EXPECT_EQ(valueOr<bool>(params, "quick", false), false);  // a text is not a flag
  EXPECT_EQ(valueOr<double>(params, "absent", 7), 7);
  EXPECT_EQ(valueOr<double>(nlohmann::json::array(), "time", 7), 7);
}

}  // namespace
}  // namespace game::source
