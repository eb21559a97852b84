#pragma once

#include <memory>
#include <string>

#include "engine/display/image.h"
#include "engine/display/text.h"
#include "game/libs/globals.h"

// How the fishing scene's parts put their pictures and figures down: centred
// at a point of their group.
namespace game::source::play {

inline std::shared_ptr<engine::Image> place(engine::Group& group, const std::string& file, float w, float h,
                                            float x, float y) {
  return engine::newImage({.x = x, .y = y, .width = w, .height = h, .parent = &group}, file);
}

// A figure in the numbers' font; `anchorX` 0 starts it at x, 1 ends it there.
inline std::shared_ptr<engine::Text> label(engine::Group& group, const std::string& text, float size, float x,
                                           float y, float anchorX = 0.5f) {
  auto t = engine::newText({.x = x, .y = y, .parent = &group}, {.text = text, .font = FontNum, .size = size});
  t->anchorX = anchorX;
  return t;
}

}  // namespace game::source::play
