#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/display/node.h"
#include "engine/display/text.h"
#include "game/libs/globals.h"
#include "game/libs/utils.h"

// The store's texts, placed from tables as the pictures are.
namespace game::source::store {

// A shadowed text: where its main text stands, its size and narrowing, and
// how it lines up there.
struct LabelPlace {
  float x = 0, y = 0;
  float size = 35;
  float xScale = 1;
  std::string_view align = "left";
  float shadow = 2;
};

void placeLabel(engine::Group& group, utils::ShadowLabel& label, const std::string& text,
                const LabelPlace& at, const std::string& font = Font);

// Sets a label's text again, back at its own scale before narrowing it to `maximum`.
void relabel(utils::ShadowLabel& label, const std::string& text, const LabelPlace& at, float maximum);

// A text without shadow. In English the number font stands in for `font`,
// as it does for the shadowed texts.
std::shared_ptr<engine::Text> placeText(const engine::Placement& at, const std::string& text,
                                        const std::string& font, float size, float xScale = 1);

}  // namespace game::source::store
