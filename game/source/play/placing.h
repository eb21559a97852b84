/*
 * Creates images and rectangles from a Placement and then stamps position, anchor and id on them.
 * The factories take parent and size from the record, and place sets the rest on the finished
 * node.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"

// Pictures and shapes placed from one record (position, size, anchor, id,
// parent), as the result screens write their layouts.
namespace game::source::play::placing {

struct Placement {
  float x = 0, y = 0;
  float width = 0, height = 0;  // 0: a picture's own size
  float anchorX = 0.5f, anchorY = 0.5f;
  std::string id{};
  engine::Group* parent = nullptr;

  // Works on a copy, so one record can serve several groups and stays unchanged itself.
  Placement in(engine::Group* group) const {
    Placement placed = *this;
    placed.parent = group;
    return placed;
  }
};

// Size and parent are not applied here; they must already have gone into the node's creation. The
// same pointer comes back, which lets the factories return the call directly.
template <class T>
std::shared_ptr<T> place(std::shared_ptr<T> node, const Placement& at) {
  node->x = at.x;
  node->y = at.y;
  node->anchorX = at.anchorX;
  node->anchorY = at.anchorY;
  node->id = at.id;
  return node;
}

inline std::shared_ptr<engine::Image> newImage(const Placement& at, const std::string& file) {
  return place(engine::newImage(at.parent, file, at.width, at.height), at);
}

inline std::shared_ptr<engine::Image> newImageIn(const Placement& at, const std::filesystem::path& folder,
                                                 const std::string& file) {
  return place(engine::newImageIn(at.parent, folder, file, at.width, at.height), at);
}

inline std::shared_ptr<engine::Rect> newRect(const Placement& at) {
  return place(engine::newRect(at.parent, at.x, at.y, at.width, at.height), at);
}

}  // namespace game::source::play::placing
