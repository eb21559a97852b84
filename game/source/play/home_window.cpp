/*
 * Builds the go-home window once, hidden, and shows it on demand in one of two forms. show() dims
 * the scene, picks the body text and pops the window in. From there the close button hides it and
 * calls closed_, while the yes button runs goHome(), which raises state_.leaving and changes
 * scene. That shared flag also stops show() from opening the window again.
 */
#include "game/source/play/home_window.h"

#include <utility>

#include "engine/runtime/runtime.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"

namespace game::source::play {

HomeWindow::HomeWindow(engine::Group& parent, game::play::PlayState& state, std::function<void()> closed)
    : state_(state), closed_(std::move(closed)) {
  build(parent);
}

void HomeWindow::build(engine::Group& parent) {
  dim_ = share::newDim(parent);
  window_ = engine::newGroup(&parent);
  window_->x = Screen.CENTER_X;
  window_->y = Screen.CENTER_Y - 100;
  window_->insert(utils::createWindow(700, 260));
  // Shadowed labels in the windows' font, as the footer's windows have.
  utils::ShadowLabel title;
  utils::trimFont(*window_, title, utils::getLang("play", 240), 0, -90, Font, 36, 2, "center");
  utils::colorFont(title, 1, 0.38f, 0.38f);
  utils::trimFont(*window_, body_, utils::getLang("play", 250), 0, -20, Font, 28, 2, "center");
  utils::fitFont(body_, 620);
  auto yes = engine::newImage(
      {.x = 0, .y = 70, .width = 270, .height = 89, .id = "btn_home_yes", .parent = window_.get()},
      "images/btn/btn_yes.png");
  yes->onTouch = share::buttonListener([this](engine::Node&) { goHome(); }, {.sound = ""});
  close_ = engine::newImage(
      {.x = 320, .y = -100, .width = 80, .height = 80, .id = "btn_home_close", .parent = window_.get()},
      "images/btn/btn_close_small.png");
  // closed_ is called without a check, so the constructor must be given a callable. It runs after
  // hide() has started the closing.
  close_->onTouch = share::buttonListener([this](engine::Node&) {
    hide();
    closed_();
  });
  window_->isVisible = false;
  window_->alpha = 0;
}

void HomeWindow::show(bool forced) {
  if (state_.leaving) return;
  share::showDim(dim_, "play_dim");
  utils::changeFont(body_, utils::getLang("play", forced ? 260 : 250));
  // One label serves both texts, so its scale goes back to 1 before fitting; otherwise the fit
  // made for the previous text would carry over.
  utils::scaleFont(body_, 1, 1);
  utils::fitFont(body_, 620);
  close_->isVisible = !forced;
  share::popIn(window_, "homeWindow");
}

void HomeWindow::hide() {
  share::hideDim(dim_, "play_dim");
  share::popOut(window_, "homeWindow");
}

void HomeWindow::goHome() {
  // A second tap during the scene change stops here, so the day's fish are reset and the scene is
  // changed once.
  if (goneHome_) return;
  goneHome_ = true;
  state_.leaving = true;
  sound::playSound("click");
  sound::playSound("door");
  hide();
  db::resetTodayFish();
  sound::stopMusic("sea", {.time = 500});
  App->gotoScene("source.indicate",
                 {.effect = engine::SceneEffect::CrossFade,
                  .time = 300,
                  .params = {{"page", "source.home"},
                             {"text", nlohmann::json::array({utils::getLang("play", 390)})},
                             {"showtime", 3000},
                             {"stopMusicName", "battle"}}});
}

}  // namespace game::source::play
