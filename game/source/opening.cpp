/*
 * Runs the title scene from the brand splash to the choice of control. onCreate() builds all parts
 * up front and hidden: title, tutorial prompt, control choice and the game's exit dialog. A timer
 * then starts the title's chain of tweens, in which each step begins the next. Every button of the
 * scene reports to onButton(), which goes by its id: Start opens the control choice directly, the
 * tutorial link goes through the prompt. choose() stores the control, restarts the tutorial when
 * needed and leaves for the home scene. promptOpen_ and choiceOpen_ decide whether a tap still
 * counts.
 */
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
#include "game/source/indicate.h"
#include "game/source/indicate/material_cache.h"

namespace game::opening {

// How far the picture is larger than the screen, not below 0. A picture of 1080 x 1400 on a screen
// of 720 x 1280 gives 360 and 120.
Excess backgroundExcess(float pictureWidth, float pictureHeight) {
  return {std::max(0.0f, pictureWidth - Screen.WIDTH), std::max(0.0f, pictureHeight - Screen.HEIGHT)};
}

// Switches between two stops, the picture's top left corner and its bottom right one, judged by x
// alone. With LEFT and TOP at 0 and an excess of 360 x 120, a start at x = -180 goes to (-360,
// -120), from there to (0, 0), and then back again.
PanTarget nextPan(float x, const Excess& excess) {
  if (x <= Screen.LEFT - excess.width) return {Screen.LEFT, Screen.TOP};
  return {Screen.LEFT - excess.width, Screen.TOP - excess.height};
}

// All the writes share one transaction, so they take effect with the commit at the end. The single
// item is taken off after the loop, which makes that the last word on it even if the starting
// items put it on. A failed commit is logged and the caller goes on.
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

using share::kTitleGold;
using share::kWarning;

// A shadowed label: centred, in the system font, squeezed when asked.
utils::ShadowLabel label(engine::Group& group, const std::string& text, float x, float y, float size,
                         float squeeze, const std::string& font = Font) {
  // The squeeze narrows the text in width and leaves its height alone.
  utils::ShadowLabel made;
  utils::trimFont(group, made, text, x, y, font, size, 2, "center");
  utils::scaleFont(made, squeeze, 1);
  return made;
}

// The dialog lies in the overlay, placed on the content area.
const engine::Placement kExitClose{.x = 680, .y = 530, .width = 80, .height = 80, .id = "btn_exit_close"};
// Yes covers x from 85 to 355 and No from 365 to 635, which leaves 10 between them.
const engine::Placement kExitYes{.x = 220, .y = 730, .width = 270, .height = 89, .id = "btn_exit_yes"};
const engine::Placement kExitNo{.x = 500, .y = 730, .width = 270, .height = 89, .id = "btn_exit_no"};

}  // namespace

// The dialog belongs to the overlay and not to the scene, so one from an earlier title may still
// be there; it is removed first, to keep a single one. exitGroup is a weak pointer and does not
// keep the dialog alive. It is left hidden and transparent until it is asked for.
void buildGameExit() {
  if (auto earlier = exitGroup.lock()) earlier->removeSelf();
  auto dialog = engine::newGroup(&App->overlay());
  dialog->alpha = 0;
  dialog->isVisible = false;
  exitGroup = dialog;

  // Visible from the start, because the dialog around it is hidden and the two appear together.
  share::newDim(*dialog, 0.5f)->isVisible = true;
  dialog->insert(utils::createWindow(700, 280, 360, 640));
  // The window is 280 high around y = 640, so its top edge is at 500; title and text are placed 45
  // and 130 below that.
  utils::ShadowLabel title = label(*dialog, utils::getLang("opening", 30), 360, 500 + 45, 50, 1);
  utils::colorFont(title, kTitleGold.r, kTitleGold.g, kTitleGold.b);
  label(*dialog, utils::getLang("opening", 40), 360, 500 + 130, 35, 0.8f);

  // The dialog outlives the title, so its buttons know nothing of it.
  auto act = share::buttonListener([](engine::Node& button) {
    // One listener serves all three buttons. Yes ends the game; No and the corner button both just
    // close the dialog.
    if (button.id == "btn_exit_yes") {
      utils::endGame();
    } else {
      utils::closeGameExit();
    }
  });
  engine::newImage(kExitClose.in(dialog.get()), "images/btn/btn_close_small.png")->onTouch = act;
  engine::newImage(kExitYes.in(dialog.get()), "images/btn/btn_yes.png")->onTouch = act;
  engine::newImage(kExitNo.in(dialog.get()), "images/btn/btn_no.png")->onTouch = act;
}

}  // namespace game::opening

namespace game::source {

namespace {

using opening::kTitleGold;
using opening::kWarning;

// Used for the placement and for the pan's excess alike. On the content area, centring gives the
// corner at (720 - 1080) / 2 = -180 and (1280 - 1400) / 2 = -60, the numbers in kBackground.
constexpr float kPictureWidth = 1080, kPictureHeight = 1400;

// Places on the 720 x 1280 content area; those against the screen's edges are
// placed as the scene is built. The background starts centred on the screen.
const engine::Placement kBackground{
    .x = -180, .y = -60, .width = kPictureWidth, .height = kPictureHeight, .anchorX = 0, .anchorY = 0};
// Starts 800 below its place; startTitle() brings it up to kLogoY.
const engine::Placement kLogo{.x = 360, .y = 340 + 800, .width = 772, .height = 280};
// Held by its left edge and started 300 to the right of kSubLogoX, from where showButtons() slides
// it in.
const engine::Placement kSubLogo{.x = 600, .y = 420, .width = 700, .height = 52, .anchorX = 0};
const engine::Placement kStart{.x = 360, .y = 710, .width = 500, .height = 140, .id = "start"};
const engine::Placement kSplash{.x = 360, .y = 640, .width = 420, .height = 217};
constexpr float kLogoX = 360, kLogoY = 340, kSubLogoX = 300;

// The tutorial prompt, around its centre at the screen's centre.
const engine::Placement kWindow{.x = 360, .y = 640};
constexpr float kPromptTextWidth = 640;  // the 700 wide frame, less a margin each side
// Yes and No share this place and this id; buildPrompt() shows just one of them.
const engine::Placement kPromptAnswer{.y = 80, .width = 270, .height = 89, .id = "tutorial_btn_yes"};
const engine::Placement kPromptClose{
    .x = 310, .y = -100, .width = 80, .height = 80, .id = "tutorial_btn_close"};

// The control choice: the gyroscope at the left, touch at the right, or touch
// alone in the middle.
const engine::Placement kGyroButton{.x = 220, .y = 720, .id = "control_btn_gyro"};
const engine::Placement kTouchButton{.x = 500, .y = 720, .id = "control_btn_touch"};
// The same id as the right-hand touch button, so onButton() need not know which of the two was
// offered.
const engine::Placement kOnlyTouchButton{.x = 360, .y = 720, .id = "control_btn_touch"};
constexpr float kControlLabelBelow = 140;

}  // namespace

// The settings are loaded first because the title's pictures depend on the language. isTutorialGo_
// must be set before buildPrompt(), which picks its message and button by it, and excess_ before
// the first pan().
void Opening::onCreate(const nlohmann::json& params) {
  config::loadConfig();
  isTutorialGo_ = user::profile.area_id == init::defaultAreaID;
  excess_ = opening::backgroundExcess(kPictureWidth, kPictureHeight);

  buildTitle(valueOr<bool>(params, "skipBrand", false));
  buildPrompt();
  buildControlChoice();
  view().insert(share::header(std::string(), true));
  opening::buildGameExit();
  // A scene that sends the player back here can name the reason. Without the parameter the string
  // is empty and neither message appears.
  const std::string unreachable = valueOr<std::string>(params, "unreachable", "");
  if (unreachable == "network") share::showNoNetwork();
  if (unreachable == "server") share::showServerUnreachable();

  sound::playMusic("opening", {.time = 50});
  TimerArr["opening_title"] = startTimer(kTitleDelayMs, [this](const engine::TimerEvent&) { startTitle(); });
}

void Opening::buildTitle(bool skipBrand) {
  engine::Group& v = view();
  background_ = engine::newImage(kBackground.in(&v), "images/opening/background.jpg");
  fish_ = engine::newImage(
      {.x = 360, .y = Screen.BOTTOM, .width = 1025, .height = 764, .anchorY = 1, .parent = &v},
      "images/opening/fish.png");
  // The logo flies in from below, spinning, from almost nothing.
  logo_ = engine::newImage(kLogo.in(&v), "images/opening/logo.png");
  logo_->xScale = logo_->yScale = 0.01f;
  logo_->rotation = 360;
  subLogo_ = engine::newImage(kSubLogo.in(&v), "images/opening/logo_sub.png");
  start_ = engine::newImage(kStart.in(&v), "images/opening/taptostart.png");
  const bool japanese = config::setting.lang == "jpn";
  tutorialLink_ = engine::newImage(
      {.x = 360, .y = Screen.BOTTOM - 300, .width = 600, .height = 140, .id = "tutorial", .parent = &v},
      japanese ? "images/opening/taptotutorial_jp.png" : "images/opening/taptotutorial_en.png");
  mark_ = engine::newImage(
      {.x = Screen.RIGHT - 110, .y = Screen.BOTTOM - 70, .width = 183, .height = 55, .parent = &v},
      "images/opening/brand_logo.png");
  // All parts exist from the start and are merely transparent. The tweens of startTitle(),
  // showButtons() and pulse() bring them up one after the other.
  for (const auto& hidden : {background_, fish_, logo_, subLogo_, start_, tutorialLink_, mark_})
    hidden->alpha = 0;

  auto act = [this](engine::Node& button) { onButton(button); };
  start_->onTouch = share::buttonListener(act, {.sound = "start"});
  tutorialLink_->onTouch = share::buttonListener(act);

  splash_ = engine::newImage(kSplash.in(&v), "images/opening/start_brand_logo.png");
  splash_->xScale = splash_->yScale = 0.9f;
  // Skipping hides the splash but leaves the title's timer as it is, so the title starts after the
  // same delay either way.
  if (skipBrand) {
    splash_->isVisible = false;
  } else {
    App->tweens().to(splash_, {.time = 1600, .xScale = 1.0f, .yScale = 1.0f, .alpha = 0.0f});
  }
}

// Its dim layer lies under the window, full size, while the window grows.
void Opening::buildPrompt() {
  promptDim_ = share::newDim(view(), 0.5f);
  prompt_ = engine::newGroup(&view());
  engine::place(prompt_, kWindow);
  prompt_->isVisible = false;
  engine::Group& window = *prompt_;
  window.insert(utils::createWindow(700, 260));
  // The window is 260 high around the group's centre, so its top edge is at -130 and the title
  // sits 45 below it.
  utils::ShadowLabel title = opening::label(window, utils::getLang("opening", 10), 0, -130 + 45, 50, 0.8f);
  utils::colorFont(title, kWarning.r, kWarning.g, kWarning.b);
  // A long message is narrowed further to stay inside the frame.
  utils::ShadowLabel message =
      opening::label(window, utils::getLang("opening", isTutorialGo_ ? 20 : 50), 0, -10, 40, 0.8f);
  utils::fitFont(message, kPromptTextWidth);

  auto act = [this](engine::Node& button) { onButton(button); };
  // Both buttons are made at the same spot and isTutorialGo_ decides which one is seen. They carry
  // the same id, so a tap on No also reaches the "tutorial_btn_yes" branch of onButton(), which
  // tests isTutorialGo_ again and then just closes the prompt.
  auto yes = engine::newImage(kPromptAnswer.in(&window), "images/btn/btn_yes.png");
  auto no = engine::newImage(kPromptAnswer.in(&window), "images/btn/btn_no.png");
  yes->isVisible = isTutorialGo_;
  no->isVisible = !isTutorialGo_;
  yes->onTouch = no->onTouch = share::buttonListener(act, {.sound = "start"});
  engine::newImage(kPromptClose.in(&window), "images/btn/btn_close_small.png")->onTouch =
      share::buttonListener(act);
}

// On a device without a gyroscope only the touch control is offered.
void Opening::buildControlChoice() {
  choice_ = engine::newGroup(&view());
  choice_->alpha = 0;
  engine::Group& group = *choice_;
  // Part of the group, so it fades in with the buttons when openControlChoice() raises the group's
  // alpha.
  auto dim =
      engine::newRect({.x = 360, .y = 640, .width = Screen.WIDTH, .height = Screen.HEIGHT, .parent = &group});
  dim->fill = {0, 0, 0, 0.5f};
  utils::ShadowLabel title = opening::label(group, "Choose control", 360, 640 - 140, 80, 0.8f, FontNum);
  utils::colorFont(title, kTitleGold.r, kTitleGold.g, kTitleGold.b);

  auto act = [this](engine::Node& button) { onButton(button); };
  // Adds one button with its name below it. The id comes with the placement, and onButton() tells
  // the controls apart by that.
  auto offer = [&](const engine::Placement& at, const char* file, const char* name) {
    engine::newImage(at.in(&group), file)->onTouch = share::buttonListener(act);
    opening::label(group, name, at.x, at.y + kControlLabelBelow, 40, 0.8f, FontNum);
  };
  const bool gyroscope = App->device().hasGyroscope();
  if (gyroscope) offer(kGyroButton, "images/opening/btn_gyro.png", "Gyrosensor");
  offer(gyroscope ? kTouchButton : kOnlyTouchButton, "images/opening/btn_touch.png", "Touch");
}

// Two chains run side by side. The logo takes 600 + 300 ms and then calls showButtons(); the
// background fades in over 1300 ms and then starts the fish, the brand mark and the pan. The
// buttons therefore begin to appear before the background is complete.
void Opening::startTitle() {
  App->tweens().to(logo_, {.time = 600,
                           .easing = engine::Easing::InOutQuad,
                           .x = kLogoX,
                           .y = kLogoY,
                           .xScale = 1.3f,
                           .yScale = 1.3f,
                           .rotation = 0.0f,
                           .alpha = 0.2f,
                           .onComplete = [this] {
                             // The logo drops from 1.3 to below its final size; showButtons() then
                             // settles it at 1.0.
                             App->tweens().to(logo_, {.time = 300,
                                                      .easing = engine::Easing::InExpo,
                                                      .xScale = 0.9f,
                                                      .yScale = 0.9f,
                                                      .alpha = 1.0f,
                                                      .onComplete = [this] { showButtons(); }});
                           }});
  App->tweens().to(background_,
                   {.time = 1300, .easing = engine::Easing::InOutQuad, .alpha = 1.0f, .onComplete = [this] {
                      App->tweens().to(fish_, {.time = 600,
                                               .easing = engine::Easing::InOutQuad,
                                               .xScale = 1.0f,
                                               .yScale = 1.0f,
                                               .alpha = 1.0f});
                      App->tweens().to(mark_,
                                       {.time = 800, .easing = engine::Easing::InOutQuad, .alpha = 1.0f});
                      pan();
                    }});
}

// Start and the tutorial link take touches from here on: until now they were
// at alpha 0.
void Opening::showButtons() {
  App->tweens().to(logo_, {.time = 50, .easing = engine::Easing::InOutQuad, .xScale = 1.0f, .yScale = 1.0f});
  App->tweens().to(
      subLogo_,
      {.time = 200, .easing = engine::Easing::OutBack, .x = kSubLogoX, .alpha = 1.0f, .onComplete = [this] {
         pulse();
       }});
}
// Repeats without end: each leg calls pan() again when it finishes, and the next target follows
// from where the picture then is. The first leg starts in the middle and covers half the way in
// the same time, so it moves at half the speed.
void Opening::pan() {
  opening::PanTarget target = opening::nextPan(background_->x, excess_);
  App->tweens().to(background_,
                   {.time = kPanMs, .x = target.x, .y = target.y, .onComplete = [this] { pan(); }});
}

// Only a player who has been through the tutorial sees its link.
void Opening::pulse() {
  // The limit lies a little above 0.2 so that rounding in a finished tween does not matter. Start
  // goes from 0 to 1, then to 0.2, then back to 1, and so on. The link gets the same target but no
  // callback of its own, as Start's tween drives them both.
  const float alpha = start_->alpha < 0.21f ? 1.0f : 0.2f;
  App->tweens().to(
      start_,
      {.time = 2000, .easing = engine::Easing::InOutQuad, .alpha = alpha, .onComplete = [this] { pulse(); }});
  if (user::profile.is_tutorial_done == 1)
    App->tweens().to(tutorialLink_, {.time = 2000, .easing = engine::Easing::InOutQuad, .alpha = alpha});
}

// The answers of the prompt and of the control choice count only while their flag is set, so a tap
// that comes after the prompt was closed, or after a control was accepted, does nothing.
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
    // Passes 1 for the gyroscope and 0 for touch, the value that choose() stores.
    if (choiceOpen_) choose(id == "control_btn_gyro" ? 1 : 0);
  }
}

void Opening::openPrompt() {
  promptOpen_ = true;
  share::showDim(promptDim_, "opening_prompt_dim");
  share::popIn(prompt_, "opening_prompt");
}

void Opening::closePrompt() {
  // Cleared before the window starts to go, so a second tap on its buttons is ignored from this
  // moment.
  promptOpen_ = false;
  share::hideDim(promptDim_, "opening_prompt_dim");
  share::popOut(prompt_, "opening_prompt");
}

// Remembers whether the player came through the prompt, since choose() restarts the tutorial in
// that case. The title parts are hidden by isVisible and not by alpha, because pulse() keeps
// running and would raise the alpha of Start and the link again.
void Opening::openControlChoice(bool tutorial) {
  is_tutorial_ = tutorial;
  for (const auto& title : {logo_, subLogo_, start_, tutorialLink_}) title->isVisible = false;
  choiceOpen_ = true;
  App->tweens().to(choice_, {.time = 150, .easing = engine::Easing::OutBack, .alpha = 1.0f});
}

// The control is stored even when the network keeps the player here, so a
// second choice simply replaces it. Offline, a player whose area is all on
// the device goes on, as nothing is left to fetch.
void Opening::choose(int usegyro) {
  db::setSettingGyro(usegyro);
  // Being offline stops the player only when the area is not complete on the device. choiceOpen_
  // stays set on this way out, so the buttons go on working for another try.
  if (!utils::isNetworkOn() && !indicate::canGoOffline(user::profile.area_id)) {
    share::showNoNetwork();
    return;
  }
  choiceOpen_ = false;
  // Applies to a player who has not finished the tutorial, even one who pressed Start, and to one
  // who asked for it again in the prompt.
  if (user::profile.is_tutorial_done == 0 || is_tutorial_) opening::restartTutorial();
  // Comes after restartTutorial(), so whatever it reads from the database already has the changes
  // committed there.
  user::loadUdb();
  openLoadingScreen({.page = "source.home",
                     .text = {utils::getLang("opening", 60)},
                     .showtime = 2000,
                     .effecttime = 2000,
                     .stopMusicName = "opening",
                     .load_data = true});
}

}  // namespace game::source
