/*
 * Draws a fish twice from the same part pictures, as a dark layer and a coloured layer inside one
 * group, and moves both. While it swims, a 100 ms timer decides at random when to start a wiggle
 * and when to turn the mouth. A wiggle is a second timer that walks the parts from head to tail,
 * and both kinds of movement end in tweens. wiggleStep_ is -1 between wiggles, which keeps two
 * from overlapping.
 */
#include "game/source/fish_figure.h"

#include "engine/runtime/runtime.h"
#include "game/libs/globals.h"

namespace game::source {

using game::play::Pose;

FishFigure::FishFigure(engine::Group& parent, const data::Row& species, const std::filesystem::path& folder)
    : layout_(game::play::fishLayout(species)) {
  group_ = engine::newGroup(&parent);
  // Made before the coloured group, so it lies behind it.
  silhouettes_ = engine::newGroup(group_.get());
  silhouettes_->x = silhouettes_->y = kSilhouetteOffset;
  colours_ = engine::newGroup(group_.get());
  const std::string id = species.text("id");
  auto add = [&](const std::string& file, float x, float anchorX, float anchorY, float y = 0) {
    Part part;
    for (auto* layer : {&silhouettes_, &colours_}) {
      auto image = engine::newImageIn({.x = x, .y = y, .anchorX = anchorX, .anchorY = anchorY, .parent = layer->get()},
                                      folder, file);
      image->xScale = image->yScale = layout_.scale;
      (layer == &silhouettes_ ? part.silhouette : part.colour) = image;
    }
    part.silhouette->fill = {0, 0, 0, 1};
    part.silhouette->alpha = 0.3f;
    return part;
  };
  // The mouth is anchored at its top right corner, so turnMouth swings it about that point.
  mouth_ = add(game::play::fishMouth(id), layout_.mouthX * layout_.scale, 1, 0, layout_.mouthY * layout_.scale);
  segments_[0] = add(game::play::fishPart(id, 0), 0, 0.5f, 0.5f);
  for (int i = 1; i <= 10; ++i)
    segments_[i] = add(game::play::fishPart(id, i), layout_.segmentX[i - 1] * layout_.scale, 0.5f, 0.5f);
}

// The timer callbacks hold a raw `this`, so they must end with the figure.
FishFigure::~FishFigure() { stopSwimming(); }

void FishFigure::centreOnParts() {
  const engine::Bounds box = colours_->localBounds();
  if (box.xMax <= box.xMin) return;  // no part could be read
  const float midX = (box.xMin + box.xMax) / 2, midY = (box.yMin + box.yMax) / 2;
  // Both layers shift by the same amount, which keeps the silhouette's offset. Parts reaching from
  // -100 to 300 move 100 to the left.
  for (auto* layer : {&silhouettes_, &colours_}) {
    (*layer)->x -= midX;
    (*layer)->y -= midY;
  }
}

void FishFigure::startSwimming() {
  stopSwimming();
  swimTimer_ = App->timers().start(*group_, 100, [this](const engine::TimerEvent&) {
    // About one tick in five starts a wiggle, if none is running.
    if (!wiggling() && App->random().range(0, 100) < 20) {
      wiggleStep_ = 0;
      wiggleTimer_ = App->timers().start(*group_, 30, [this](const engine::TimerEvent&) {
        wiggleStep(wiggleStep_);
        // Step 21 is the last; the reset makes wiggling() false again.
        if (++wiggleStep_ == 22) wiggleStep_ = -1;
      }, 22);
    }
    if (auto turn = game::play::mouthTurn(App->random().range(0, 100))) turnMouth(*turn);
  }, 0);
}

void FishFigure::stopSwimming() {
  if (!App) return;
  App->timers().cancel(swimTimer_);
  App->timers().cancel(wiggleTimer_);
  swimTimer_ = wiggleTimer_ = {};
  wiggleStep_ = -1;
}

void FishFigure::wiggleStep(int step) {
  // Steps 0 to 10 give each part the first pose, 11 to 21 the second: step 13 is part 2 on the
  // second pass.
  const Pose pose = game::play::wigglePose(step < 11, layout_.scale);
  const int part = step % 11;
  tweenPart(segments_[part], pose);
  if (part == 0) tweenPart(mouth_, pose);
}

void FishFigure::tweenPart(const Part& part, const Pose& pose) {
  // A part's second pose comes 330 ms after its first, when this tween has ended.
  App->tweens().to(part.colour, {.time = 250, .easing = engine::Easing::OutBack, .yScale = pose.yScale,
                                 .rotation = pose.rotation, .alpha = pose.alpha});
  // The silhouette takes only the height, so it keeps its own alpha.
  App->tweens().to(part.silhouette, {.time = 250, .easing = engine::Easing::OutBack, .yScale = pose.silhouetteYScale});
}

void FishFigure::turnMouth(float rotation) {
  for (const auto& image : {mouth_.colour, mouth_.silhouette})
    App->tweens().to(image, {.time = 40, .easing = engine::Easing::InOutQuad, .rotation = rotation});
}

}  // namespace game::source
