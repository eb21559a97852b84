#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "game/libs/user.h"
#include "game/source/play/bite.h"
#include "game/source/play/play.h"
#include "tests/game/libs/runtime_fixture.h"
#include "tests/game/loading_stand_in.h"
#include "tests/support/scene_kit.h"

namespace game::source::play {

namespace gp = game::play;

// Every node below `root`, depth first.
inline void forEachNode(const engine::Group& root, const std::function<void(const engine::Node&)>& visit) {
  for (const auto& child : root.children()) {
    visit(*child);
    if (child->isGroup()) forEachNode(static_cast<const engine::Group&>(*child), visit);
  }
}

// Every text node below `root`, shown or not.
inline void forEachText(const engine::Group& root, const std::function<void(const engine::Text&)>& visit) {
  for (const auto& child : root.children()) {
    if (child->isGroup()) forEachText(static_cast<const engine::Group&>(*child), visit);
    if (auto text = std::dynamic_pointer_cast<engine::Text>(child)) visit(*text);
  }
}

// The fishing scene over the shipped master data, in touch mode, with the
// tutorial done and the starting tackle (a manual reel of 5 cm a step).
class PlayTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    openShippedSave();
    db::setTutorial(1);
    config::loadConfig();
    user::loadUdb();
    Screen = {};
    runtime->scenes().define("source.play", [] { return std::make_unique<Play>(); });
    runtime->scenes().define("source.indicate", [] { return std::make_unique<LoadingStandIn>(); });
    LoadingStandIn::given = nullptr;
  }
  void TearDown() override {
    setTutorialID(0);
    TimerArr.clear();
    TranArr.clear();
    RuntimeTest::TearDown();
  }

  Play& enter() {
    if (runtime->scenes().current() == "source.play") {
      runtime->gotoScene("source.indicate");
      wait(20);
    }
    runtime->gotoScene("source.play");
    runtime->advance(0);
    wait(Play::kStartDelayMs + 600);
    return *currentPlay();
  }
  void press(engine::Point at, int finger = 1) { runtime->touch().press(finger, at.x, at.y); }
  void release(engine::Point at, int finger = 1) { runtime->touch().release(finger, at.x, at.y); }
  void move(engine::Point at, int finger = 1) { runtime->touch().move(finger, at.x, at.y); }

  // Holds the throw button until `heldMs` after the cast fired, then lets go.
  void castFor(Play& play, double heldMs) {
    press(play.throwButtonPoint());
    wait(1000 + heldMs);
    release(play.throwButtonPoint());
    wait(700);
  }
  // With the line out, waits for the first nibble of FS0001 and taps the hook button.
  void hookAtTheNextNibble(Play& play) {
    dev::forceFishID = {{"AR0001", {"FS0001"}}};
    for (int tick = 0; tick < 600 && !play.hookButtonUp(); ++tick) wait(100);
    ASSERT_TRUE(play.hookButtonUp());
    press(play.throwButtonPoint());
    release(play.throwButtonPoint());
    ASSERT_TRUE(play.state().playFlags.isHit);
  }
  // Casts to 10 m and sets the hook at FS0001's first nibble.
  void hookAtTheFirstNibble(Play& play) {
    dev::forceFishID = {{"AR0001", {"FS0001"}}};
    castFor(play, 1000);
    hookAtTheNextNibble(play);
  }
  // One turn of the manual reel: a press, one move, the release.
  void reelOnce(Play& play) {
    const engine::Point reel = play.throwButtonPoint();
    press(reel);
    move({reel.x + 5, reel.y});
    release(reel);
  }
  // Turns the reel by hand until the empty line is wound in and the throw
  // button is back.
  void reelIn(Play& play) {
    const engine::Point reel = play.throwButtonPoint();
    press(reel);
    for (int i = 0; i < 400 && play.state().playFlags.isThrow; ++i) {
      move({reel.x + (i % 2 ? 5.0f : -5.0f), reel.y});
      wait(20);
    }
    release(reel);
    wait(1000);
    ASSERT_FALSE(play.state().playFlags.isThrow);
  }
  // Whether a text node with these words is drawn (its groups all visible).
  bool textShown(const std::string& text) {
    bool shown = false;
    forEachText(runtime->stage(), [&](const engine::Text& t) {
      bool visible = t.text() == text;
      for (const engine::Node* n = &t; visible && n; n = n->parent()) visible = n->isVisible && n->alpha > 0;
      shown = shown || visible;
    });
    return shown;
  }
  // Whether the node with the id shows: it and every group above it visible
  // and not faded out.
  bool onScreen(std::string_view id) {
    auto node = kelpra_test::findById(runtime->stage(), id);
    for (const engine::Node* n = node.get(); n; n = n->parent())
      if (!n->isVisible || n->alpha < 0.1f) return false;
    return node != nullptr;
  }
  int baitCount() {
    for (const db::MyItem& item : db::getMyItemActive())
      if (item.category_id == "IC0002") return item.num;
    return -1;
  }
};

}  // namespace game::source::play
