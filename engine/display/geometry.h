#pragma once

// Plain 2D value types shared by the display, input and render code.
//
//   Affine world = parent.then(child);      // child first, then parent
//   Point p = world.apply({10, 0});
//   Bounds b = Bounds::empty(); b.include(p);

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Point {
  float x = 0;
  float y = 0;
};

// An axis-aligned box: what a node covers in its own coordinates
// (localBounds) or in content coordinates (contentBounds).
struct Bounds {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

  static Bounds empty() {
    const float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, -inf, -inf};
  }
  bool isEmpty() const { return xMin > xMax || yMin > yMax; }
  float width() const { return isEmpty() ? 0 : xMax - xMin; }
  float height() const { return isEmpty() ? 0 : yMax - yMin; }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  void include(Point p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void include(const Bounds& other) {
    if (other.isEmpty()) return;
    include(Point{other.xMin, other.yMin});
    include(Point{other.xMax, other.yMax});
  }
  Bounds intersect(const Bounds& o) const {
    return {std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax), std::min(yMax, o.yMax)};
  }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // The transform that applies `inner` first and then this one.
  Affine then(const Affine& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }

  float determinant() const { return a * d - b * c; }

  Affine inverse() const {
    float det = determinant();
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  // translate(x, y) * rotate(degrees) * scale(sx, sy)
  static Affine place(float x, float y, float degrees, float sx, float sy) {
    if (degrees == 0) return {sx, 0, 0, sy, x, y};  // most nodes: no sine and cosine each frame
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
};

}  // namespace engine
