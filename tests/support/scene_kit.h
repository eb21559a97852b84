#pragma once

// What a scene test does to a headless runtime: move the clock in frames,
// tap a node by its id, find a node, read the texts on screen.
//
//   kelpra_test::wait(*runtime, 500);
//   ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_yes"));
//   EXPECT_EQ(kelpra_test::textsShown(scene.view()).front(), "Loading...");

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text.h"
#include "engine/runtime/runtime.h"

namespace kelpra_test {

// Moves the clock on in frames of `frame` ms, as the loop would.
inline void wait(engine::Runtime& runtime, double ms, double frame = 10) {
  for (double passed = 0; passed < ms; passed += frame) runtime.advance(frame);
}

inline void tap(engine::Runtime& runtime, float x, float y, int finger = 1) {
  runtime.touch().press(finger, x, y);
  runtime.touch().release(finger, x, y);
}

// The first node below `root` (depth first) with the id; nullptr when none.
inline std::shared_ptr<engine::Node> findById(const engine::Group& root, std::string_view id) {
  for (const auto& child : root.children()) {
    if (child->id == id) return child;
    if (child->isGroup())
      if (auto found = findById(static_cast<const engine::Group&>(*child), id)) return found;
  }
  return nullptr;
}

// Taps the centre of the node with the id on the stage; false when there is none.
inline bool tapId(engine::Runtime& runtime, std::string_view id, int finger = 1) {
  auto node = findById(runtime.stage(), id);
  if (!node) return false;
  engine::Bounds box = node->contentBounds();
  tap(runtime, (box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, finger);
  return true;
}

// The texts of the visible nodes below `root`, from the back to the front.
inline std::vector<std::string> textsShown(const engine::Group& root) {
  std::vector<std::string> texts;
  for (const auto& child : root.children()) {
    if (!child->isVisible) continue;
    if (child->isGroup()) {
      for (auto& text : textsShown(static_cast<const engine::Group&>(*child)))
        texts.push_back(std::move(text));
    }
    if (auto text = std::dynamic_pointer_cast<engine::Text>(child)) texts.push_back(text->text());
  }
  return texts;
}

}  // namespace kelpra_test
