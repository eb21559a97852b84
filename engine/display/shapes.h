#pragma once

// Vector shapes: rectangles, rounded rectangles, circles and rings, lines.
//
//   auto dim = engine::newRect({.x = Screen.CENTER_X, .y = Screen.CENTER_Y, .width = Screen.WIDTH,
//                               .height = Screen.HEIGHT, .parent = group});
//   dim->fill = {0, 0, 0, 0.5f};
//   auto frame = engine::newRoundedRect({.x = 360, .y = 640, .width = 600, .height = 400}, 24);
//   frame->strokeColor = engine::Color::rgb(255, 192, 0);
//   frame->strokeWidth = 4;
//   auto ring = engine::newCircle({.x = 100, .y = 100, .parent = group}, 40);
//   ring->fill.a = 0; ring->strokeWidth = 3;             // a ring
//   auto line = engine::newLine({.parent = group}, {{0, 0}, {100, 50}});
//   line->append({200, 0});                              // a polyline
//   line->setPoints(redrawn);                            // a new shape, the same line
//   line->strokeColor = {1, 1, 1, 0.8f}; line->strokeWidth = 2;
//
// A shape's width and height may be tweened; a circle keeps width = height = 2 r.

#include <memory>
#include <span>
#include <vector>

#include "engine/display/node.h"

namespace engine {

class Shape : public Node {
 public:
  Color strokeColor{0, 0, 0, 1};
  float strokeWidth = 0;  // content units; 0 = no outline
};

class Rect : public Shape {
 public:
  Rect(float width, float height, float cornerRadius = 0);
  float cornerRadius;
  void draw(Canvas& canvas, const Affine& world, float parentAlpha) const override;
};

// A rounded rectangle is a Rect with a corner radius.
using RoundedRect = Rect;

class Circle : public Shape {
 public:
  explicit Circle(float radius);
  float radius() const { return width / 2; }
  bool hitsLocal(Point p) const override;
  void draw(Canvas& canvas, const Affine& world, float parentAlpha) const override;
};

// Points are in the line's own coordinates; the line's x, y place them.
// Its anchors are not used: the points are where they are drawn.
class Line : public Shape {
 public:
  explicit Line(std::vector<Point> points);
  void append(Point p);
  // Replaces every point, keeping the node (and its place among its siblings).
  void setPoints(std::span<const Point> points);
  const std::vector<Point>& points() const { return points_; }
  Bounds localBounds() const override;
  void draw(Canvas& canvas, const Affine& world, float parentAlpha) const override;

 private:
  std::vector<Point> points_;
};

std::shared_ptr<Rect> newRect(const Placement& at);
std::shared_ptr<Rect> newRoundedRect(const Placement& at, float cornerRadius);
// The radius gives the circle its size; the placement's size is not used.
std::shared_ptr<Circle> newCircle(const Placement& at, float radius);
// The placement's x and y move the points; its size and anchors are not used.
std::shared_ptr<Line> newLine(const Placement& at, std::vector<Point> points);

}  // namespace engine
