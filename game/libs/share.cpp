/*
 * Builds what the scenes have in common: the header with its hidden notices, the calendar plate
 * with its counters, dim layers, window tweens and the touch listener for buttons. Building a
 * header or a calendar stores its labels in shared variables, and the setters and no-network calls
 * then act on that latest build. Groups and the floating change text are held weakly, so calls
 * after their end leave them alone. Tweens are stored in TranArr by key, which lets a later call
 * or a scene cancel them. A button's listener takes the touch focus and reports each turn of the
 * press to a look function.
 */
#include "game/libs/share.h"

#include <set>
#include <utility>

#include "engine/display/image.h"
#include "engine/runtime/runtime.h"
#include "game/libs/data.h"
#include "game/libs/globals.h"
#include "game/libs/notice.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"

namespace game::share {

namespace {

constexpr engine::Color kGain = engine::Color::rgb(0, 216, 0);
constexpr engine::Color kLoss = engine::Color::rgb(216, 0, 0);

// The counters' centres, measured from the screen's right edge and top.
constexpr float kGoldFromRight = 200;
constexpr float kDiamondFromRight = 80;
constexpr float kCounterBelowTop = 140;
// How far the change text floats up from its counter while it fades.
constexpr float kChangeRise = 60;

// "Tokyo Bay - Japan": always the English names.
std::string placeLine() {
  // An unknown area leaves both names empty, so only the dash is shown; an unknown country leaves
  // just the second name empty.
  std::string area_name, country_name;
  if (const data::Row* area = data::getArea(user::profile.area_id)) {
    area_name = area->text("name_en");
    if (const data::Row* country = data::getCountry(area->text("country_id")))
      country_name = country->text("name_en");
  }
  return area_name + " - " + country_name;
}

void shadowLine(engine::Group& group, utils::ShadowLabel& label, const std::string& text, float y,
                const std::string& font, float size) {
  utils::trimFont(group, label, text, Screen.CENTER_X, y, font, size, 2, "center");
  utils::scaleFont(label, 0.8f, 1);
}

// Hidden until showNoNetwork or showServerUnreachable is called. Only the middle line differs
// between those two causes, so it alone is kept in a shared variable, while the title and last
// line are written once.
void buildNoNetwork(engine::Group& parent) {
  auto notice = engine::newGroup(&parent);
  notice->isVisible = false;
  noNetworkGroup = notice;

  auto dim = newDim(*notice, 0.7f);
  dim->isVisible = true;
  const float width = 700, height = 300;
  notice->insert(utils::createWindow(width, height, Screen.CENTER_X, Screen.CENTER_Y));
  // With the centre at 640, the frame runs from 490 to 790 and the yes button sits at 740.
  const float frameTop = Screen.CENTER_Y - height / 2;
  const float frameBottom = Screen.CENTER_Y + height / 2;

  utils::ShadowLabel title, line2;
  shadowLine(*notice, title, utils::getLang("share", 50), frameTop + 45, Font, 50);
  if (auto main = title.main.lock()) main->fill = kTitleGold;
  // Lets go of the labels of an earlier header before the new ones are made.
  noNetworkLine = {};
  shadowLine(*notice, noNetworkLine, utils::getLang("share", 60), frameTop + 115, FontNum, 35);
  shadowLine(*notice, line2, utils::getLang("share", 70), frameTop + 160, FontNum, 35);

  auto close = [](engine::Node&) { closeNoNetwork(); };
  auto yes = engine::newImage(
      {.x = Screen.CENTER_X, .y = frameBottom - 50, .width = 270, .height = 89, .parent = notice.get()},
      "images/btn/btn_yes.png");
  yes->id = "btn_nonetwork_yes";
  yes->onTouch = buttonListener(close);
  auto cross = engine::newImage(
      {.x = Screen.CENTER_X + 320, .y = frameTop + 30, .width = 80, .height = 80, .parent = notice.get()},
      "images/btn/btn_close_small.png");
  cross->id = "btn_nonetwork_close";
  cross->onTouch = buttonListener(close);
}

// Floats the change up from the counter that lies fromRight from the screen's right edge. Does
// nothing when no calendar header stands.
void showChange(std::int64_t change, float fromRight) {
  auto text = change_num.lock();
  if (!text) return;
  const float x = Screen.RIGHT - fromRight, y = Screen.TOP + kCounterBelowTop;
  text->setText(std::to_string(change));
  // An earlier float may have been stopped half-way, small and faint, so its scale, opacity and
  // place are all set anew.
  text->xScale = text->yScale = 1;
  text->alpha = 1;
  text->x = x;
  text->y = y;
  text->isVisible = true;
  // 500 shows in green and -500 in red; 0 takes red too.
  text->fill = change > 0 ? kGain : kLoss;
  // The newest change takes the one text over from its own counter.
  utils::transitionCancel(TranArr["change_num"]);
  // Held weakly, so the running tween's callback does not keep the text alive after its header has
  // gone.
  std::weak_ptr<engine::Text> floating = text;
  // With Screen.TOP at 0, the text moves from y 140 to 80 within three seconds while it shrinks to
  // half size.
  TranArr["change_num"] = App->tweens().to(text, {.time = 3000,
                                                  .easing = engine::Easing::OutQuad,
                                                  .y = y - kChangeRise,
                                                  .xScale = 0.5f,
                                                  .yScale = 0.5f,
                                                  .alpha = 0.0f,
                                                  .onComplete = [floating, x, y] {
                                                    if (auto done = floating.lock()) {
                                                      done->isVisible = false;
                                                      done->x = x;
                                                      done->y = y;
                                                      done->alpha = 0;
                                                    }
                                                  }});
}

// The total and the change are shown independently: nothing here checks that one follows from the
// other, so the caller must pass a matching pair.
void setCounter(utils::ShadowLabel& counter, float fromRight, std::int64_t total,
                std::optional<std::int64_t> change) {
  utils::changeFont(counter, utils::number_format(static_cast<double>(total)));
  if (change) showChange(*change, fromRight);
}

}  // namespace

std::shared_ptr<engine::Group> header(std::optional<std::string> title, bool hidden) {
  auto group = engine::newGroup(nullptr);
  auto bar = engine::newGroup(group.get());
  // Hides the bar alone. The notices are its siblings in the group, so a scene without a visible
  // bar can still show them.
  bar->isVisible = !hidden;

  auto strip = engine::newImage(
      {.x = Screen.CENTER_X, .y = Screen.TOP, .width = 1080, .height = 67, .parent = bar.get()},
      "images/header/hd_bg.png");
  strip->anchorY = 0;
  auto logo = engine::newImage(
      {.x = Screen.RIGHT, .y = Screen.TOP + 2, .width = 129, .height = 47, .parent = bar.get()},
      "images/header/hd_logo.png");
  logo->anchorX = 1;
  logo->anchorY = 0;
  auto mark = engine::newImage(
      {.x = Screen.LEFT, .y = Screen.TOP + 23, .width = 34, .height = 26, .parent = bar.get()},
      "images/header/hd_mark.png");
  mark->anchorX = 0;
  // Without a title the strip names the player's place. An empty title still counts as one and
  // leaves the strip blank.
  auto text = engine::newText({.x = Screen.LEFT + 38, .y = Screen.TOP + 26, .parent = bar.get()},
                              {.text = title ? *title : placeLine(), .font = FontNum, .size = 25});
  text->anchorX = 0;
  text->xScale = 0.9f;
  text->setFillColor(0, 0, 0);

  buildNoNetwork(*group);
  // Replaces the window that notices go to; one that was waiting for a header becomes visible
  // during this call.
  notice::build(*group);
  return group;
}

// The month and week texts are not kept, so a new date needs a new calendar header. The gold and
// diamond labels are kept for setGold and setDiamond.
std::shared_ptr<engine::Group> calendarHeader() {
  auto group = engine::newGroup(nullptr);
  auto plate = engine::newImage(
      {.x = Screen.CENTER_X, .y = Screen.TOP, .width = 1080, .height = 191, .parent = group.get()},
      "images/header/dt_bg.png");
  plate->anchorY = 0;

  const float monthX = Screen.LEFT + 65, weekX = Screen.LEFT + 165;
  engine::newImage({.x = monthX, .y = Screen.TOP + 112, .width = 92, .height = 96, .parent = group.get()},
                   "images/header/dt_square.png");
  engine::newImage({.x = weekX, .y = Screen.TOP + 112, .width = 92, .height = 96, .parent = group.get()},
                   "images/header/dt_square.png");
  engine::newText({.x = monthX, .y = Screen.TOP + 80, .parent = group.get()},
                  {.text = "Month", .font = FontNum, .size = 20});
  engine::newText({.x = monthX, .y = Screen.TOP + 125, .parent = group.get()},
                  {.text = std::to_string(user::profile.month), .font = FontNum, .size = 60});
  engine::newText({.x = weekX, .y = Screen.TOP + 80, .parent = group.get()},
                  {.text = "Week", .font = FontNum, .size = 20});
  engine::newText({.x = weekX, .y = Screen.TOP + 125, .parent = group.get()},
                  {.text = std::to_string(user::profile.week), .font = FontNum, .size = 60});

  // With Screen.RIGHT at 720, gold is centred at 520 and diamonds at 640.
  const float goldX = Screen.RIGHT - kGoldFromRight, diamondX = Screen.RIGHT - kDiamondFromRight;
  engine::newImage({.x = goldX, .y = Screen.TOP + 95, .width = 70, .height = 70, .parent = group.get()},
                   "images/global/ic_gold.png");
  gold_num = {};
  utils::trimFont(*group, gold_num, utils::number_format(static_cast<double>(user::profile.gold)), goldX,
                  Screen.TOP + kCounterBelowTop, FontNum, 30, 2, "center");
  engine::newImage({.x = diamondX, .y = Screen.TOP + 95, .width = 70, .height = 70, .parent = group.get()},
                   "images/global/ic_dia.png");
  diamond_num = {};
  utils::trimFont(*group, diamond_num, utils::number_format(static_cast<double>(user::profile.diamond)),
                  diamondX, Screen.TOP + kCounterBelowTop, FontNum, 30, 2, "center");

  // One text serves both counters. It is placed at the gold counter here, but showChange moves it
  // to the right one before it is seen.
  auto change = engine::newText({.x = goldX, .y = Screen.TOP + kCounterBelowTop, .parent = group.get()},
                                {.text = "", .font = FontNum, .size = 40});
  change->isVisible = false;
  change_num = change;
  return group;
}

// Changes the display only: user::profile.gold is neither read nor written, so the stored amount
// is the caller's concern. Without a change the number is replaced and nothing floats up.
void setGold(std::int64_t total, std::optional<std::int64_t> change) {
  setCounter(gold_num, kGoldFromRight, total, change);
}

void setDiamond(std::int64_t total, std::optional<std::int64_t> change) {
  setCounter(diamond_num, kDiamondFromRight, total, change);
}

void showNoNetwork() {
  // Written at each call, since showServerUnreachable puts its own text in the same label.
  utils::changeFont(noNetworkLine, utils::getLang("share", 60));
  if (auto notice = noNetworkGroup.lock()) notice->isVisible = true;
}

void showServerUnreachable() {
  utils::changeFont(noNetworkLine, utils::getLang("share", 80));
  if (auto notice = noNetworkGroup.lock()) notice->isVisible = true;
}

void closeNoNetwork() {
  if (auto notice = noNetworkGroup.lock()) notice->isVisible = false;
}

// Starts invisible, so the caller must show it, either directly or through showDim. The opacity
// sits in the fill, apart from the node's alpha, which showDim and hideDim animate.
std::shared_ptr<engine::Rect> newDim(engine::Group& parent, float opacity) {
  auto dim = engine::newRect({.x = Screen.CENTER_X,
                              .y = Screen.CENTER_Y,
                              .width = Screen.WIDTH,
                              .height = Screen.HEIGHT,
                              .parent = &parent});
  dim->fill = {0, 0, 0, opacity};
  dim->id = "dummy";
  dim->isVisible = false;
  // Reports each touch as handled, so that it does not go on to what lies beneath the layer.
  dim->onTouch = [](const engine::TouchEvent&) { return true; };
  return dim;
}

void showDim(const std::shared_ptr<engine::Node>& dim, const std::string& key, float alpha) {
  dim->alpha = 0;
  dim->isVisible = true;
  // Takes touches from the start, while the layer is still transparent, so a quick second tap
  // cannot reach the scene below during the fade.
  dim->isHitTestable = true;
  // A hideDim still running under this key would otherwise finish later and hide the layer just
  // shown. Both calls must therefore be given the same key.
  utils::transitionCancel(TranArr[key]);
  TranArr[key] = App->tweens().to(dim, {.time = 50, .alpha = alpha});
}

void hideDim(const std::shared_ptr<engine::Node>& dim, const std::string& key) {
  std::weak_ptr<engine::Node> hiding = dim;
  utils::transitionCancel(TranArr[key]);
  // The layer keeps blocking touches for the 50 ms of the fade; only when it completes do
  // visibility and hit testing go off.
  TranArr[key] = App->tweens().to(dim, {.time = 50, .alpha = 0.0f, .onComplete = [hiding] {
                                          if (auto node = hiding.lock()) {
                                            node->isVisible = false;
                                            node->isHitTestable = false;
                                          }
                                        }});
}

// Opens the window from a flat strip, 0.8 wide and 0.1 high. OutBack carries it slightly past full
// size before it settles at 1.
void popIn(const std::shared_ptr<engine::Node>& window, const std::string& key) {
  window->alpha = 0;
  window->xScale = 0.8f;
  window->yScale = 0.1f;
  window->isVisible = true;
  TranArr[key] = App->tweens().to(
      window,
      {.time = 150, .easing = engine::Easing::OutBack, .xScale = 1.0f, .yScale = 1.0f, .alpha = 1.0f});
}

// Mirrors popIn and leaves the node in place, hidden, so the same window can be popped in again.
void popOut(const std::shared_ptr<engine::Node>& window, const std::string& key) {
  std::weak_ptr<engine::Node> closing = window;
  TranArr[key] = App->tweens().to(window, {.time = 150,
                                           .easing = engine::Easing::OutBack,
                                           .xScale = 0.8f,
                                           .yScale = 0.1f,
                                           .alpha = 0.0f,
                                           .onComplete = [closing] {
                                             if (auto node = closing.lock()) node->isVisible = false;
                                           }});
}

// Makes a listener that runs the action when the finger lifts from a button it still holds, or
// already at the press when feel.actsOnPress is set. The press moves from Down to either Lifted or
// Dropped, and Dropped never runs the action.
engine::TouchListener buttonListener(std::function<void(engine::Node& button)> action, ButtonFeel feel) {
  // An empty look or open is given its default here, so the listener can call both without a test.
  if (!feel.look)
    feel.look = [](const std::shared_ptr<engine::Node>& button, Press press) {
      utils::buttonActive(button, press == Press::Down);
    };
  if (!feel.open) feel.open = [] { return true; };
  // The buttons (one listener may serve several) and fingers whose press
  // shows. A list that takes the touch over holds its focus before the
  // button hears of it, so the focus alone cannot say whether the look must
  // be undone.
  auto pressed = std::make_shared<std::set<std::pair<const engine::Node*, int>>>();
  // The set is shared by pointer, so copies of this listener, such as those given to a yes button
  // and a cross, work on the same presses.
  return [action = std::move(action), feel = std::move(feel), pressed](const engine::TouchEvent& event) {
    if (!event.target) return false;
    // Keeps the button alive until the call ends, even if the action removes the window it belongs
    // to.
    std::shared_ptr<engine::Node> button = event.target->shared_from_this();
    engine::Touch& touch = App->touch();
    const bool held = touch.focus(event.id) == event.target;
    // Ends a press. The erase succeeds once per press, so the look is undone no more than once,
    // and the focus is released only if the button still has it, which leaves a list that took the
    // touch over undisturbed.
    auto letGo = [&](Press press) {
      if (pressed->erase({event.target, event.id}) > 0) feel.look(button, press);
      if (held) touch.setFocus(nullptr, event.id);
    };
    switch (event.phase) {
      case engine::TouchPhase::Began:
        // A closed button still counts the touch as handled, but takes no focus and shows no
        // press.
        if (!feel.open()) break;
        // With the focus set, this finger's later events come here even from outside the button,
        // which is how Moved can notice that it slid off.
        touch.setFocus(button, event.id);
        pressed->insert({event.target, event.id});
        feel.look(button, Press::Down);
        if (feel.actsOnPress) {
          if (!feel.sound.empty()) sound::playSound(feel.sound);
          action(*button);
        }
        break;
      case engine::TouchPhase::Moved:
        // Sliding off is final for this touch: the focus is gone, so neither coming back nor
        // lifting over the button acts.
        if (held && !inBounds(event)) letGo(Press::Dropped);
        break;
      case engine::TouchPhase::Ended:
        if (!held) break;
        // The button is asked again at the lift, since it may have closed while the finger rested
        // on it; then the press is dropped without acting. A button that acts on the press has
        // already done its work and only gets its look back.
        if (feel.actsOnPress || !feel.open()) {
          letGo(feel.actsOnPress ? Press::Lifted : Press::Dropped);
          break;
        }
        if (!feel.sound.empty()) sound::playSound(feel.sound);
        // The look and the focus are settled before the action, which may leave the scene or open
        // a window over the button.
        letGo(Press::Lifted);
        action(*button);
        break;
      case engine::TouchPhase::Cancelled:
        // The system, a scroll view or a scene change took the touch away: the
        // player never lifted the finger on the button, so nothing is paid,
        // bought or opened.
        letGo(Press::Dropped);
        break;
    }
    return true;
  };
}

// Gives a button a look that scales a card instead, which is why the button argument is unused. A
// press grows the card to 1.05 over feel.growMs; either ending brings it back to feel.restScale in
// 500 ms, and a lift does so without the overshoot of OutBack.
PressLook cardLook(std::weak_ptr<engine::Node> card, CardFeel feel) {
  return [card = std::move(card), feel = std::move(feel)](const std::shared_ptr<engine::Node>&, Press press) {
    auto grown = card.lock();
    if (!grown) return;
    const bool down = press == Press::Down;
    const float scale = down ? 1.05f : feel.restScale;
    // With a key, a new press stops the shrinking of the last one, so two tweens do not pull at
    // the same scale. Without a key, nothing is cancelled or registered.
    if (!feel.key.empty()) utils::transitionCancel(TranArr[feel.key]);
    engine::TweenHandle tween = App->tweens().to(
        grown, {.time = down ? feel.growMs : 500.0,
                .easing = press == Press::Lifted ? engine::Easing::OutQuad : engine::Easing::OutBack,
                .xScale = scale,
                .yScale = scale});
    if (!feel.key.empty()) TranArr[feel.key] = tween;
  };
}

}  // namespace game::share
