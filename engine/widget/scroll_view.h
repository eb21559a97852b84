#pragma once

// A scrolling window onto a content group larger than itself.
//
//   auto list = engine::newScrollView(&view(), runtime.touch(), runtime.tweens(),
//       {.left = 180, .top = 310, .width = 550, .height = 970, .scrollHeight = rows * 180,
//        .horizontalScrollDisabled = true});
//   list->insert(row);                           // content coordinates from the top-left corner
//   list->scrollToPosition(std::nullopt, -400, 300);   // content y -400 in 300 ms
//
// No bounce: the content stops at its edges; a flick glides on for a moment. The view clips its content, and
// a touch held by one of its children is taken over once it has moved 5 px
// along a direction that scrolls (the child receives Cancelled).

#include <functional>
#include <memory>
#include <optional>

#include "engine/display/node.h"
#include "engine/input/touch.h"
#include "engine/motion/tween.h"

namespace engine {

struct ScrollViewOptions {
  float left = 0, top = 0, width = 0, height = 0;  // in the parent's coordinates
  float scrollWidth = 0, scrollHeight = 0;         // content size; 0 = the view's size
  bool horizontalScrollDisabled = false;
  bool verticalScrollDisabled = false;
  bool hideBackground = true;
  Color backgroundColor{1, 1, 1, 1};
  float takeOverDistance = 5;                         // content units
  std::function<void(const TouchEvent&)> listener{};  // the view's own touches
};

class ScrollView : public Group {
 public:
  ScrollView(Touch& touch, TweenManager& tweens, ScrollViewOptions options);

  // Children go into the scrolling content.
  template <class T>
  std::shared_ptr<T> insert(std::shared_ptr<T> child) {
    return content_->insert(std::move(child));
  }
  Group& content() { return *content_; }

  // The content's offset: 0 at the start, negative once scrolled (as the
  // content group's x and y).
  Point contentPosition() const { return {content_->x, content_->y}; }
  // Moves the content to an offset in `time` ms (0 = at once), held to the limits.
  void scrollToPosition(std::optional<float> x, std::optional<float> y, double time = 0,
                        std::function<void()> onComplete = {});

  Bounds localBounds() const override;
  bool hitsLocal(Point p) const override { return localBounds().contains(p); }
  bool clipsChildren() const override { return true; }
  bool takesOverTouch(const TouchEvent& event) const override;
  void draw(Canvas& canvas, const Affine& world, float parentAlpha) const override;

 private:
  bool onOwnTouch(const TouchEvent& event);
  Point clamp(Point offset) const;
  float minX() const;
  float minY() const;

  Touch& touch_;
  TweenManager& tweens_;
  ScrollViewOptions options_;
  std::shared_ptr<Group> content_;
  void grab(const TouchEvent& event);
  void glide();

  // The finger that moves the content, where it took hold and the content's
  // offset at that moment.
  int grabId_ = -1;
  Point grabPoint_{};
  Point grabOffset_{};
  // The last two finger positions in the view's units, and when, for the glide.
  Point lastMove_{}, previousMove_{};
  double lastMoveTime_ = 0, previousMoveTime_ = 0;
  TweenHandle scrolling_{};
};

std::shared_ptr<ScrollView> newScrollView(Group* parent, Touch& touch, TweenManager& tweens,
                                          ScrollViewOptions options);

}  // namespace engine
