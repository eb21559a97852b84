// The fishing scene's own pictures: the status bar, the equipment column, the
// sparks of a record-size hook-set, the debug overlay, and the order of the parts' layers.
#include <algorithm>

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/source/play/scenery.h"
#include "game/source/play/placing.h"
#include "game/source/play/play.h"

namespace game::source::play {

// Fills a group of its own with the weather, the temperature and the distance. Only the distance
// number is kept in a member, to be rewritten later; the other texts and icons stay as they are
// drawn here.
void Play::buildStatusBar() {
  statusBar_ = engine::newGroup(&view());
  auto bar = place(*statusBar_, "images/play/status_bg2.png", 1080, 147, Screen.RIGHT, Screen.TOP + 242);
  // With the anchor at 1 the bar's right edge sits on x, so its 1080 reach leftwards from the
  // screen's right side.
  bar->anchorX = 1;
  bar->alpha = 0.5f;
  // One flag picks both the temperature icon and the distance unit. Any unit name other than
  // "cm_kg" gives "temp_if" and yards.
  const bool metric = config::setting.unitname == "cm_kg";
  place(*statusBar_, "images/global/" + sea_->weather().key + ".png", 70, 54, Screen.LEFT + 50, Screen.TOP + 215);
  label(*statusBar_, sea_->weather().name, 26, Screen.LEFT + 95, Screen.TOP + 215, 0);
  place(*statusBar_, std::string("images/play/") + (metric ? "temp_ic" : "temp_if") + ".png", 23, 25, Screen.LEFT + 260,
        Screen.TOP + 215);
  // The figure is drawn with the random source, so it is made once here and not asked for again on
  // each refresh.
  label(*statusBar_,
                           game::play::drawTemperature(data::getArea(user::profile.area_id), state_.tripMonth,
                                                       App->random()),
                           26, Screen.LEFT + 280, Screen.TOP + 215, 0);
  label(*statusBar_, "Line Distance", 22, Screen.RIGHT - 230, Screen.TOP + 215, 0);
  distanceText_ = label(*statusBar_, "0", 60, Screen.RIGHT - 75, Screen.TOP + 255, 1);
  label(*statusBar_, metric ? "m" : "yd", 28, Screen.RIGHT - 60, Screen.TOP + 265, 0);
}

// Empties the group and draws it again from the equipped items, so it can be called after each
// change of equipment. The pictures stand 70 apart: the first at TOP + 280, the third at TOP +
// 420. With nothing equipped the column is left empty.
void Play::drawEquipmentColumn() {
  equipColumn_->removeAll();
  float y = Screen.TOP + 280;
  for (const db::MyItem& held : state_.equipment.equipped) {
    auto picture = place(*equipColumn_, "images/item/" + held.item_id + ".png", 70, 70, Screen.LEFT + 45, y);
    // At 0.9 a picture of 70 shows 63 high, which leaves 7 between neighbours.
    picture->xScale = picture->yScale = 0.9f;
    picture->alpha = 0.8f;
    const data::Row* item = data::getItem(held.item_id);
    // A count appears only for a stack of two or more whose item row is found and does not set
    // "is_nodel"; a row without that value counts as 0. An unknown item still gets its picture, as
    // that needs only the id.
    if (held.num > 1 && item && item->number("is_nodel").value_or(0) == 0)
      label(*equipColumn_, "x" + std::to_string(held.num), 20, Screen.LEFT + 70, y + 20, 1);
    y += 70;
  }
}

// The built order, mended where a later layer must sit lower: the reel buttons
// under the tension panel and the lever, the lever over the footer's bar, the
// tackle box under the footer and the success screen.
void Play::stackLayers() {
  // Looks for `above` among the view's direct children and inserts the node at its index, which
  // pushes `above` one layer up. If `above` is not a direct child, nothing moves.
  auto moveBelow = [this](const std::shared_ptr<engine::Node>& node, const engine::Node& above) {
    const auto& children = view().children();
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i].get() == &above) {
        // The insertion changes the very list that `children` refers to, so the loop must end
        // here.
        view().insert(i, node);
        return;
      }
  };
  // The panel, controls, footer, tackle box and footer layer are all dereferenced from here on, so
  // they must be built before this runs.
  moveBelow(tensionPanel_->node(), controls_->hitFlash());
  footer_->holdAboveBar(controls_->controller());
  moveBelow(tackleBox_->node(), *footerLayer_);
}

// The burst of a record-size catch, from the reel button's place.
void Play::buildSparks() {
  // The loop takes the members' addresses, so it can fill each one in place and tell red from blue
  // by comparing pointers.
  for (auto* emitter : {&sparkRed_, &sparkBlue_}) {
    const std::string picture =
        std::string("images/particle/") + (emitter == &sparkRed_ ? "fireball_red.png" : "fireball_blue.png");
    const engine::Color shift{-25 / 255.0f, -50 / 255.0f, -75 / 255.0f, 0};
    const engine::ParticleKind slow{.image = picture, .imageWidth = 512, .imageHeight = 512, .speed = 80,
                                    .speedVariation = 360, .speedChange = 0.3f, .rotationVariation = 180,
                                    .rotationChange = 20, .alphaStart = 0, .alphaVariation = 0.25f, .fadeIn = 0.6f,
                                    .fadeOut = -0.75f, .fadeOutAfter = 250, .scaleStart = 0.1f,
                                    .scaleVariation = 0.5f, .scaleGrowth = 8.5f, .radius = 6,
                                    .blend = engine::BlendMode::Screen, .life = 1500, .colorShift = shift,
                                    .duration = 400};
    // Both kinds go into the same emitter with the same picture and duration. This one adds its
    // light where the other screens it, and begins to shrink at 400, just when it begins to fade
    // out.
    const engine::ParticleKind bright{.image = picture, .imageWidth = 512, .imageHeight = 512, .speed = 75,
                                      .speedVariation = 15, .speedChange = -2, .rotationVariation = 360,
                                      .rotationChange = -20, .rotateWithEmitter = true, .alphaStart = 0,
                                      .alphaVariation = 0.25f, .fadeIn = 1, .fadeOut = -2, .fadeOutAfter = 400,
                                      .scaleStart = 0.1f, .scaleVariation = 0.2f, .scaleGrowth = 0.5f,
                                      .scaleShrink = -0.01f, .shrinkAfter = 400, .radius = 30,
                                      .blend = engine::BlendMode::Add, .life = 2000, .colorShift = shift,
                                      .duration = 400};
    *emitter = App->newEmitter(&view(), {slow, bright});
    (*emitter)->id = emitter == &sparkRed_ ? "sparks_red" : "sparks_blue";
    (*emitter)->x = Screen.CENTER_X;
    (*emitter)->y = Screen.BOTTOM - 450;
  }
}

void Play::buildDebugOverlay() {
  // The overlay gets a callback for the distance rather than the scene itself. It captures `this`,
  // so it must not be called once this Play is gone.
  debug_ = std::make_unique<DebugOverlay>(view(), state_, [this] { showDistance(); });
}

}  // namespace game::source::play
