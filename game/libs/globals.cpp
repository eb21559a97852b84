/*
 * Works out the values that the scenes share. screenArea and platformOf only return their result,
 * which the caller must store, while chooseFonts and the two tutorial setters write the globals
 * themselves.
 */
#include "game/libs/globals.h"

#include "engine/display/font_files.h"
#include "engine/runtime/runtime.h"

namespace game {

// An originY of -140 gives TOP -140, BOTTOM 1420 and HEIGHT 1560, while CENTER_Y stays at 640.
ScreenArea screenArea(float originX, float originY) {
  ScreenArea area;
  area.LEFT = originX;
  area.RIGHT = engine::kContentWidth - originX;
  area.WIDTH = area.RIGHT - area.LEFT;
  area.CENTER_X = area.WIDTH / 2 + area.LEFT;
  area.TOP = originY;
  area.BOTTOM = engine::kContentHeight - originY;
  area.HEIGHT = area.BOTTOM - area.TOP;
  area.CENTER_Y = area.HEIGHT / 2 + area.TOP;
  return area;
}

TimerSlot& TimerSlot::operator=(engine::TimerHandle handle) {
  // Storing the handle already held must not cancel its own timer, and until App is set there is
  // nothing to cancel with.
  if (handle_ && handle_ != handle && App) App->timers().cancel(handle_);
  handle_ = handle;
  return *this;
}

Platform platformOf(const std::string& platformName) {
  return {platformName == "Android", platformName == "iPhone OS", platformName == "Win",
          platformName == "Mac OS X"};
}

void chooseFonts(const Platform& platform) {
  Font = "";
  FontNum = platform.isAndroid ? "ERASDEMI" : "Eras Demi ITC";
  engine::standInFont(FontNum, "Comfortaa");
}

bool inBounds(const engine::TouchEvent& event) {
  if (event.target == nullptr) return false;
  engine::Bounds bounds = event.target->contentBounds();
  return event.x > bounds.xMin && event.x < bounds.xMax && event.y > bounds.yMin && event.y < bounds.yMax;
}

void setTutorialID(int id) {
  NowTutorialID = id;
}

void setTutorialOpen(bool open) {
  isTutorialOpen = open;
}

}  // namespace game
