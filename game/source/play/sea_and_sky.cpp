/*
 * Builds the sky, the sea and the fish's shadow in one backdrop group and keeps them moving.
 * Waves, shimmer and bobbing are loops without a timer: a tween's completion callback calls the
 * method that started it, which picks the next targets and starts the next tween, so a loop is
 * ended by cancelling its tweens by key. leaveWater() lifts the backdrop, zooms the sea and starts
 * the shimmer; backToWater() undoes these three. Passing events such as planes and birds run
 * beside this, and a flag in the play state lets in one at a time.
 */
#include "game/source/play/sea_and_sky.h"

#include <filesystem>

#include "engine/runtime/runtime.h"
#include "game/libs/data.h"
#include "game/libs/globals.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/source/fish_parts.h"
#include "game/source/play/footer.h"

namespace game::source::play {

SeaAndSky::SeaAndSky(engine::Group& parent, game::play::PlayState& state, Keyed& keyed)
    : state_(state), keyed_(keyed) {
  build(parent);
}

void SeaAndSky::build(engine::Group& parent) {
  // Drawn before anything is built, because the sky's picture and the sea's tint both depend on
  // it.
  weather_ = game::play::drawWeather(App->random());
  backdrop_ = engine::newGroup(&parent);
  backdrop_->id = "backdrop";
  const std::filesystem::path downloads = utils::dataFilepath();
  const std::string area = "materials/area/" + user::profile.area_id + "/";
  // Grey weather darkens the sea pictures to half; the sky has a cloudy picture of its own and
  // takes no tint.
  const engine::Color tint = weather_.grey() ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{};
  // Anchored at its bottom edge on the screen's centre, where the sea begins, so that height is
  // the horizon.
  engine::newImageIn({.x = Screen.CENTER_X,
                      .y = Screen.CENTER_Y,
                      .width = 1080,
                      .height = 640,
                      .anchorY = 1,
                      .parent = backdrop_.get()},
                     downloads, area + (weather_.grey() ? "sky_cloudy.jpg" : "sky.jpg"));

  sea_ = engine::newGroup(backdrop_.get());
  sea_->id = "sea";
  // The group's origin lies on the horizon, so the heights below count down from it and zoomSea()
  // scales the sea without moving the horizon.
  sea_->x = Screen.CENTER_X;
  sea_->y = Screen.CENTER_Y;
  auto seaPicture = [&](const std::string& file, float w, float h, float y, float xScale, float yScale) {
    auto image =
        engine::newImageIn({.y = y, .width = w, .height = h, .parent = sea_.get()}, downloads, area + file);
    image->xScale = xScale;
    image->yScale = yScale;
    image->fill = tint;
    return image;
  };
  seaPicture("sea_bg.jpg", 540, 730, 0, 2, 2)->anchorY = 0;
  struct Strip {
    const char* file;
    float height, below;
  };
  // From the nearest strip, 1020 below the horizon, to the farthest, 50 below. The loop indexes
  // this table by wave pair, so it needs an entry for each pair in waves_.
  constexpr Strip kStrips[] = {{"sea01.png", 300, 1020},
                               {"sea02.png", 259, 620},
                               {"sea03.png", 124, 270},
                               {"sea04.png", 76, 130},
                               {"sea05.png", 54, 50}};
  for (std::size_t i = 0; i < waves_.size(); ++i) {
    // A random start from 2.00 to 2.20 for each pair keeps the strips from swelling in step.
    const float yScale = static_cast<float>(App->random().range(200, 220)) / 100;
    // The mirror is the same picture at the same place, flipped by a negative xScale, so that
    // swell() can fade from one to the other.
    waves_[i] = {seaPicture(kStrips[i].file, 540, kStrips[i].height, kStrips[i].below, 2, yScale),
                 seaPicture(kStrips[i].file, 540, kStrips[i].height, kStrips[i].below, -2, yScale)};
    waves_[i].first->id = "wave" + std::to_string(i + 1);
    waves_[i].second->id = waves_[i].first->id + "_mirror";
  }
  for (std::size_t i = 0; i < shimmer_.size(); ++i) {
    shimmer_[i] = seaPicture("sea_trans.png", 450, 356, 640, i == 0 ? 2 : -2, 2);
    shimmer_[i]->anchorY = 0;
    shimmer_[i]->id = "shimmer" + std::to_string(i + 1);
  }
  // Puts the new layers into their resting state: centred, transparent and hidden.
  stopShimmer();

  // Belongs to the backdrop and not to the sea group, so it bobs with the scene but is not scaled
  // by zoomSea(). Added last, it stands in front of the sea.
  fishShadow_ = engine::newImage({.x = Screen.CENTER_X,
                                  .y = Screen.CENTER_Y + 250,
                                  .width = 300,
                                  .height = 130,
                                  .parent = backdrop_.get()},
                                 "images/play/fish_shadow.png");
  fishShadow_->alpha = 0.5f;
  fishShadow_->isVisible = false;
  startWaves();
  startBobbing();
}

void SeaAndSky::startWaves() {
  for (std::size_t i = 0; i + 1 < waves_.size(); ++i) swell(i);  // the farthest pair stands still
}

// One swell of a pair, which calls itself for the next. lastFades_ is shared between the pairs, so
// one that does not renew its fades takes those another pair may have chosen.
void SeaAndSky::swell(std::size_t pair) {
  const auto& [strip, mirror] = waves_[pair];
  const game::play::WaveCycle cycle =
      game::play::waveCycle(strip->yScale, App->random().range(1, 10), lastFades_);
  const double time = App->random().range(2500, 4000);
  const std::string key = "wave" + std::to_string(pair + 1);
  keyed_.tween(key, strip,
               {.time = time,
                .easing = engine::Easing::InOutQuad,
                .yScale = cycle.yScale,
                .alpha = cycle.fades.strip,
                .onComplete = [this, pair] { swell(pair); }});
  // Same time and height as the strip, so the two stay aligned while they fade. It has no
  // completion callback, as a second one would start the next swell twice.
  keyed_.tween(key + "_mirror", mirror,
               {.time = time,
                .easing = engine::Easing::InOutQuad,
                .yScale = cycle.yScale,
                .alpha = cycle.fades.mirror});
}

void SeaAndSky::startShimmer() {
  for (const auto& layer : shimmer_) layer->isVisible = true;
  // The first layer's anchor tells which half comes next: from the resting 0.5 it goes to 0.55 and
  // alpha 0, then to 0.45 and alpha 1, and so on in turn.
  const game::play::ShimmerCycle cycle = game::play::shimmerCycle(shimmer_[0]->anchorX);
  const double time = App->random().range(5000, 7000);
  keyed_.tween("shimmer1", shimmer_[0],
               {.time = time,
                .easing = engine::Easing::InOutQuad,
                .yScale = cycle.yScale,
                .alpha = cycle.alphaFirst,
                .onComplete = [this] { startShimmer(); }});
  keyed_.tween("shimmer2", shimmer_[1],
               {.time = time,
                .easing = engine::Easing::InOutQuad,
                .yScale = cycle.yScale,
                .alpha = cycle.alphaSecond});
  // Anchors are not tweened by the engine; they move with a value tween.
  const float from[] = {shimmer_[0]->anchorX, shimmer_[1]->anchorX};
  // At a width of 450 and a scale of 2, the anchor's step from 0.5 to 0.55 shifts the first layer
  // 45 to the left. The second is mirrored and goes to 0.45, which shifts it the same way.
  const float to[] = {cycle.anchorFirst, cycle.anchorSecond};
  TranArr["shimmerAnchor"] = App->tweens().value(
      *shimmer_[0], {.time = time, .easing = engine::Easing::InOutQuad, .onStep = [this, from, to](float v) {
                       for (int i = 0; i < 2; ++i) shimmer_[i]->anchorX = from[i] + (to[i] - from[i]) * v;
                     }});
}

void SeaAndSky::fadeShimmer() {
  // Cancelled first, or the running cycle would call startShimmer() at its end and bring the light
  // back.
  for (const char* key : {"shimmer1", "shimmer2", "shimmerAnchor"}) keyed_.cancelTween(key);
  // Without a completion callback the loop ends here. The layers stay visible at alpha 0;
  // startShimmer() can fade them in again.
  keyed_.tween("shimmer1", shimmer_[0], {.time = 2000, .alpha = 0.0f});
  keyed_.tween("shimmer2", shimmer_[1], {.time = 2000, .alpha = 0.0f});
  // Both anchors drift back to 0.5, so the next startShimmer() begins with the same half as it
  // does after stopShimmer().
  const float from[] = {shimmer_[0]->anchorX, shimmer_[1]->anchorX};
  TranArr["shimmerAnchor"] =
      App->tweens().value(*shimmer_[0], {.time = 2000, .onStep = [this, from](float v) {
                                           for (int i = 0; i < 2; ++i)
                                             shimmer_[i]->anchorX = from[i] + (0.5f - from[i]) * v;
                                         }});
}

void SeaAndSky::zoomSea(float scale) {
  keyed_.tween("seaZoom", sea_,
               {.time = 2000, .easing = engine::Easing::InOutQuad, .xScale = scale, .yScale = scale});
}

// Ends the shimmer at once, where fadeShimmer() takes 2 seconds, and also restores the scales and
// hides the layers.
void SeaAndSky::stopShimmer() {
  for (const char* key : {"shimmer1", "shimmer2", "shimmerAnchor"}) keyed_.cancelTween(key);
  for (std::size_t i = 0; i < shimmer_.size(); ++i) {
    auto& layer = *shimmer_[i];
    layer.anchorX = 0.5f;
    layer.anchorY = 0;
    // The sign keeps the second layer mirrored.
    layer.xScale = i == 0 ? 2 : -2;
    layer.yScale = 2;
    layer.alpha = 0;
    layer.isVisible = false;
  }
}

void SeaAndSky::holdFishPictures(const std::string& fishId) {
  const std::filesystem::path folder = utils::dataFilepath();
  // Lets go of the last fish's pictures, then holds the mouth, segments 0 to 10 and the thumb
  // shadow, 13 in all, until the next call.
  fishAhead_.clear();
  fishAhead_.push_back(engine::sharedPicture(folder / game::play::fishMouth(fishId)));
  for (int segment = 0; segment <= 10; ++segment)
    fishAhead_.push_back(engine::sharedPicture(folder / game::play::fishPart(fishId, segment)));
  fishAhead_.push_back(engine::sharedPicture(folder / game::play::thumbShadowPath(fishId)));
}

void SeaAndSky::startBobbing() {
  // The present height picks the direction: from 0 to -10, and from a negative y back to 0.
  const float to = backdrop_->y < 0 ? 0.0f : -10.0f;
  keyed_.tween("backdropBob", backdrop_,
               {.time = static_cast<double>(App->random().range(3000, 4000)),
                .easing = engine::Easing::InOutQuad,
                .y = to,
                .onComplete = [this] { startBobbing(); }});
}

void SeaAndSky::leaveWater() {
  // The bob and the lift below both drive the backdrop's y but under different keys, so the lift
  // would not replace the bob; it has to be cancelled here.
  keyed_.cancelTween("backdropBob");
  startShimmer();
  fishShadow_->isVisible = false;
  // Takes the horizon from the screen's centre to y -300, and the sky, which ends there, up with
  // it.
  keyed_.tween(
      "backdrop", backdrop_,
      {.time = 2000, .easing = engine::Easing::InOutQuad, .y = -(static_cast<float>(Screen.CENTER_Y) + 300)});
  zoomSea(1.2f);
}

void SeaAndSky::backToWater() {
  // Uses the key of leaveWater()'s lift, so a return begun midway takes over from it.
  keyed_.tween("backdrop", backdrop_, {.time = 2000, .easing = engine::Easing::InOutQuad, .y = 0.0f});
  zoomSea(1);
  fadeShimmer();
}

// Its picture lives in the backdrop and its tween under its own key.
void SeaAndSky::drawMiracle() {
  // The flag is set when an event starts and cleared when its flight ends, so a call in between
  // does nothing. When no event is drawn it stays clear.
  if (state_.playFlags.isMiraclePlay) return;
  const data::Row* event = data::getMiracle(App->random());
  if (event == nullptr) return;
  state_.playFlags.isMiraclePlay = true;
  // The last picture is not removed when its flight ends but here; the weak pointer gives null if
  // it has already gone.
  if (auto old = miracle_.lock()) old->removeSelf();
  const int side = App->random().range(1, 2);
  auto picture =
      engine::newImage({.parent = backdrop_.get()}, "images/play/obj/" + event->text("id") + ".png");
  miracle_ = picture;
  // The new picture was added in front of the rest of the backdrop, so the shadow is raised over
  // it again.
  fishShadow_->toFront();
  const std::string type = event->text("type");
  const float left = static_cast<float>(Screen.LEFT), right = static_cast<float>(Screen.RIGHT);
  // Side 1 flies from right to left as drawn, side 2 from left to right and flipped.
  const float mirror = side == 1 ? 1.0f : -1.0f;
  float fromX = side == 1 ? right + 100 : left - 100, toX = side == 1 ? left - 100 : right + 100;
  // Defaults for a type without a branch below: a level flight 250 above the centre, taking 40
  // seconds.
  float fromY = Screen.CENTER_Y - 250, toY = Screen.CENTER_Y - 250, fromScale = 1, toScale = 1,
        fromAlpha = 0.8f, toAlpha = 0.8f;
  double time = 40000;
  std::string sound = "fly_by";
  if (type == "plane_takeoff") {
    // Starts small and faint just above the horizon and grows to full size as it climbs from 50 to
    // 500 above the centre.
    toX = side == 1 ? Screen.CENTER_X - 500 : Screen.CENTER_X + 500;
    fromY = Screen.CENTER_Y - 50, toY = Screen.CENTER_Y - 500, fromScale = 0.1f, fromAlpha = 0.3f,
    toAlpha = 1, time = 30000;
  } else if (type == "airship") {
    time = 50000, sound = "old_plane";
  } else if (type == "miniplane_side") {
    fromY = toY = Screen.CENTER_Y - 150, time = 20000, sound = "old_plane";
  } else if (type == "bird") {
    fromX = side == 1 ? right + 200 : left - 200, toX = side == 1 ? left - 200 : right + 200;
    // A size from 0.3 to 1.0, kept through the flight. Start and end heights are drawn separately,
    // so the path can slant up or down.
    fromScale = toScale = App->random().range(3, 10) / 10.0f;
    time = App->random().range(400, 750);
    fromY = Screen.CENTER_Y + App->random().range(-150, 150),
    toY = Screen.CENTER_Y + App->random().range(-150, 150);
    sound = "bird";
  }
  picture->x = fromX, picture->y = fromY, picture->alpha = fromAlpha;
  // The mirror's sign goes into both the first and the final xScale; in one alone, the picture
  // would turn over in flight.
  picture->xScale = fromScale * mirror, picture->yScale = fromScale;
  sound::playSound(sound);
  // Its own tween, not a cast's: it outlives the cast, and only leaving the scene stops it.
  TranArr["miracle"] =
      App->tweens().to(picture, {.time = time,
                                 .x = toX,
                                 .y = toY,
                                 .xScale = toScale * mirror,
                                 .yScale = toScale,
                                 .alpha = toAlpha,
                                 .onComplete = [this] { state_.playFlags.isMiraclePlay = false; }});
}

}  // namespace game::source::play
