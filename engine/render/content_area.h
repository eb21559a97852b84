#pragma once

// The 720 x 1280 content area letterboxed into a window of any pixel size.
//
//   ContentArea area = letterbox(1080, 1920);   // scale 1.5, origin (0, 0)
//   ContentArea wide = letterbox(800, 1280);    // scale 1, originX -40: 40 extra units each side
//
// The origin is the content coordinate of the window's top-left corner: zero or
// negative, since the whole content area is always visible.

namespace engine {

constexpr float kContentWidth = 720;
constexpr float kContentHeight = 1280;

struct ContentArea {
  int pixelWidth = 720, pixelHeight = 1280;
  float scale = 1;  // pixels per content unit
  float originX = 0, originY = 0;
};

ContentArea letterbox(int pixelWidth, int pixelHeight);

}  // namespace engine
