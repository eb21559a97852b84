/*
 * Scrolls by moving one inner group, whose offset runs from 0 down to a negative limit on each
 * axis. A touch passes through grab(), which records the finger and the offset, then moves that
 * place the content relative to that record, then glide() on release. Touch moves, glides and
 * scrollToPosition() all pass their target through clamp(), and a new grab or scroll cancels the
 * running tween so that two sources do not move the content at once.
 */
#include "engine/widget/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/display/canvas.h"
#include "engine/display/shapes.h"

namespace engine {

ScrollView::ScrollView(Touch& touch, TweenManager& tweens, ScrollViewOptions options)
    : touch_(touch), tweens_(tweens), options_(std::move(options)), content_(std::make_shared<Group>()) {
  x = options_.left;
  y = options_.top;
  width = options_.width;
  height = options_.height;
  // Puts the view's origin at its top-left corner, matching localBounds().
  anchorX = anchorY = 0;
  if (!options_.hideBackground) {
    auto background =
        newRect({.x = width / 2, .y = height / 2, .width = width, .height = height, .parent = this});
    background->fill = options_.backgroundColor;
  }
  // The base version is named because this class's own insert() would put the content into itself.
  Group::insert(content_);
  onTouch = [this](const TouchEvent& event) { return onOwnTouch(event); };
}

Bounds ScrollView::localBounds() const {
  return {0, 0, width, height};
}

// The furthest negative offset. A view 550 wide with content 800 wide gives -250; content narrower
// than the view, or left at 0, gives 0 and cannot scroll.
float ScrollView::minX() const {
  return std::min(0.0f, width - std::max(options_.scrollWidth, width));
}
float ScrollView::minY() const {
  return std::min(0.0f, height - std::max(options_.scrollHeight, height));
}

// A disabled axis is pinned to 0, whatever offset is asked for.
Point ScrollView::clamp(Point offset) const {
  float x = options_.horizontalScrollDisabled ? 0 : std::clamp(offset.x, minX(), 0.0f);
  float y = options_.verticalScrollDisabled ? 0 : std::clamp(offset.y, minY(), 0.0f);
  return {x, y};
}

bool ScrollView::takesOverTouch(const TouchEvent& event) const {
  // This finger already moves the content, so there is nothing to take over.
  if (event.id == grabId_) return false;
  float dx = std::abs(event.x - event.xStart), dy = std::abs(event.y - event.yStart);
  bool vertical = !options_.verticalScrollDisabled && dy > options_.takeOverDistance;
  bool horizontal = !options_.horizontalScrollDisabled && dx > options_.takeOverDistance;
  return vertical || horizontal;
}

void ScrollView::grab(const TouchEvent& event) {
  tweens_.cancel(scrolling_);
  grabId_ = event.id;
  grabPoint_ = {event.x, event.y};
  grabOffset_ = contentPosition();
  // Both samples start equal, in place and time, so a tap without movement has no speed and cannot
  // glide.
  lastMove_ = previousMove_ = worldTransform().inverse().apply(grabPoint_);
  lastMoveTime_ = previousMoveTime_ = tweens_.now();
}

// After a flick the content keeps going for a moment, slowing to a stop.
void ScrollView::glide() {
  constexpr double kRecent = 100;  // ms: a finger that stopped before lifting does not flick
  constexpr double kCarry = 300;   // ms of the release speed that the glide covers
  constexpr double kGlideTime = 500;
  double dt = lastMoveTime_ - previousMoveTime_;
  // A zero interval would divide by zero below.
  if (dt <= 0 || tweens_.now() - lastMoveTime_ > kRecent) return;
  float vx = static_cast<float>((lastMove_.x - previousMove_.x) / dt);
  float vy = static_cast<float>((lastMove_.y - previousMove_.y) / dt);
  // A release speed of 1 unit per ms aims 300 units further on, or at the edge if that is nearer.
  Point target =
      clamp({content_->x + vx * static_cast<float>(kCarry), content_->y + vy * static_cast<float>(kCarry)});
  // Less than one unit to go on both axes, as when already at the edge, is not worth a tween.
  if (std::abs(target.x - content_->x) < 1 && std::abs(target.y - content_->y) < 1) return;
  scrolling_ =
      tweens_.to(content_, {.time = kGlideTime, .easing = Easing::OutQuad, .x = target.x, .y = target.y});
}

bool ScrollView::onOwnTouch(const TouchEvent& event) {
  switch (event.phase) {
    case TouchPhase::Began:
      grab(event);
      touch_.setFocus(this, event.id);
      break;
    case TouchPhase::Moved: {
      if (event.id != grabId_) grab(event);  // just taken over from a child
      // Moves are measured in the view's own units: a scaled parent scales the finger too.
      Affine toLocal = worldTransform().inverse();
      // Both points go through the same current transform, so their difference stays right if the
      // view has moved since the grab. A finger going from y 800 to 700, unscaled, shifts the
      // content by -100.
      Point now = toLocal.apply({event.x, event.y}), start = toLocal.apply(grabPoint_);
      Point offset = clamp({grabOffset_.x + now.x - start.x, grabOffset_.y + now.y - start.y});
      content_->x = offset.x;
      content_->y = offset.y;
      // Several moves may share one clock reading. The older sample is then kept, so the interval
      // stays above zero and the speed can still be worked out.
      if (tweens_.now() > lastMoveTime_) {
        previousMove_ = lastMove_;
        previousMoveTime_ = lastMoveTime_;
      }
      lastMove_ = now;
      lastMoveTime_ = tweens_.now();
      break;
    }
    case TouchPhase::Ended:
      grabId_ = -1;
      touch_.setFocus(nullptr, event.id);
      glide();
      break;
    // The touch was taken away rather than released, so the content stays where it is.
    case TouchPhase::Cancelled:
      grabId_ = -1;
      touch_.setFocus(nullptr, event.id);
      break;
  }
  if (options_.listener) options_.listener(event);
  return true;
}

// An axis without a value keeps its present offset, though it is still held to the limits.
void ScrollView::scrollToPosition(std::optional<float> toX, std::optional<float> toY, double time,
                                  std::function<void()> onComplete) {
  tweens_.cancel(scrolling_);
  Point target = clamp({toX.value_or(content_->x), toY.value_or(content_->y)});
  if (time <= 0) {
    content_->x = target.x;
    content_->y = target.y;
    // With no time to wait, the callback runs before this function returns.
    if (onComplete) onComplete();
    return;
  }
  scrolling_ = tweens_.to(content_, {.time = time,
                                     .easing = Easing::OutQuad,
                                     .x = target.x,
                                     .y = target.y,
                                     .onComplete = std::move(onComplete)});
}

void ScrollView::draw(Canvas& canvas, const Affine& world, float parentAlpha) const {
  Bounds box = contentBounds();
  // Nothing would show through an empty box, so the children are not visited.
  if (box.isEmpty() || box.width() <= 0 || box.height() <= 0) return;
  canvas.pushClip(box);
  drawChildren(canvas, world, parentAlpha * alpha);
  canvas.popClip();
}

std::shared_ptr<ScrollView> newScrollView(Group* parent, Touch& touch, TweenManager& tweens,
                                          ScrollViewOptions options) {
  auto view = std::make_shared<ScrollView>(touch, tweens, std::move(options));
  if (parent) parent->insert(view);
  return view;
}

}  // namespace engine
