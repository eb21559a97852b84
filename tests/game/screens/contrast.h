#pragma once

// How well a text stands out from what lies behind it: the contrast ratio of
// its fill against the mean colour of the pixels behind its glyphs' box,
// drawn with the text itself hidden (its shadow copies, its outline, stay).
// 4.5 : 1 is the least for text to read easily.
//
//   for (const auto& [text, ratio] : kelpra_test::contrasts(*renderer, runtime->stage(), texts))
//     EXPECT_GE(ratio, 4.5) << text;

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/text.h"
#include "engine/render/renderer.h"
#include "tests/game/screens/text_layout.h"

namespace kelpra_test {

inline constexpr double kReadableContrast = 4.5;

// Of a colour with components from 0 to 1, as sRGB weighs them.
inline double relativeLuminance(double r, double g, double b) {
  auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

inline double contrastRatio(double luminanceA, double luminanceB) {
  const double lighter = std::max(luminanceA, luminanceB), darker = std::min(luminanceA, luminanceB);
  return (lighter + 0.05) / (darker + 0.05);
}

// Each text with its ratio, in the order given.
inline std::vector<std::pair<std::string, double>> contrasts(engine::Renderer& renderer, const engine::Node& root,
                                                             const std::vector<DrawnText>& texts) {
  std::vector<std::pair<std::string, double>> out;
  for (const DrawnText& shown : texts) {
    auto& text = const_cast<engine::Text&>(*shown.node);
    text.isVisible = false;
    renderer.drawFrame(root, engine::Color{1, 1, 1, 1});
    text.isVisible = true;
    double r = 0, g = 0, b = 0;
    int pixels = 0;
    for (int y = static_cast<int>(shown.ink.yMin); y < static_cast<int>(std::ceil(shown.ink.yMax)); ++y)
      for (int x = static_cast<int>(shown.ink.xMin); x < static_cast<int>(std::ceil(shown.ink.xMax)); ++x) {
        const SDL_Color behind = renderer.pixel(x, y);
        r += behind.r;
        g += behind.g;
        b += behind.b;
        ++pixels;
      }
    if (pixels == 0) continue;
    const double back = relativeLuminance(r / pixels / 255, g / pixels / 255, b / pixels / 255);
    const double front = relativeLuminance(text.fill.r, text.fill.g, text.fill.b);
    out.emplace_back(text.text(), contrastRatio(front, back));
  }
  return out;
}

}  // namespace kelpra_test
