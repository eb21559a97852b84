#include "game/source/opening.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/init.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"

namespace game::opening {

Excess backgroundExcess(float pictureWidth, float pictureHeight) {
  return {std::max(0.0f, pictureWidth - static_cast<float>(Screen.WIDTH)),
          std::max(0.0f, pictureHeight - static_cast<float>(Screen.HEIGHT))};
}

PanTarget nextPan(float x, const Excess& excess) {
  const float left = static_cast<float>(Screen.LEFT), top = static_cast<float>(Screen.TOP);
  if (x <= left - excess.width) return {left, top};
  return {left - excess.width, top - excess.height};
}

void restartTutorial() {
  db::Transaction change;
  db::resetTutorial();
  db::setTutorial(0);
  db::setTentionAlign("left");
  for (const init::StartingItem& item : init::defaultItem) db::updateMyItemEquip(item.item_id, item.is_equip);
  db::updateMyItemDequip("IC0006");
  if (!change.commit()) utils::log("opening: the tutorial could not be started over");
}

namespace {

constexpr engine::Color kTitleGold = engine::Color::rgb(255, 192, 0);
constexpr engine::Color kWarning = engine::Color::rgb(255, 96, 96);

float cx() {
  return static_cast<float>(Screen.CENTER_X);
}
float cy() {
  return static_cast<float>(Screen.CENTER_Y);
}

std::shared_ptr<engine::Image> image(engine::Group& group, const std::string& file, float width, float height,
                                     float x, float y, const char* id = "") {
  auto made = engine::newImage(&group, file, width, height);
  made->x = x;
  made->y = y;
  made->id = id;
  return made;
}

// A shadowed label: centred, in the system font, squeezed when asked.
utils::ShadowLabel label(engine::Group& group, const std::string& text, float x, float y, float size,
                         float squeeze, const std::string& font = Font) {
  utils::ShadowLabel made;
  utils::trimFont(group, made, text, x, y, font, size, 2, "center");
  utils::scaleFont(made, squeeze, 1);
  return made;
}

}  // namespace

void buildGameExit() {
  if (auto earlier = exitGroup.lock()) earlier->removeSelf();
  auto dialog = engine::newGroup(&App->overlay());
  dialog->alpha = 0;
  dialog->isVisible = false;
  exitGroup = dialog;

  auto dim = share::newDim(*dialog, 0.5f);
  dim->isVisible = true;
  const float top = cy() - 140, bottom = cy() + 140;
  dialog->insert(utils::createWindow(700, 280, cx(), cy()));
  utils::ShadowLabel title = label(*dialog, utils::getLang("opening", 30), cx(), top + 45, 50, 1);
  utils::colorFont(title, kTitleGold.r, kTitleGold.g, kTitleGold.b);
  label(*dialog, utils::getLang("opening", 40), cx(), top + 130, 35, 0.8f);

  // The dialog outlives the title, so its buttons know nothing of it.
  auto act = [](engine::Node& button) {
    if (button.id == "btn_exit_yes") {
      utils::endGame();
    } else {
      utils::closeGameExit();
    }
  };
  image(*dialog, "images/btn/btn_close_small.png", 80, 80, cx() + 320, top + 30, "btn_exit_close")->onTouch =
      share::buttonListener(act);
  image(*dialog, "images/btn/btn_yes.png", 270, 89, cx() - 140, bottom - 50, "btn_exit_yes")->onTouch =
      share::buttonListener(act);
  image(*dialog, "images/btn/btn_no.png", 270, 89, cx() + 140, bottom - 50, "btn_exit_no")->onTouch =
      share::buttonListener(act);
}

}  // namespace game::opening

namespace game::source {

namespace {

using opening::cx;
using opening::cy;
using opening::image;
using opening::kTitleGold;
using opening::kWarning;

constexpr float kPictureWidth = 1080, kPictureHeight = 1400;

}  // namespace

void Opening::create(const nlohmann::json& params) {
  Page = "opening";
  config::loadConfig();
  previous_ = App->scenes().current();
  isTutorialGo_ = user::profile.area_id == init::defaultAreaID;
  excess_ = opening::backgroundExcess(kPictureWidth, kPictureHeight);

  const bool skipBrand = params.is_object() && params.value("skipBrand", nlohmann::json()) == true;
  buildTitle(skipBrand);
  buildPrompt();
  buildControlChoice();
  view().insert(share::header(std::string(), true));
  opening::buildGameExit();

  sound::playMusic("opening", {.time = 50});
  TimerArr["opening_title"] =
      App->timers().start(kTitleDelayMs, [this](const engine::TimerEvent&) { startTitle(); });
}

void Opening::didShow(const nlohmann::json&) {
  if (!previous_.empty() && previous_ != "source.opening") App->removeScene(previous_);
}

void Opening::willHide() {
  utils::transitionCancelArray();
  utils::timerCancelArray();
}

void Opening::buildTitle(bool skipBrand) {
  engine::Group& v = view();
  const float bottom = static_cast<float>(Screen.BOTTOM), right = static_cast<float>(Screen.RIGHT);
  background_ = image(v, "images/opening/background.jpg", kPictureWidth, kPictureHeight, cx() - kPictureWidth / 2,
                      cy() - kPictureHeight / 2);
  background_->anchorX = background_->anchorY = 0;
  fish_ = image(v, "images/opening/fish.png", 1025, 764, cx(), bottom);
  fish_->anchorY = 1;
  // The logo flies in from below, spinning, from almost nothing.
  logo_ = image(v, "images/opening/logo.png", 772, 280, cx(), cy() - 300 + 800);
  logo_->xScale = logo_->yScale = 0.01f;
  logo_->rotation = 360;
  subLogo_ = image(v, "images/opening/logo_sub.png", 700, 52, cx() + 240, cy() - 220);
  subLogo_->anchorX = 0;
  start_ = image(v, "images/opening/taptostart.png", 500, 140, cx(), cy() + 70, "start");
  const bool japanese = config::setting.lang == "jpn";
  tutorialLink_ = image(v, japanese ? "images/opening/taptotutorial_jp.png" : "images/opening/taptotutorial_en.png",
                        600, 140, cx(), bottom - 300, "tutorial");
  mark_ = image(v, "images/opening/brand_logo.png", 183, 55, right - 110, bottom - 70);
  for (const auto& hidden : {background_, fish_, logo_, subLogo_, start_, tutorialLink_, mark_}) hidden->alpha = 0;

  auto act = [this](engine::Node& button) { onButton(button); };
  start_->onTouch = share::buttonListener(act, {.sound = "start"});
  tutorialLink_->onTouch = share::buttonListener(act);

  splash_ = image(v, "images/opening/start_brand_logo.png", 420, 217, cx(), cy());
  splash_->xScale = splash_->yScale = 0.9f;
  if (skipBrand) {
    splash_->isVisible = false;
  } else {
    App->tweens().to(splash_, {.time = 1600, .xScale = 1.0f, .yScale = 1.0f, .alpha = 0.0f});
  }
}

// Built around the screen's centre, so that it springs open from there; its
// dim layer lies under it, full size, while the window grows.
void Opening::buildPrompt() {
  promptDim_ = share::newDim(view(), 0.5f);
  prompt_ = engine::newGroup(&view());
  prompt_->x = cx();
  prompt_->y = cy();
  prompt_->isVisible = false;
  engine::Group& window = *prompt_;
  window.insert(utils::createWindow(700, 260));
  utils::ShadowLabel title = opening::label(window, utils::getLang("opening", 10), 0, -130 + 45, 50, 0.8f);
  utils::colorFont(title, kWarning.r, kWarning.g, kWarning.b);
  opening::label(window, utils::getLang("opening", isTutorialGo_ ? 20 : 50), 0, -10, 40, 0.8f);

  auto act = [this](engine::Node& button) { onButton(button); };
  auto yes = image(window, "images/btn/btn_yes.png", 270, 89, 0, 130 - 50, "tutorial_btn_yes");
  auto no = image(window, "images/btn/btn_no.png", 270, 89, 0, 130 - 50, "tutorial_btn_yes");
  yes->isVisible = isTutorialGo_;
  no->isVisible = !isTutorialGo_;
  yes->onTouch = no->onTouch = share::buttonListener(act, {.sound = "start"});
  image(window, "images/btn/btn_close_small.png", 80, 80, 310, -100, "tutorial_btn_close")->onTouch =
      share::buttonListener(act);
}

// On a device without a gyroscope only the touch control is offered.
void Opening::buildControlChoice() {
  choice_ = engine::newGroup(&view());
  choice_->alpha = 0;
  engine::Group& group = *choice_;
  auto dim = engine::newRect(&group, cx(), cy(), static_cast<float>(Screen.WIDTH), static_cast<float>(Screen.HEIGHT));
  dim->fill = {0, 0, 0, 0.5f};
  utils::ShadowLabel title = opening::label(group, "Choose control", cx(), cy() - 140, 80, 0.8f, FontNum);
  utils::colorFont(title, kTitleGold.r, kTitleGold.g, kTitleGold.b);

  const bool gyroscope = App->device().hasGyroscope();
  auto act = [this](engine::Node& button) { onButton(button); };
  auto offer = [&](const char* file, const char* id, const char* name, float x) {
    image(group, file, 0, 0, x, cy() + 80, id)->onTouch = share::buttonListener(act);
    opening::label(group, name, x, cy() + 80 + 140, 40, 0.8f, FontNum);
  };
  if (gyroscope) offer("images/opening/btn_gyro.png", "control_btn_gyro", "Gyrosensor", cx() - 140);
  offer("images/opening/btn_touch.png", "control_btn_touch", "Touch", gyroscope ? cx() + 140 : cx());
}

void Opening::startTitle() {
  App->tweens().to(logo_, {.time = 600,
                           .easing = engine::Easing::InOutQuad,
                           .x = cx(),
                           .y = cy() - 300,
                           .xScale = 1.3f,
                           .yScale = 1.3f,
                           .rotation = 0.0f,
                           .alpha = 0.2f,
                           .onComplete = [this] {
                             App->tweens().to(logo_, {.time = 300,
                                                      .easing = engine::Easing::InExpo,
                                                      .xScale = 0.9f,
                                                      .yScale = 0.9f,
                                                      .alpha = 1.0f,
                                                      .onComplete = [this] { showButtons(); }});
                           }});
  App->tweens().to(background_, {.time = 1300, .easing = engine::Easing::InOutQuad, .alpha = 1.0f, .onComplete = [this] {
                                   App->tweens().to(fish_, {.time = 600,
                                                            .easing = engine::Easing::InOutQuad,
                                                            .xScale = 1.0f,
                                                            .yScale = 1.0f,
                                                            .alpha = 1.0f});
                                   App->tweens().to(mark_, {.time = 800, .easing = engine::Easing::InOutQuad, .alpha = 1.0f});
                                   pan();
                                 }});
}

// Start and the tutorial link take touches from here on: until now they were
// at alpha 0.
void Opening::showButtons() {
  App->tweens().to(logo_, {.time = 50, .easing = engine::Easing::InOutQuad, .xScale = 1.0f, .yScale = 1.0f});
  App->tweens().to(subLogo_, {.time = 200,
                              .easing = engine::Easing::OutBack,
                              .x = cx() - 60,
                              .alpha = 1.0f,
                              .onComplete = [this] { pulse(); }});
}

void Opening::pan() {
  opening::PanTarget target = opening::nextPan(background_->x, excess_);
  App->tweens().to(background_, {.time = kPanMs, .x = target.x, .y = target.y, .onComplete = [this] { pan(); }});
}

// Only a player who has been through the tutorial sees its link.
void Opening::pulse() {
  const float alpha = start_->alpha < 0.21f ? 1.0f : 0.2f;
  App->tweens().to(start_, {.time = 2000, .easing = engine::Easing::InOutQuad, .alpha = alpha, .onComplete = [this] { pulse(); }});
  if (user::profile.is_tutorial_done == 1)
    App->tweens().to(tutorialLink_, {.time = 2000, .easing = engine::Easing::InOutQuad, .alpha = alpha});
}

void Opening::onButton(engine::Node& button) {
  const std::string& id = button.id;
  if (id == "start") {
    openControlChoice(false);
  } else if (id == "tutorial") {
    openPrompt();
  } else if (id == "tutorial_btn_yes") {
    if (!promptOpen_) return;
    if (isTutorialGo_) {
      openControlChoice(true);
    } else {
      sound::playSound("click");
    }
    closePrompt();
  } else if (id == "tutorial_btn_close") {
    if (promptOpen_) closePrompt();
  } else if (id == "control_btn_gyro" || id == "control_btn_touch") {
    if (choiceOpen_) choose(id == "control_btn_gyro" ? 1 : 0);
  }
}

void Opening::openPrompt() {
  promptOpen_ = true;
  share::showDim(promptDim_, "opening_prompt_dim");
  share::popIn(prompt_, "opening_prompt");
}

void Opening::closePrompt() {
  promptOpen_ = false;
  share::hideDim(promptDim_, "opening_prompt_dim");
  share::popOut(prompt_, "opening_prompt");
}

void Opening::openControlChoice(bool tutorial) {
  is_tutorial_ = tutorial;
  for (const auto& title : {logo_, subLogo_, start_, tutorialLink_}) title->isVisible = false;
  choiceOpen_ = true;
  App->tweens().to(choice_, {.time = 150, .easing = engine::Easing::OutBack, .xScale = 1.0f, .yScale = 1.0f, .alpha = 1.0f});
}

// The control is stored even when the network keeps the player here, so a
// second choice simply replaces it.
void Opening::choose(int usegyro) {
  db::setSettingGyro(usegyro);
  if (!utils::isNetworkOn()) {
    share::showNoNetwork();
    return;
  }
  choiceOpen_ = false;
  if (user::profile.is_tutorial_done == 0 || is_tutorial_) opening::restartTutorial();
  user::loadUdb();
  App->gotoScene("source.indicate", {.effect = engine::SceneEffect::CrossFade,
                                     .time = 300,
                                     .params = {{"page", "source.home"},
                                                {"text", {utils::getLang("opening", 60)}},
                                                {"showtime", 2000},
                                                {"effecttime", 2000},
                                                {"stopMusicName", "opening"},
                                                {"load_data", true}}});
}

}  // namespace game::source
