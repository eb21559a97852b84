#pragma once

// Display nodes: the tree that every scene draws.
//
//   auto group = engine::newGroup(&scene.view());
//   group->x = 360; group->xScale = -1;              // a mirrored group
//   auto box = engine::newRect(group.get(), 0, 0, 100, 40);
//   box->fill = engine::Color::rgb(255, 164, 0);
//   box->onTouch = [](const engine::TouchEvent& e) { return e.phase == engine::TouchPhase::Ended; };
//   box->removeSelf();                                 // the group lets go of it
//
// A group owns its children (shared_ptr); everything else should hold a
// std::weak_ptr or check removed(). Positions are content units (720 x 1280).
// A group's x, y, scale and rotation apply to its children; its anchors are
// not used. Every other node is drawn around its anchor point (0.5, 0.5 = centre).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/geometry.h"

namespace engine {

class Group;
class Canvas;
struct TouchEvent;

// Components 0..1; the fill multiplies a picture or a text.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color rgb(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  bool operator==(const Color&) const = default;
};

enum class BlendMode { Normal, Add, Screen };

// Returns true when the listener consumed the event.
using TouchListener = std::function<bool(const TouchEvent&)>;

// Names a node without owning it: the generation of its slot changes when
// the node is deleted, so an id outliving its node is noticed with one
// comparison (cheaper, per tween per frame, than locking a weak pointer).
struct NodeId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
};

namespace detail {
// By slot index. Never freed, so that a node deleted during exit still finds it.
inline std::vector<std::uint32_t>& nodeGenerations = *new std::vector<std::uint32_t>;
// Counts nodes taken out of the tree, so that a walk over many nodes can tell
// that none has left since it last looked.
inline std::uint64_t treeRemovals = 0;
}  // namespace detail

// True while the node that had this id has not been deleted.
inline bool isAlive(NodeId id) {
  return id.index < detail::nodeGenerations.size() && detail::nodeGenerations[id.index] == id.generation;
}

class Node : public std::enable_shared_from_this<Node> {
  // First, in the cache line of x and y: tweens read them on every frame.
  friend class Group;
  Group* parent_ = nullptr;
  bool removed_ = false;

 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  float x = 0, y = 0;
  float xScale = 1, yScale = 1;  // negative mirrors
  float rotation = 0;            // degrees, clockwise on screen
  float alpha = 1;
  float anchorX = 0.5f, anchorY = 0.5f;
  float width = 0, height = 0;  // drawing size in content units, before scaling (0 for groups)
  bool isVisible = true;
  bool isHitTestable = false;  // receive touches even when invisible or at alpha 0
  bool takesTouches = true;    // false: neither this node nor any below it receives a touch
  Color fill;
  BlendMode blendMode = BlendMode::Normal;
  std::string id;  // the name a touch listener may check ("btn_throw")
  TouchListener onTouch;

  void setFillColor(int r, int g, int b, int a = 255) { fill = Color::rgb(r, g, b, a); }

  Group* parent() const { return parent_; }
  // True once this node or one of its ancestors left the tree through removeSelf.
  bool removed() const;
  // False when this node or one of its ancestors has touches switched off.
  bool acceptsTouches() const;
  void removeSelf();
  void toFront();
  void toBack();

  // Position, rotation and scale relative to the parent (anchors are not included).
  Affine localTransform() const { return Affine::place(x, y, rotation, xScale, yScale); }
  // From this node's own coordinates to content coordinates.
  Affine worldTransform() const;
  Point localToContent(Point p) const { return worldTransform().apply(p); }
  Point contentToLocal(Point p) const { return worldTransform().inverse().apply(p); }

  // Axis-aligned box around what the node draws, in content coordinates.
  Bounds contentBounds() const;
  // The same in the node's own coordinates (anchor applied).
  virtual Bounds localBounds() const;
  // Whether a point given in the node's own coordinates lies on it.
  virtual bool hitsLocal(Point p) const { return localBounds().contains(p); }

  // Draws the node; `world` maps its own coordinates to content coordinates.
  virtual void draw(Canvas& canvas, const Affine& world, float parentAlpha) const = 0;

  // Touch take-over, used by scroll views: asked for the ancestors of a node
  // that holds a moving touch.
  virtual bool takesOverTouch(const TouchEvent&) const { return false; }
  virtual bool isGroup() const { return false; }
  // Whether children outside localBounds() are hidden (and cannot be touched).
  virtual bool clipsChildren() const { return false; }

  NodeId nodeId() const { return id_; }

 protected:
  // The rectangle of width x height around the anchor point.
  Bounds anchoredBox() const;

 private:
  NodeId id_;
};

class Group : public Node {
 public:
  ~Group() override;

  // Adds `child` on top (or at `index`), taking it from its previous parent.
  template <class T>
  std::shared_ptr<T> insert(std::shared_ptr<T> child) {
    insertNode(child, children_.size());
    return child;
  }
  template <class T>
  std::shared_ptr<T> insert(size_t index, std::shared_ptr<T> child) {
    insertNode(child, index);
    return child;
  }
  void remove(Node& child);
  void removeAll();

  size_t numChildren() const { return children_.size(); }
  const std::shared_ptr<Node>& child(size_t i) const { return children_[i]; }
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }

  Bounds localBounds() const override;
  bool hitsLocal(Point p) const override;
  void draw(Canvas& canvas, const Affine& world, float parentAlpha) const override;
  bool isGroup() const override { return true; }

 protected:
  // Draws the children with this group's transform already composed.
  void drawChildren(Canvas& canvas, const Affine& world, float alpha) const;

 private:
  friend class Node;
  void insertNode(std::shared_ptr<Node> child, size_t index);
  size_t indexOf(const Node& child) const;
  std::vector<std::shared_ptr<Node>> children_;
};

// Inline: tweens ask it of every target on every frame.
inline bool Node::removed() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (n->removed_) return true;
  }
  return false;
}

// Where a new node goes: every factory (newImage, newText, newRect,
// newRoundedRect, newCircle, newLine) takes one, so that a screen writes its
// positions as a table and places each node with one call.
//
//   const engine::Placement kTitle{.x = 360, .y = 120, .width = 600, .height = 90, .id = "title"};
//   engine::newImage(kTitle.in(&view()), "images/home/title.png");
//
// A width or height of 0 keeps the node's own size (a picture's, a text's).
struct Placement {
  float x = 0, y = 0;
  float width = 0, height = 0;
  float anchorX = 0.5f, anchorY = 0.5f;
  std::string id{};
  Group* parent = nullptr;

  Placement in(Group* group) const {
    Placement placed = *this;
    placed.parent = group;
    return placed;
  }
};

// Sets the node's position, size (where given), anchor and id, and inserts it
// into the placement's parent, if any.
void place(const std::shared_ptr<Node>& node, const Placement& at);

std::shared_ptr<Group> newGroup(Group* parent);

// True when the content point lies within the node's content bounds (a button
// uses it to tell whether a moving finger is still on it).
bool inBounds(const Node& node, float x, float y);

}  // namespace engine
