#pragma once

// What a player sees of the texts on screen: every text drawn, with the box
// of its glyphs in content coordinates, and the faults of their layout.
//
//   std::vector<DrawnText> texts = kelpra_test::drawnTexts(runtime->stage());
//   EXPECT_EQ(kelpra_test::layoutFaults(texts), std::vector<std::string>{});
//
// A window is what lies over a dim layer: each visible "dummy" layer, and each
// picture or rectangle over the whole content area, begins a new one, so a
// window's texts are compared with each other and not with the screen it
// covers. A shadowed label is measured by its main text: its shadow copies
// (the same text, a few units away) are its outline.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/geometry.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/text.h"

namespace kelpra_test {

struct DrawnText {
  std::shared_ptr<const engine::Text> node;
  engine::Bounds ink;  // in content coordinates, cut to any clipping view
  int window = 0;
  bool cutWithItsCard = false;  // on a panning surface, beside pictures the screen's edge cuts too
};

inline const engine::Bounds kContentArea{0, 0, 720, 1280};

namespace detail {

inline engine::Bounds intersection(const engine::Bounds& a, const engine::Bounds& b) {
  return {std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
          std::min(a.yMax, b.yMax)};
}

inline engine::Bounds toContent(const engine::Node& node, const engine::Bounds& local) {
  const engine::Affine world = node.worldTransform();
  engine::Bounds out = engine::Bounds::empty();
  for (engine::Point corner : {engine::Point{local.xMin, local.yMin}, engine::Point{local.xMax, local.yMin},
                               engine::Point{local.xMax, local.yMax}, engine::Point{local.xMin, local.yMax}})
    out.include(world.apply(corner));
  return out;
}

// Drawn at all: a faint text or cover does not count.
constexpr float kShownAlpha = 0.05f;

inline bool coversTheScreen(const engine::Node& node) {
  const engine::Bounds box = node.contentBounds();
  return box.xMin <= kContentArea.xMin && box.yMin <= kContentArea.yMin && box.xMax >= kContentArea.xMax &&
         box.yMax >= kContentArea.yMax;
}

inline bool inside(const engine::Bounds& box, const engine::Bounds& area) {
  return box.xMin >= area.xMin && box.yMin >= area.yMin && box.xMax <= area.xMax && box.yMax <= area.yMax;
}

// The pictures that stand beside a text in its group (a card's base and photo).
inline engine::Bounds picturesBeside(const engine::Text& text) {
  engine::Bounds pictures = engine::Bounds::empty();
  if (const engine::Group* group = text.parent())
    for (const auto& sibling : group->children())
      if (sibling->isVisible && dynamic_cast<const engine::Image*>(sibling.get()))
        pictures.include(sibling->contentBounds());
  return pictures;
}

struct Walk {
  const std::vector<const engine::Node*>& panning;
  int window = 0;
  std::vector<DrawnText> out{};
};

inline void collect(const engine::Node& node, float alpha, const engine::Bounds& clip, bool panned, Walk& walk) {
  if (!node.isVisible) return;
  alpha *= node.alpha;
  if (alpha < kShownAlpha) return;
  if (node.isGroup()) {
    const auto& group = static_cast<const engine::Group&>(node);
    const engine::Bounds inner = node.clipsChildren() ? intersection(clip, node.contentBounds()) : clip;
    if (inner.isEmpty()) return;
    panned = panned || std::find(walk.panning.begin(), walk.panning.end(), &node) != walk.panning.end();
    for (const auto& child : group.children()) collect(*child, alpha, inner, panned, walk);
    return;
  }
  if (auto text = std::dynamic_pointer_cast<const engine::Text>(node.shared_from_this())) {
    if (text->fill.a * alpha < kShownAlpha) return;
    const engine::Bounds ink = intersection(toContent(*text, text->inkBounds()), clip);
    const engine::Bounds pictures = picturesBeside(*text);
    const bool cutWithItsCard = panned && !pictures.isEmpty() && !inside(pictures, kContentArea);
    if (!ink.isEmpty()) walk.out.push_back({text, ink, walk.window, cutWithItsCard});
    return;
  }
  if (node.id == "dummy" || (alpha * node.fill.a >= 0.3f && coversTheScreen(node))) ++walk.window;
}

// One of a label's shadow copies, or another of its outlines: the same text
// in the same group, a few units away (2d = 4 at the usual offset, more on a
// card that is scaled up).
inline bool sameLabel(const DrawnText& a, const DrawnText& b) {
  constexpr float kShadowReach = 12;
  return a.node->parent() == b.node->parent() && a.node->text() == b.node->text() &&
         a.node->size() == b.node->size() && std::abs(a.ink.xMin - b.ink.xMin) <= kShadowReach &&
         std::abs(a.ink.yMin - b.ink.yMin) <= kShadowReach;
}

inline std::string describe(const DrawnText& t) {
  char box[96];
  std::snprintf(box, sizeof box, " (%.0f, %.0f to %.0f, %.0f)", t.ink.xMin, t.ink.yMin, t.ink.xMax, t.ink.yMax);
  return "\"" + t.node->text() + "\"" + box;
}

}  // namespace detail

// A label as its main text, drawn last over its shadow copies: the shadows
// are its outline, not a text of their own.
inline std::vector<DrawnText> labelsOf(const std::vector<DrawnText>& texts) {
  std::vector<DrawnText> out;
  for (const DrawnText& t : texts) {
    auto same = std::find_if(out.begin(), out.end(), [&](const DrawnText& l) { return detail::sameLabel(l, t); });
    if (same == out.end()) {
      out.push_back(t);
    } else {
      *same = t;
    }
  }
  return out;
}

// The texts drawn below `root`, in drawing order. Below a `panning` group
// (the world map) the screen's edge cuts a card with its texts: such a text
// is marked, not a fault.
inline std::vector<DrawnText> drawnTexts(const engine::Node& root,
                                         const std::vector<const engine::Node*>& panning = {}) {
  detail::Walk walk{panning};
  detail::collect(root, 1, {-1e9f, -1e9f, 1e9f, 1e9f}, false, walk);
  return walk.out;
}

// A text cut by the edge of the content area, and two texts of one window
// whose glyphs overlap on screen; one line each. A text wholly outside the
// area is not seen at all (the world map's far cards) and not a fault.
inline std::vector<std::string> layoutFaults(const std::vector<DrawnText>& texts) {
  std::vector<DrawnText> shown;
  std::vector<std::string> faults;
  for (DrawnText& t : labelsOf(texts)) {
    const engine::Bounds inside = detail::intersection(t.ink, kContentArea);
    if (inside.isEmpty()) continue;
    if (!t.cutWithItsCard && !detail::inside(t.ink, kContentArea))
      faults.push_back(detail::describe(t) + " leaves the screen");
    t.ink = inside;
    shown.push_back(t);
  }
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      if (shown[i].window != shown[j].window) continue;
      const engine::Bounds both = detail::intersection(shown[i].ink, shown[j].ink);
      if (both.xMax - both.xMin < 0.5f || both.yMax - both.yMin < 0.5f) continue;
      faults.push_back(detail::describe(shown[i]) + " overlaps " + detail::describe(shown[j]));
    }
  return faults;
}

}  // namespace kelpra_test
