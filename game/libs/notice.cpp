/*
 * Keeps one three-line window per header build and fills it when something has to be told. A
 * request passes through present, which shows it at once while the latest window lives and
 * otherwise stores the function that makes its lines, for the next build to run. The window is
 * held weakly here, so it ends with its parent, and later requests wait again.
 */
#include "game/libs/notice.h"

#include <memory>
#include <optional>
#include <utility>

#include "engine/display/image.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/utils.h"

namespace game::notice {

namespace {

constexpr float kWidth = 700, kHeight = 300;

// The latest build; each header replaces it.
struct Window {
  std::weak_ptr<engine::Group> group;
  utils::ShadowLabel title, line1, line2;
  bool refusalTold = false;
};
Window latest;
// A notice asked for before any header stood; its texts are looked up when it
// shows, in the language loaded by then.
std::function<Lines()> waiting;
bool waitingIsRefusal = false;

// Places an empty label; show writes the text later and then fits it.
void line(engine::Group& group, utils::ShadowLabel& label, float y, float size) {
  utils::trimFont(group, label, "", Screen.CENTER_X, y, Font, size, 2, "center");
  utils::scaleFont(label, 0.8f, 1);
}

void present(std::function<Lines()> lines, bool refusal = false) {
  // Only one request can wait: a second one made before the next build replaces the first.
  if (latest.group.expired()) {
    waiting = std::move(lines);
    waitingIsRefusal = refusal;
  } else {
    // Once set, the flag stays set, so a notice of another kind in between does not let a refusal
    // be told again.
    latest.refusalTold = latest.refusalTold || refusal;
    show(lines());
  }
}

Lines refusalLines(db::Refusal cause) {
  int reason = 100;
  switch (cause) {
    case db::Refusal::ReadOnly:
      reason = 110;
      break;
    case db::Refusal::NoSpace:
      reason = 120;
      break;
    case db::Refusal::Locked:
      reason = 130;
      break;
    // Keeps the general reason, 100, set above.
    case db::Refusal::Other:
      break;
  }
  return {utils::getLang("share", 90), utils::getLang("share", reason), utils::getLang("share", 140)};
}

}  // namespace

void build(engine::Group& parent, std::function<void()> closed) {
  auto window = engine::newGroup(&parent);
  window->isVisible = false;
  // Clears refusalTold together with the old labels, so the new header may tell a refusal once
  // more.
  latest = {};
  latest.group = window;

  share::newDim(*window, 0.7f)->isVisible = true;
  window->insert(utils::createWindow(kWidth, kHeight, Screen.CENTER_X, Screen.CENTER_Y));
  const float frameTop = Screen.CENTER_Y - kHeight / 2;
  const float frameBottom = Screen.CENTER_Y + kHeight / 2;
  line(*window, latest.title, frameTop + 45, 50);
  if (auto main = latest.title.main.lock()) main->fill = share::kTitleGold;
  line(*window, latest.line1, frameTop + 115, 35);
  line(*window, latest.line2, frameTop + 160, 35);

  // The window owns the buttons and they own this listener, so a strong pointer here would keep
  // all of them alive for good.
  std::weak_ptr<engine::Group> closing = window;
  auto close = share::buttonListener([closing, closed](engine::Node&) {
    if (auto shown = closing.lock()) shown->isVisible = false;
    if (closed) closed();
  });
  auto yes = engine::newImage(
      {.x = Screen.CENTER_X, .y = frameBottom - 50, .width = 270, .height = 89, .parent = window.get()},
      "images/btn/btn_yes.png");
  yes->id = "btn_notice_yes";
  yes->onTouch = close;
  auto cross = engine::newImage(
      {.x = Screen.CENTER_X + 320, .y = frameTop + 30, .width = 80, .height = 80, .parent = window.get()},
      "images/btn/btn_close_small.png");
  cross->id = "btn_notice_close";
  cross->onTouch = close;

  // Has to come last: the group and labels are in place by now, so present finds a live window and
  // shows the notice instead of storing it again.
  if (waiting) present(std::exchange(waiting, nullptr), waitingIsRefusal);
}

void show(const Lines& lines) {
  auto window = latest.group.lock();
  if (!window) {
    // The lines are copied into the function, since the caller's object may be gone when the next
    // header is built.
    present([lines] { return lines; });
    return;
  }
  utils::changeFont(latest.title, lines.title);
  utils::changeFont(latest.line1, lines.line1);
  utils::changeFont(latest.line2, lines.line2);
  // Fitted after the texts are set, to 640 of the window's 700, which leaves 30 free on each side.
  for (utils::ShadowLabel* label : {&latest.title, &latest.line1, &latest.line2}) utils::fitFont(*label, kWidth - 60);
  window->isVisible = true;
}

bool showing() {
  auto window = latest.group.lock();
  return window && window->isVisible;
}

void tellRefusal(db::Refusal cause) {
  if (latest.refusalTold) return;
  present([cause] { return refusalLines(cause); }, true);
}

void tellShort(wallet::Currency currency) {
  present([currency] {
    return Lines{utils::getLang("home", currency == wallet::Currency::Gold ? 40 : 60),
                 utils::getLang("share", 150), utils::getLang("share", 160)};
  });
}

void tellInMemory() {
  present([] {
    return Lines{utils::getLang("share", 170), utils::getLang("share", 180), utils::getLang("share", 190)};
  });
}

}  // namespace game::notice
