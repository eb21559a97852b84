#pragma once

// Touches on the stage, with per-node focus.
//
//   button->onTouch = [&](const engine::TouchEvent& e) {
//     if (e.phase == engine::TouchPhase::Began) runtime.touch().setFocus(button, e.id);
//     if (e.phase == engine::TouchPhase::Moved && !engine::inBounds(*button, e.x, e.y)) ...
//     if (e.phase == engine::TouchPhase::Ended) { runtime.touch().setFocus(nullptr, e.id); act(); }
//     return true;                                     // consumed
//   };
//
// A touch goes to the topmost visible node under it that has a listener; a
// listener that returns false passes it to the next one below. Once a node
// holds the focus of a touch, its later phases go to that node alone. When a
// held touch moves, a scroll view among the holder's ancestors may take it
// over: the holder then receives the phase Cancelled and loses the focus.
// On Cancelled a tap control runs no action; a held control (a lever, a drag)
// runs its release path, or it would stay held.
// A node with takesTouches false hides itself and its subtree from touches;
// a holder whose touches are switched off receives Cancelled on the next phase.

#include <map>
#include <memory>

#include "engine/display/node.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;            // content coordinates
  float xStart = 0, yStart = 0;  // where the touch began
  int id = 0;                    // one per finger
  Node* target = nullptr;        // the node receiving the event
};

class Touch {
 public:
  explicit Touch(Group& root);

  // Gives the touch `id` to `node`; nullptr releases it.
  void setFocus(const std::shared_ptr<Node>& node, int id);
  void setFocus(Node* node, int id);
  Node* focus(int id) const;

  // A finger on the screen (content coordinates).
  void press(int id, float x, float y);
  void move(int id, float x, float y);
  void release(int id, float x, float y);
  void cancel(int id);

  // Makes `node` the holder of touch `id` in place of the present one,
  // which receives Cancelled. Used by scroll views.
  void takeOver(Node& node, int id);

 private:
  struct Held {
    float xStart{}, yStart{};
    std::weak_ptr<Node> focus{};
    std::weak_ptr<Node> began{};  // the node that consumed the Began phase
    bool spent = false;           // cancelled under the finger: its later phases go nowhere
  };
  void dispatch(TouchEvent event, Held& held);
  bool deliver(Node& node, TouchEvent event);

  Group& root_;
  std::map<int, Held> touches_;
};

// The nodes under a content point that have a listener, topmost first.
std::vector<std::shared_ptr<Node>> touchTargetsAt(Group& root, Point p);

}  // namespace engine
