/*
 * Turns rectangles, circles and lines into triangles and hands them to the canvas in content
 * coordinates. Rect and Circle share drawRoundedBox, which writes an outline in the node's own
 * coordinates and passes it to fillPolygon for the fill and, with a second outline, to fillRing
 * for the stroke; Line builds one quad per segment itself. The meshes go into one set of scratch
 * buffers that the next mesh overwrites, so the canvas has to be done with them when fillTriangles
 * returns. The factories build a shape and then let place position and insert it.
 */
#include "engine/display/shapes.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>

#include "engine/display/canvas.h"

namespace engine {
namespace {

constexpr int kCornerSteps = 12;  // per quarter circle; enough for a 640 px circle to look round
// 12 steps have 13 ends. Both ends are kept because the straight edge runs from one corner's last
// point to the next corner's first.
constexpr int kArcPoints = kCornerSteps + 1;
constexpr float kPi = 3.14159265358979f;

// The unit circle's points at the outline's angles: a quarter per corner,
// clockwise from the top-right corner's start. Worked out once.
const std::array<Point, 4 * kArcPoints>& unitArcs() {
  static const auto arcs = [] {
    std::array<Point, 4 * kArcPoints> points{};
    for (int corner = 0; corner < 4; ++corner) {
      for (int i = 0; i < kArcPoints; ++i) {
        // Corner 0 runs from -90 degrees, the point (0, -1), to 0 degrees, the point (1, 0): from
        // the top to the right, as y grows downwards. Each further corner starts 90 degrees on.
        float angle = (-0.5f + corner * 0.5f + 0.5f * i / kCornerSteps) * kPi;
        points[corner * kArcPoints + i] = {std::cos(angle), std::sin(angle)};
      }
    }
    return points;
  }();
  return arcs;
}

// Buffers reused from one shape to the next (drawing is single-threaded), so
// that a frame of shapes allocates nothing once they have grown.
struct Scratch {
  std::vector<Point> outer, inner, points;
  std::vector<int> indices;
};
Scratch& scratch() {
  static Scratch buffers;
  return buffers;
}

// The outline of a rounded box centred on `c`, clockwise from the top-right
// corner's arc: 4 * (kCornerSteps + 1) points with a radius, the 4 corners
// without, so that an inner and an outer outline of the same kind pair up
// into a ring.
void outline(std::vector<Point>& points, Point c, float halfW, float halfH, float radius, bool rounded) {
  halfW = std::max(halfW, 0.0f);
  halfH = std::max(halfH, 0.0f);
  // A box of 100 x 40 limits a radius of 30 to 20, half its shorter side. An inner radius that
  // drops below 0 becomes 0 but still yields 52 points, so the outlines keep pairing.
  radius = rounded ? std::clamp(radius, 0.0f, std::min(halfW, halfH)) : 0;
  points.clear();
  const Point centres[4] = {{c.x + halfW - radius, c.y - halfH + radius},
                            {c.x + halfW - radius, c.y + halfH - radius},
                            {c.x - halfW + radius, c.y + halfH - radius},
                            {c.x - halfW + radius, c.y - halfH + radius}};
  if (!rounded) {
    points.assign(std::begin(centres), std::end(centres));
    return;
  }
  const auto& arcs = unitArcs();
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i < kArcPoints; ++i) {
      Point u = arcs[corner * kArcPoints + i];
      points.push_back({centres[corner].x + radius * u.x, centres[corner].y + radius * u.y});
    }
  }
}

void fillPolygon(Canvas& canvas, const Affine& world, Point centre, const std::vector<Point>& ring,
                 Color color, BlendMode blend) {
  auto& v = scratch().points;
  auto& idx = scratch().indices;
  v.clear();
  idx.clear();
  v.push_back(world.apply(centre));
  for (Point p : ring) v.push_back(world.apply(p));
  int n = static_cast<int>(ring.size());
  for (int i = 0; i < n; ++i) {
    // A fan around vertex 0, the centre; the ring starts at 1 and the remainder closes it. Four
    // corners give (0, 1, 2), (0, 2, 3), (0, 3, 4) and (0, 4, 1).
    idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
  }
  canvas.fillTriangles(blend, color, v, idx);
}

void fillRing(Canvas& canvas, const Affine& world, const std::vector<Point>& outer,
              const std::vector<Point>& inner, Color color, BlendMode blend) {
  auto& v = scratch().points;
  auto& idx = scratch().indices;
  v.clear();
  idx.clear();
  int n = static_cast<int>(outer.size());
  for (int i = 0; i < n; ++i) {
    v.push_back(world.apply(outer[i]));
    v.push_back(world.apply(inner[i]));
  }
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    // Outer points have even numbers and inner ones odd, so both outlines need the same count. The
    // first quad is (0, 2, 1) and (1, 2, 3); the last one returns to 0 and 1.
    idx.insert(idx.end(), {2 * i, 2 * j, 2 * i + 1, 2 * i + 1, 2 * j, 2 * j + 1});
  }
  canvas.fillTriangles(blend, color, v, idx);
}

// Fill and outline of a rounded box the size of the node.
void drawRoundedBox(const Shape& shape, Bounds box, float radius, Canvas& canvas, const Affine& world,
                    float alpha) {
  Point centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
  float halfW = box.width() / 2, halfH = box.height() / 2;
  // A plain rectangle keeps square corners, inside and out.
  const bool rounded = radius > 0;
  auto& buffers = scratch();
  if (shape.fill.a > 0) {
    outline(buffers.outer, centre, halfW, halfH, radius, rounded);
    fillPolygon(canvas, world, centre, buffers.outer, faded(shape.fill, alpha), shape.blendMode);
  }
  if (shape.strokeWidth > 0 && shape.strokeColor.a > 0) {
    // The stroke straddles the edge: a half width of 50 with a stroke of 4 runs from 48 to 52. The
    // radius shifts by the same half, which keeps both arcs on one centre.
    float half = shape.strokeWidth / 2;
    outline(buffers.outer, centre, halfW + half, halfH + half, radius + half, rounded);
    outline(buffers.inner, centre, halfW - half, halfH - half, radius - half, rounded);
    fillRing(canvas, world, buffers.outer, buffers.inner, faded(shape.strokeColor, alpha), shape.blendMode);
  }
}

}  // namespace

Rect::Rect(float w, float h, float radius) : cornerRadius(radius) {
  width = w;
  height = h;
  fill = {1, 1, 1, 1};
}

void Rect::draw(Canvas& canvas, const Affine& world, float parentAlpha) const {
  drawRoundedBox(*this, anchoredBox(), cornerRadius, canvas, world, alpha * parentAlpha);
}

Circle::Circle(float radius) {
  width = height = 2 * radius;
}

bool Circle::hitsLocal(Point p) const {
  Bounds box = anchoredBox();
  float cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
  float r = width / 2;
  // With a radius of 40, a point 30 right and 30 down gives 1800 against 1600 and misses, though
  // it lies in the box.
  return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= r * r;
}

void Circle::draw(Canvas& canvas, const Affine& world, float parentAlpha) const {
  drawRoundedBox(*this, anchoredBox(), width / 2, canvas, world, alpha * parentAlpha);
}

Line::Line(std::vector<Point> points) : points_(std::move(points)) {
  strokeWidth = 1;
  strokeColor = {1, 1, 1, 1};
}

void Line::append(Point p) {
  points_.push_back(p);
}

void Line::setPoints(std::span<const Point> points) {
  points_.assign(points.begin(), points.end());
}

Bounds Line::localBounds() const {
  Bounds out = Bounds::empty();
  for (Point p : points_) out.include(p);
  if (!out.isEmpty()) {
    float half = strokeWidth / 2;
    out = {out.xMin - half, out.yMin - half, out.xMax + half, out.yMax + half};
  }
  return out;
}

void Line::draw(Canvas& canvas, const Affine& world, float parentAlpha) const {
  if (points_.size() < 2 || strokeWidth <= 0) return;
  Color color = faded(strokeColor, alpha * parentAlpha);
  auto& v = scratch().points;
  auto& idx = scratch().indices;
  v.clear();
  idx.clear();
  float half = strokeWidth / 2;
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    Point a = points_[i], b = points_[i + 1];
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    // A repeated point gives no direction, and dividing by its zero length would spoil the
    // vertices.
    if (length == 0) continue;
    // Each segment runs half a width past its ends so that joints have no gaps.
    float ux = dx / length * half, uy = dy / length * half;
    // The step along the line, turned a quarter. From (0, 0) to (10, 0) at width 2, u is (1, 0)
    // and n is (0, 1): the quad spans x -1 to 11 and y -1 to 1.
    float nx = -uy, ny = ux;
    int base = static_cast<int>(v.size());
    for (Point p : {Point{a.x - ux + nx, a.y - uy + ny}, Point{b.x + ux + nx, b.y + uy + ny},
                    Point{b.x + ux - nx, b.y + uy - ny}, Point{a.x - ux - nx, a.y - uy - ny}}) {
      v.push_back(world.apply(p));
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  canvas.fillTriangles(blendMode, color, v, idx);
}

std::shared_ptr<Rect> newRoundedRect(const Placement& at, float cornerRadius) {
  auto rect = std::make_shared<Rect>(at.width, at.height, cornerRadius);
  place(rect, at);
  return rect;
}

std::shared_ptr<Rect> newRect(const Placement& at) {
  return newRoundedRect(at, 0);
}

std::shared_ptr<Circle> newCircle(const Placement& at, float radius) {
  auto circle = std::make_shared<Circle>(radius);
  Placement sized = at;
  // place would overwrite 2 * radius with a size above 0, so the placement's own is cleared in a
  // copy.
  sized.width = sized.height = 0;
  place(circle, sized);
  return circle;
}

std::shared_ptr<Line> newLine(const Placement& at, std::vector<Point> points) {
  auto line = std::make_shared<Line>(std::move(points));
  Placement sized = at;
  sized.width = sized.height = 0;
  place(line, sized);
  return line;
}

}  // namespace engine
