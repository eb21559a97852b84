#pragma once

// What a node draws on. The renderer implements it; the nodes know nothing of
// the renderer or of SDL. Coordinates are content units; colours carry the
// node's alpha already multiplied in.

#include <memory>
#include <span>

#include "engine/display/geometry.h"
#include "engine/display/node.h"

namespace engine {

struct Picture;
struct TextRaster;

class Canvas {
 public:
  // Triangles of one flat colour; `indices` name three points each.
  virtual void fillTriangles(BlendMode blend, Color color, std::span<const Point> points,
                             std::span<const int> indices) = 0;
  // A picture stretched over a quad, corners clockwise from the top-left;
  // nothing when the file cannot be read.
  virtual void drawPicture(const std::shared_ptr<const Picture>& picture, BlendMode blend,
                           const Point (&corners)[4], Color tint) = 0;
  virtual void drawText(const std::shared_ptr<TextRaster>& raster, BlendMode blend, const Point (&corners)[4],
                        Color tint) = 0;
  // What is drawn between push and pop is cut to the box.
  virtual void pushClip(const Bounds& box) = 0;
  virtual void popClip() = 0;

 protected:
  ~Canvas() = default;
};

// The colour with its alpha multiplied by `alpha`.
inline Color faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

}  // namespace engine
