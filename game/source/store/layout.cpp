/*
 * Places the store's texts from tables and refits them when their words change, starting again
 * from the table's scale so that one long text does not leave the next one narrowed.
 */
#include "game/source/store/layout.h"

#include "game/libs/config.h"

namespace game::source::store {

void placeLabel(engine::Group& group, utils::ShadowLabel& label, const std::string& text,
                const LabelPlace& at, const std::string& font) {
  utils::trimFont(group, label, text, at.x, at.y, font, at.size, at.shadow, at.align);
  // Pinned at the middle of its left edge, so x is where the text begins.
  if (at.align == "left") utils::anchorFont(label, 0, 0.5f);
  utils::scaleFont(label, at.xScale, 1);
}

void relabel(utils::ShadowLabel& label, const std::string& text, const LabelPlace& at, float maximum) {
  utils::changeFont(label, text);
  utils::scaleFont(label, at.xScale, 1);
  utils::fitFont(label, maximum);
}

std::shared_ptr<engine::Text> placeText(const engine::Placement& at, const std::string& text,
                                        const std::string& font, float size, float xScale) {
  auto shown = engine::newText(
      at, {.text = text, .font = config::setting.lang == "jpn" ? font : FontNum, .size = size});
  shown->xScale = xScale;
  return shown;
}

}  // namespace game::source::store
