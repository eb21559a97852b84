/*
 * Keeps the display tree consistent: a child's parent pointer, its removed flag and its group's
 * list change together here. A node enters a group through insertNode, which toFront, toBack and
 * place also end in; it leaves through remove, removeAll or the group's destructor, and these
 * raise treeRemovals. Transforms and touch switches are read upwards along the parents, while
 * drawing, bounds and hit tests go down through the children. Deleted nodes hand their slots back
 * with a raised generation, so old ids stop matching.
 */
#include "engine/display/node.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<std::uint32_t>& freeSlots = *new std::vector<std::uint32_t>;

// A fresh slot starts at generation 1, so a default NodeId with generation 0 does not match it. A
// reused slot keeps the number its last owner's destructor left: the first owner has 1, the second
// 2.
NodeId takeSlot() {
  auto& generations = detail::nodeGenerations;
  if (freeSlots.empty()) {
    generations.push_back(1);
    return {static_cast<std::uint32_t>(generations.size() - 1), 1};
  }
  std::uint32_t index = freeSlots.back();
  freeSlots.pop_back();
  return {index, generations[index]};
}

}  // namespace

Node::Node() : id_(takeSlot()) {}

Node::~Node() {
  ++detail::nodeGenerations[id_.index];
  freeSlots.push_back(id_.index);
}

void Node::removeSelf() {
  removed_ = true;
  ++detail::treeRemovals;
  // This comes last because it may drop the last reference and delete this node; touching a member
  // afterwards would be invalid.
  if (parent_) parent_->remove(*this);
}

void Node::toFront() {
  if (!parent_) return;
  Group* group = parent_;
  auto keep = group->children_[group->indexOf(*this)];
  // The size still counts the node itself; insertNode lowers it by one after taking the node out.
  // Of 3 children, the one at 0 is asked to go to 3 and lands at 2.
  group->insertNode(keep, group->children_.size());
}

void Node::toBack() {
  if (!parent_) return;
  Group* group = parent_;
  auto keep = group->children_[group->indexOf(*this)];
  group->insertNode(keep, 0);
}

bool Node::acceptsTouches() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->takesTouches) return false;
  }
  return true;
}

Affine Node::worldTransform() const {
  Affine world = localTransform();
  for (const Group* g = parent_; g; g = g->parent_) world = g->localTransform().then(world);
  return world;
}

Bounds Node::anchoredBox() const {
  float left = -anchorX * width, top = -anchorY * height;
  return {left, top, left + width, top + height};
}

Bounds Node::localBounds() const {
  return anchoredBox();
}

Bounds Node::contentBounds() const {
  Bounds local = localBounds();
  if (local.isEmpty()) return local;
  Affine world = worldTransform();
  Bounds out = Bounds::empty();
  for (Point corner : {Point{local.xMin, local.yMin}, Point{local.xMax, local.yMin},
                       Point{local.xMax, local.yMax}, Point{local.xMin, local.yMax}}) {
    out.include(world.apply(corner));
  }
  return out;
}

Group::~Group() {
  // Children that outlive their group (held elsewhere) must not point back at it.
  for (auto& child : children_) {
    child->parent_ = nullptr;
    child->removed_ = true;
    ++detail::treeRemovals;
  }
}

void Group::insertNode(std::shared_ptr<Node> child, size_t index) {
  if (!child || child.get() == this) return;
  if (child->parent_) {
    Group* old = child->parent_;
    size_t at = old->indexOf(*child);
    old->children_.erase(old->children_.begin() + static_cast<std::ptrdiff_t>(at));
    // Taking the child out moved its later siblings down one. In [a, b, c], moving a to index 2
    // leaves [b, c] and index 1, giving [b, a, c]: a still lands just before c.
    if (old == this && at < index) --index;
  }
  index = std::min(index, children_.size());
  child->parent_ = this;
  child->removed_ = false;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

size_t Group::indexOf(const Node& child) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == &child) return i;
  }
  return children_.size();
}

void Group::remove(Node& child) {
  size_t at = indexOf(child);
  if (at == children_.size()) return;
  // Keep the node alive until its parent pointer is cleared.
  auto keep = children_[at];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(at));
  keep->parent_ = nullptr;
  keep->removed_ = true;
  ++detail::treeRemovals;
}

void Group::removeAll() {
  auto old = std::move(children_);
  children_.clear();
  for (auto& child : old) {
    child->parent_ = nullptr;
    child->removed_ = true;
    ++detail::treeRemovals;
  }
}

Bounds Group::localBounds() const {
  Bounds out = Bounds::empty();
  for (const auto& child : children_) {
    if (!child->isVisible) continue;
    Bounds b = child->localBounds();
    if (b.isEmpty()) continue;
    Affine t = child->localTransform();
    for (Point corner :
         {Point{b.xMin, b.yMin}, Point{b.xMax, b.yMin}, Point{b.xMax, b.yMax}, Point{b.xMin, b.yMax}}) {
      out.include(t.apply(corner));
    }
  }
  return out;
}

bool Group::hitsLocal(Point p) const {
  for (const auto& child : children_) {
    // A visible child at alpha 0 is passed over like an invisible one unless it is hit-testable.
    // The test asks the children, not the group's box, so a gap between two children is no hit.
    if (!child->isHitTestable && (!child->isVisible || child->alpha <= 0)) continue;
    if (child->hitsLocal(child->localTransform().inverse().apply(p))) return true;
  }
  return false;
}

void Group::draw(Canvas& canvas, const Affine& world, float parentAlpha) const {
  drawChildren(canvas, world, parentAlpha * alpha);
}

void Group::drawChildren(Canvas& canvas, const Affine& world, float alpha) const {
  if (alpha <= 0) return;
  for (const auto& child : children_) {
    if (!child->isVisible || child->alpha <= 0) continue;
    child->draw(canvas, world.then(child->localTransform()), alpha);
  }
}

void place(const std::shared_ptr<Node>& node, const Placement& at) {
  node->x = at.x;
  node->y = at.y;
  // A size of 0 is skipped, so a measured or natural size set by the constructor survives.
  if (at.width > 0) node->width = at.width;
  if (at.height > 0) node->height = at.height;
  node->anchorX = at.anchorX;
  node->anchorY = at.anchorY;
  node->id = at.id;
  if (at.parent) at.parent->insert(node);
}

std::shared_ptr<Group> newGroup(Group* parent) {
  auto group = std::make_shared<Group>();
  if (parent) parent->insert(group);
  return group;
}

bool inBounds(const Node& node, float x, float y) {
  return node.contentBounds().contains({x, y});
}

}  // namespace engine
