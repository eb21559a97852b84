/*
 * Steps a SceneManager by hand and checks the exact order of the lifecycle calls, which the scenes
 * write into a shared journal. gotoScene and removeScene only leave a request, and a later advance
 * carries it out. Its argument is the clock's time, not the length of a step. While a cross-fade
 * runs, new requests wait for its end.
 */
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Each scene writes its lifecycle calls into one shared journal.
class JournalScene : public Scene {
 public:
  JournalScene(std::string name, std::vector<std::string>& journal)
      : name_(std::move(name)), journal_(journal) {}
  void create(const nlohmann::json& params) override { note("create", params); }
  void willShow(const nlohmann::json& params) override { note("willShow", params); }
  void didShow(const nlohmann::json& params) override {
    note("didShow", params);
    // Runs after the note, so whatever the hook sets off comes later in the journal.
    if (onDidShow) onDidShow();
  }
  void willHide() override { note("willHide", {}); }
  void didHide() override { note("didHide", {}); }
  void destroy() override { note("destroy", {}); }
  std::function<void()> onDidShow;

 private:
  void note(const std::string& what, const nlohmann::json& params) {
    // The number is added only when the params hold "n", as in "a.create(1)". The hide and destroy
    // calls pass a null value, for which contains is false.
    journal_.push_back(name_ + "." + what + (params.contains("n") ? "(" + params["n"].dump() + ")" : ""));
  }
  std::string name_;
  std::vector<std::string>& journal_;
};

struct Scenes : ::testing::Test {
  std::vector<std::string> journal;  // outlives the scenes, which write to it as they go
  // Declared before the manager, which is built on it and so is destroyed first.
  std::shared_ptr<Group> layer = std::make_shared<Group>();
  SceneManager scenes{*layer};
  // The scene built last. The manager owns it, so this dangles once that scene is destroyed.
  JournalScene* made = nullptr;

  void SetUp() override {
    for (std::string name : {"a", "b"}) {
      // The name is captured by value, as the factory runs long after the loop has ended.
      scenes.define(name, [this, name] {
        auto scene = std::make_unique<JournalScene>(name, journal);
        made = scene.get();
        return scene;
      });
    }
  }
};

}  // namespace

TEST_F(Scenes, ChangeHappensAtTheFrameBoundaryInLifecycleOrder) {
  scenes.gotoScene("a", {.params = {{"n", 1}}});
  EXPECT_TRUE(journal.empty());
  scenes.advance(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create(1)", "a.willShow(1)", "a.didShow(1)"}));
  EXPECT_EQ(scenes.current(), "a");
  EXPECT_EQ(layer->numChildren(), 1u);

  journal.clear();
  scenes.gotoScene("b", {.params = {{"n", 2}}});
  scenes.advance(16);
  // The old scene is told first, before the new one is even built, and is hidden before the new
  // one counts as shown.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.willHide", "b.create(2)", "b.willShow(2)", "a.didHide",
                                               "b.didShow(2)"}));
  // The hidden scene's view has left the layer, though the scene itself stays loaded.
  EXPECT_EQ(layer->numChildren(), 1u);
  EXPECT_EQ(layer->child(0), scenes.scene("b")->viewPtr());
}

TEST_F(Scenes, CrossFadeDrawsBothScenesUntilItEnds) {
  scenes.gotoScene("a");
  scenes.advance(0);
  journal.clear();
  scenes.gotoScene("b", {.effect = SceneEffect::CrossFade, .time = 400});
  // The fade starts with this frame, at 100, and not when it was asked for. With 400 ms to run it
  // is half done at 300 and ends at 500.
  scenes.advance(100);
  EXPECT_EQ(layer->numChildren(), 2u);
  // didHide and didShow are missing here, as they are held back until the fade ends.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.willHide", "b.create", "b.willShow"}));
  scenes.advance(300);
  EXPECT_FLOAT_EQ(scenes.scene("a")->view().alpha, 0.5f);
  EXPECT_FLOAT_EQ(scenes.scene("b")->view().alpha, 0.5f);
  EXPECT_TRUE(scenes.isChanging());
  scenes.advance(500);
  EXPECT_EQ(journal.back(), "b.didShow");
  EXPECT_EQ(layer->numChildren(), 1u);
  EXPECT_FLOAT_EQ(scenes.scene("b")->view().alpha, 1);
  EXPECT_FALSE(scenes.isChanging());
}

TEST_F(Scenes, AHiddenSceneStaysLoadedUntilRemovedAndIsBuiltAnewWhenEntered) {
  scenes.gotoScene("a");
  scenes.advance(0);
  scenes.gotoScene("b");
  scenes.advance(1);
  EXPECT_NE(scenes.scene("a"), nullptr);
  journal.clear();
  scenes.gotoScene("a", {.params = {{"n", 2}}});
  scenes.advance(2);
  // The old a is destroyed only as its successor is about to be created, after b has been told to
  // hide.
  EXPECT_EQ(journal, (std::vector<std::string>{"b.willHide", "a.destroy", "a.create(2)", "a.willShow(2)",
                                               "b.didHide", "a.didShow(2)"}));
  journal.clear();
  scenes.removeScene("b");
  EXPECT_NE(scenes.scene("b"), nullptr);  // until the frame boundary
  scenes.removeScene("a");                // on screen: stays
  scenes.advance(3);
  EXPECT_EQ(journal.back(), "b.destroy");
  EXPECT_EQ(scenes.scene("b"), nullptr);
  EXPECT_NE(scenes.scene("a"), nullptr);
}

TEST_F(Scenes, RemovalAndChangesAskedDuringAFadeWaitForItsEnd) {
  scenes.gotoScene("a");
  scenes.advance(0);
  scenes.gotoScene("b", {.effect = SceneEffect::CrossFade, .time = 100});
  // The fade runs from 10 to 110, so the frames at 50 and 60 fall inside it.
  scenes.advance(10);
  scenes.removeScene("a");  // fading out: destroyed once hidden
  scenes.gotoScene("a");
  scenes.advance(50);
  scenes.advance(60);
  EXPECT_NE(scenes.scene("a"), nullptr);
  journal.clear();
  scenes.advance(110);
  // One frame does it all: it ends the fade, carries out the removal and then makes the change
  // that was waiting.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.didHide", "a.destroy", "b.didShow", "b.willHide",
                                               "a.create", "a.willShow", "b.didHide", "a.didShow"}));
  EXPECT_EQ(scenes.current(), "a");
}

TEST_F(Scenes, GoingBackDuringAFadeEndsOnAFreshlyBuiltScene) {
  scenes.gotoScene("a", {.params = {{"n", 1}}});
  scenes.advance(0);
  scenes.gotoScene("b", {.effect = SceneEffect::CrossFade, .time = 100});
  scenes.advance(10);
  // By now made points to b, built in the frame above. Its removal request comes while a change
  // back to a is waiting; it may cost the old a, but not the one built for that change.
  made->onDidShow = [this] { scenes.removeScene("a"); };  // as a game scene does
  scenes.gotoScene("a", {.params = {{"n", 2}}});
  journal.clear();
  scenes.advance(110);
  scenes.advance(126);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.didHide", "b.didShow", "b.willHide", "a.destroy",
                                               "a.create(2)", "a.willShow(2)", "b.didHide", "a.didShow(2)"}));
  EXPECT_EQ(scenes.current(), "a");
  EXPECT_NE(scenes.scene("a"), nullptr);
}

TEST_F(Scenes, TheNewSceneMayRemoveThePreviousOneWhenShown) {
  scenes.gotoScene("a");
  scenes.advance(0);
  scenes.gotoScene("b", {.effect = SceneEffect::CrossFade, .time = 100});
  scenes.advance(10);
  made->onDidShow = [this] { scenes.removeScene("a"); };
  scenes.advance(110);
  // A removal asked for from within didShow is not carried out in the same frame, but at the next
  // one.
  EXPECT_EQ(journal.back(), "b.didShow");
  scenes.advance(126);
  EXPECT_EQ(journal.back(), "a.destroy");
  EXPECT_EQ(scenes.scene("a"), nullptr);
}

TEST_F(Scenes, UnknownNamesAreRefused) {
  // Refused at once by the return value, with no change left waiting. An effect name that is not
  // known is no error and means no effect.
  EXPECT_FALSE(scenes.gotoScene("nowhere"));
  EXPECT_FALSE(scenes.isChanging());
  EXPECT_EQ(sceneEffectByName("crossFade"), SceneEffect::CrossFade);
  EXPECT_EQ(sceneEffectByName("slideLeft"), SceneEffect::None);
}

TEST_F(Scenes, AGateHoldsTheChangeUntilItsSceneIsReady) {
  scenes.gotoScene("a");
  scenes.advance(0);
  bool bReady = false;
  std::vector<std::string> asked;
  // Asked once in every frame while the change waits, hence three times for b. Until it agrees, a
  // is not even told that it will hide.
  scenes.setGate([&](const std::string& name) {
    asked.push_back(name);
    return name != "b" || bReady;
  });
  scenes.gotoScene("b");
  journal.clear();
  scenes.advance(10);
  scenes.advance(20);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(scenes.current(), "a");
  EXPECT_TRUE(scenes.isChanging());
  bReady = true;
  scenes.advance(30);
  EXPECT_EQ(scenes.current(), "b");
  EXPECT_EQ(asked, (std::vector<std::string>{"b", "b", "b"}));
}
