/*
 * Scales the content by the tighter axis and centres it, splitting the spare units evenly.
 */
#include "engine/render/content_area.h"

#include <algorithm>

namespace engine {

ContentArea letterbox(int pixelWidth, int pixelHeight) {
  ContentArea area;
  // A zero size would make the scale 0 and the divisions below invalid.
  area.pixelWidth = std::max(pixelWidth, 1);
  area.pixelHeight = std::max(pixelHeight, 1);
  area.scale = std::min(area.pixelWidth / kContentWidth, area.pixelHeight / kContentHeight);
  area.originX = -(area.pixelWidth / area.scale - kContentWidth) / 2;
  area.originY = -(area.pixelHeight / area.scale - kContentHeight) / 2;
  return area;
}

}  // namespace engine
