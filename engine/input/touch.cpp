/*
 * Routes each finger's phases to nodes, keeping one Held record per touch id from press() until
 * release() or cancel(). dispatch() sends a phase to the focused node if there is one, and
 * otherwise offers it to the nodes under the point until a listener consumes it. Records hold
 * nodes weakly, so a destroyed node simply stops being the holder. Calls with an id that was not
 * pressed do nothing.
 */
#include "engine/input/touch.h"

namespace engine {
namespace {

// isHitTestable lets a hidden or fully transparent node still take touches.
bool hittable(const Node& node) {
  return node.isHitTestable || (node.isVisible && node.alpha > 0);
}

// Topmost first: later children are drawn above earlier ones.
void collect(const std::shared_ptr<Node>& node, Point local, std::vector<std::shared_ptr<Node>>& out) {
  if (!hittable(*node) || !node->takesTouches) return;
  // A point outside a clipping node rules out its whole subtree, even children that extend past
  // its bounds.
  if (node->clipsChildren() && !node->localBounds().contains(local)) return;
  if (node->isGroup()) {
    const auto& children = static_cast<const Group&>(*node).children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      collect(*it, (*it)->localTransform().inverse().apply(local), out);
    }
  }
  // Added after its children, so a group is offered the touch only once they have declined it.
  if (node->onTouch && node->hitsLocal(local)) out.push_back(node);
}

}  // namespace

std::vector<std::shared_ptr<Node>> touchTargetsAt(Group& root, Point p) {
  std::vector<std::shared_ptr<Node>> out;
  auto self = root.shared_from_this();
  collect(self, root.localTransform().inverse().apply(p), out);
  return out;
}

Touch::Touch(Group& root) : root_(root) {}

void Touch::setFocus(const std::shared_ptr<Node>& node, int id) {
  setFocus(node.get(), id);
}

void Touch::setFocus(Node* node, int id) {
  auto found = touches_.find(id);
  if (found == touches_.end()) return;
  if (node) {
    found->second.focus = node->weak_from_this();
  } else {
    found->second.focus.reset();
  }
}

Node* Touch::focus(int id) const {
  auto found = touches_.find(id);
  if (found == touches_.end()) return nullptr;
  auto node = found->second.focus.lock();
  return node && !node->removed() ? node.get() : nullptr;
}

bool Touch::deliver(Node& node, TouchEvent event) {
  if (!node.onTouch) return false;
  event.target = &node;
  // A copy: the listener may replace or clear itself.
  TouchListener listener = node.onTouch;
  return listener(event);
}

void Touch::dispatch(TouchEvent event, Held& held) {
  // Stays so until the finger lifts or is pressed anew; switching touches back on does not revive
  // it.
  if (held.spent) return;
  std::shared_ptr<Node> focused = held.focus.lock();
  if (focused && focused->removed()) focused.reset();
  if (focused && !focused->acceptsTouches()) {
    // Touches were switched off under a held finger (its scene asked to
    // leave): the holder lets go as it would of a touch the system took away.
    held.focus.reset();
    held.spent = true;
    deliver(*focused, {TouchPhase::Cancelled, event.x, event.y, held.xStart, held.yStart, event.id, nullptr});
    return;
  }
  if (event.phase == TouchPhase::Moved) {
    // The holder of the touch, or else the node that took its start.
    std::shared_ptr<Node> holder = focused ? focused : held.began.lock();
    // Starts at the parent, so the holder itself is not asked; the innermost willing group wins
    // and also receives this same Moved event below.
    for (Group* g = holder ? holder->parent() : nullptr; g; g = g->parent()) {
      if (g->takesOverTouch(event)) {
        takeOver(*g, event.id);
        focused = g->shared_from_this();
        break;
      }
    }
  }
  if (focused) {
    deliver(*focused, event);
    return;
  }
  // Without a holder each phase is hit-tested afresh, so Ended can reach another node than Began
  // did. The list's shared pointers keep its nodes alive while listeners run.
  for (const auto& node : touchTargetsAt(root_, {event.x, event.y})) {
    if (node->removed()) continue;  // taken away by a listener above it
    if (deliver(*node, event)) {
      if (event.phase == TouchPhase::Began) held.began = node;
      return;
    }
  }
}

void Touch::press(int id, float x, float y) {
  // A repeated press without a release ends the old touch first, so its holder gets Cancelled.
  if (touches_.count(id)) cancel(id);
  Held& held = touches_[id] = Held{x, y};
  dispatch({TouchPhase::Began, x, y, x, y, id, nullptr}, held);
}

void Touch::move(int id, float x, float y) {
  auto found = touches_.find(id);
  if (found == touches_.end()) return;
  dispatch({TouchPhase::Moved, x, y, found->second.xStart, found->second.yStart, id, nullptr}, found->second);
}

void Touch::release(int id, float x, float y) {
  auto found = touches_.find(id);
  if (found == touches_.end()) return;
  // A copy, since a listener may cancel this touch and erase the entry. The entry itself stays
  // until after dispatch, so focus() still works inside the listener.
  Held held = found->second;
  dispatch({TouchPhase::Ended, x, y, held.xStart, held.yStart, id, nullptr}, held);
  touches_.erase(id);
}

void Touch::cancel(int id) {
  auto found = touches_.find(id);
  if (found == touches_.end()) return;
  Held held = found->second;
  // Only a focus holder is told; a node that merely consumed Began hears nothing here, unlike in
  // takeOver().
  if (auto node = held.focus.lock()) {
    deliver(*node, {TouchPhase::Cancelled, held.xStart, held.yStart, held.xStart, held.yStart, id, nullptr});
  }
  touches_.erase(id);
}

void Touch::takeOver(Node& node, int id) {
  auto found = touches_.find(id);
  if (found == touches_.end()) return;
  Held& held = found->second;
  auto previous = held.focus.lock();
  if (!previous) previous = held.began.lock();
  // Changed before the previous holder is told, so its Cancelled listener already sees the new
  // focus.
  held.focus = node.weak_from_this();
  held.began.reset();
  if (previous && previous.get() != &node) {
    deliver(*previous,
            {TouchPhase::Cancelled, held.xStart, held.yStart, held.xStart, held.yStart, id, nullptr});
  }
}

}  // namespace engine
