#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/text.h"
#include "game/libs/utils.h"

// Placing the store's pictures and texts by their centre (or, left-aligned,
// by their left edge) in a group's coordinates.
namespace game::source::store {

std::shared_ptr<engine::Image> placeImage(engine::Group& group, const std::string& file, float width,
                                          float height, float x, float y);

// A text without shadow. In English the number font stands in for `font`,
// as it does for the shadowed texts.
std::shared_ptr<engine::Text> placeText(engine::Group& group, const std::string& text,
                                        const std::string& font, float size, float x, float y,
                                        float xScale = 1);

// A shadowed text (shadow offset 2 unless given), narrowed to `xScale`.
void placeLabel(engine::Group& group, utils::ShadowLabel& label, const std::string& text, float x, float y,
                const std::string& font, float size, float xScale, std::string_view align, float d = 2);

// Sets a label's text again, back at its scale before narrowing it to `maximum`.
void relabel(utils::ShadowLabel& label, const std::string& text, float xScale, float maximum);

}  // namespace game::source::store
