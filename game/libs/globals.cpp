#include "game/libs/globals.h"

namespace game {

ScreenArea screenArea(double originX, double originY) {
  ScreenArea area;
  area.LEFT = originX;
  area.RIGHT = kContentWidth - originX;
  area.WIDTH = area.RIGHT - area.LEFT;
  area.CENTER_X = area.WIDTH / 2 + area.LEFT;
  area.TOP = originY;
  area.BOTTOM = kContentHeight - originY;
  area.HEIGHT = area.BOTTOM - area.TOP;
  area.CENTER_Y = area.HEIGHT / 2 + area.TOP;
  return area;
}

Platform platformOf(const std::string& platformName) {
  return {platformName == "Android", platformName == "iPhone OS", platformName == "Win",
          platformName == "Mac OS X"};
}

void setTutorialID(int id) {
  NowTutorialID = id;
}

void setTutorialOpen(bool open) {
  isTutorialOpen = open;
}

}  // namespace game
