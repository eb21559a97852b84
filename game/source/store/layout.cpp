#include "game/source/store/layout.h"

#include "game/libs/config.h"
#include "game/libs/globals.h"

namespace game::source::store {

std::shared_ptr<engine::Image> placeImage(engine::Group& group, const std::string& file, float width,
                                          float height, float x, float y) {
  auto image = engine::newImage(&group, file, width, height);
  image->x = x;
  image->y = y;
  return image;
}

std::shared_ptr<engine::Text> placeText(engine::Group& group, const std::string& text,
                                        const std::string& font, float size, float x, float y, float xScale) {
  auto shown = engine::newText(
      &group,
      {.text = text, .font = config::setting.lang == "jpn" ? font : FontNum, .size = size, .x = x, .y = y});
  shown->xScale = xScale;
  return shown;
}

void placeLabel(engine::Group& group, utils::ShadowLabel& label, const std::string& text, float x, float y,
                const std::string& font, float size, float xScale, std::string_view align, float d) {
  utils::trimFont(group, label, text, x, y, font, size, d, align);
  if (align == "left") utils::anchorFont(label, 0, 0.5f);
  if (align == "right") utils::anchorFont(label, 1, 0.5f);
  utils::scaleFont(label, xScale, 1);
}

void relabel(utils::ShadowLabel& label, const std::string& text, float xScale, float maximum) {
  utils::changeFont(label, text);
  utils::scaleFont(label, xScale, 1);
  utils::fitFont(label, maximum);
}

}  // namespace game::source::store
