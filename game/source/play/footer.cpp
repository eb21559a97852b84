/*
 * Builds the bar at the bottom of the fishing scene and the windows that open over it, and decides
 * which of them may be up together. A press on the bar goes through one handler, which closes
 * today's catches or the tackle box before the other opens and reaches the scene through the
 * FooterHost callbacks. The hint gives way to the advice and the empty-tackle notice: their open
 * flags block it, and closing either brings back its last text. Today's catches are read from the
 * database each time the list is built, and the free functions at the top turn a record into the
 * texts and scales shown.
 */
#include "game/source/play/footer.h"

#include <algorithm>
#include <map>

#include "engine/runtime/runtime.h"
#include "engine/widget/scroll_view.h"
#include "game/libs/config.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/utils.h"
#include "game/source/play/play.h"

namespace game::play {

namespace {

// std::less<> lets the map be searched with a string_view without making a string first. An
// unknown class gives an empty label.
std::string sizeLabel(std::string_view size) {
  static const std::map<std::string, std::string, std::less<>> labels{
      {"xs", "X-Small"}, {"s", "Small"}, {"m", "Medium"}, {"l", "Large"}, {"xl", "X-Large"}};
  auto found = labels.find(size);
  return found == labels.end() ? "" : found->second;
}

}  // namespace

TodayRowTexts todayRowTexts(const db::TodayFish& row) {
  TodayRowTexts texts;
  texts.badge = classBadge(row.cls_size);
  texts.count = "x " + std::to_string(row.num);
  // The name stays empty when the fish is not in the data; the other texts do not depend on it.
  if (const data::Row* fish = data::getFish(row.fish_id)) {
    texts.name = fish->text(config::setting.lang == "jpn" ? "name_jp" : "name_en");
  }
  texts.sizeLabel = sizeLabel(row.size);
  texts.length = utils::calcLength(row.max_length);
  texts.weight = utils::calcWeight(row.max_weight);
  texts.time = fightTimeText(row.fin_sec);
  return texts;
}

std::string thumbPath(std::string_view fish_id) {
  return "materials/thumb/" + std::string(fish_id) + "/thumb.png";
}

std::string thumbShadowPath(std::string_view fish_id) {
  return "materials/thumb/" + std::string(fish_id) + "/shadow.png";
}

std::optional<float> thumbScale(float width, float height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // The tightest limit wins: a 1000 x 600 picture gives 0.5 by width and 0.25 by height, so 0.25
  // is used. The check above keeps a zero size from being divided by.
  return std::min({1.0f, 500 / width, 150 / height});
}

bool switchHintsOff() {
  if (config::setting.ishint != 1) return false;
  // The save is written before the settings are loaded again, because mayShowHint and the test
  // above read config::setting and not the save.
  db::setSettingHint(0);
  config::loadConfig();
  return true;
}

bool mayShowHint(bool adviceShowing, bool noticeShowing) {
  return config::setting.ishint == 1 && !adviceShowing && !noticeShowing;
}

}  // namespace game::play

namespace game::source::play {

namespace {

const engine::Color kOrange{1, 0.64f, 0.25f, 1};
const engine::Color kTitleOrange{1, 0.75f, 0, 1};
const engine::Color kYellow{1, 1, 0, 1};

// Every pop-up window of the fishing scene sits this far above the screen's centre.
constexpr float kWindowAbove = 100;
constexpr float kSlideUpY = 180;  // top of a sliding window when it is up
constexpr double kSlideMs = 300;
constexpr double kOtherLeavesMs = 150;

// Worked out at each call, since it depends on the Screen values at run time, unlike the fixed
// upper position.
float slideDownY() {
  return static_cast<float>(Screen.CENTER_Y + 500);
}

std::string lang(double id) {
  return utils::getLang("play", id);
}

// A window group centred above the screen's centre, hidden until it pops in.
std::shared_ptr<engine::Group> newWindowGroup(engine::Group& layer) {
  auto group = engine::newGroup(&layer);
  group->x = static_cast<float>(Screen.CENTER_X);
  group->y = static_cast<float>(Screen.CENTER_Y) - kWindowAbove;
  group->alpha = 0;
  group->xScale = 0.8f;
  group->yScale = 0.1f;
  group->isVisible = false;
  return group;
}

// A full-size frame that swallows the touches under it.
std::shared_ptr<engine::RoundedRect> addFrame(engine::Group& window, float width, float height) {
  auto frame = window.insert(utils::createWindow(width, height));
  frame->id = "dummy";
  frame->onTouch = [](const engine::TouchEvent&) { return true; };
  return frame;
}

// Fitting comes last, once the text is in place. The default limit of 650 leaves 25 px free on
// either side of a 700 px window. The colour's alpha is not used.
void label(engine::Group& group, utils::ShadowLabel& text, const std::string& value, float x, float y,
           float size, std::optional<engine::Color> colour = std::nullopt, float maxWidth = 650) {
  utils::trimFont(group, text, value, x, y, Font, size, 2);
  if (colour) utils::colorFont(text, colour->r, colour->g, colour->b);
  utils::fitFont(text, maxWidth);
}

std::shared_ptr<engine::Image> button(engine::Group& group, const engine::Placement& at, const std::string& file,
                                      std::function<void(engine::Node&)> action) {
  auto image = engine::newImage(at.in(&group), file);
  image->onTouch = share::buttonListener(std::move(action));
  return image;
}

// A window that is still visible but faded below 0.1 no longer counts as showing. The advice and
// the notice use their own flags instead, which change as soon as opening or closing starts.
bool showing(const std::shared_ptr<engine::Group>& window) {
  return window->isVisible && window->alpha >= 0.1f;
}

}  // namespace

Footer::Footer(engine::Group& layer, engine::Group& column, FooterHost host)
    : layer_(layer), host_(std::move(host)) {
  // The groups join the layer in this order, which puts the bar after today's catches and the
  // three pop-up windows after the bar. The touch handlers made here capture this, so the Footer
  // must stay at one address while its nodes live.
  buildToday();
  buildFooter();
  buildHint();
  buildAdvice(column);
  buildNotice();
}

void Footer::buildFooter() {
  footer_ = engine::newGroup(&layer_);
  const float bottom = static_cast<float>(Screen.BOTTOM);
  const float centre = static_cast<float>(Screen.CENTER_X);
  engine::newImage({.x = centre, .y = bottom - 80, .width = 1080, .height = 160, .parent = footer_.get()},
                   "images/play/footer.png");
  // The id does double duty: it names the picture file and is what onFooterButton compares, so the
  // two must change together.
  const std::tuple<float, const char*, const char*> buttons[] = {
      {-180, "btn_fish", "Today's fishes"}, {0, "btn_setting", "Tackle Box"}, {180, "btn_home", "Go home"}};
  for (const auto& [dx, id, title] : buttons) {
    button(*footer_, {.x = centre + dx, .y = bottom - 77, .width = 150, .height = 90, .id = id},
           std::string("images/play/") + id + ".png", [this](engine::Node& pressed) { onFooterButton(pressed); });
    utils::ShadowLabel text;
    label(*footer_, text, title, centre + dx, bottom - 24, 22, kOrange);
    utils::scaleFont(text, 0.8f, 1);
  }
  // The children have screen coordinates, so the group's y is purely an offset: 150 is lowered and
  // 0 is in place.
  footer_->y = 150;
  footer_->alpha = 0;

  // The guard belongs to the layer and not to the bar's group, so it stays put while the bar
  // slides. It is invisible but takes touches, and it starts switched on, which blocks the buttons
  // until slideIn.
  guard_ = engine::newRect({.x = centre, .y = bottom - 80, .width = static_cast<float>(Screen.WIDTH),
                            .height = 160, .id = "dummy", .parent = &layer_});
  guard_->isVisible = false;
  guard_->isHitTestable = true;
  guard_->onTouch = [](const engine::TouchEvent&) { return true; };
}

void Footer::slideIn() {
  // Switched off as the slide begins, so the buttons can already be pressed on their way up.
  guard_->isHitTestable = false;
  TranArr["footer"] = App->tweens().to(footer_, {.time = 500, .easing = engine::Easing::OutQuad, .y = 0.0f,
                                                 .alpha = 1.0f});
}

void Footer::slideAway() {
  // Switched on before the bar moves, so that a press during the slide reaches no button.
  guard_->isHitTestable = true;
  TranArr["footer"] = App->tweens().to(footer_, {.time = 500, .easing = engine::Easing::OutQuad, .y = 150.0f});
}

// Does nothing until the tutorial is done. Each of the two sliding windows has a button that
// closes it when it is up and otherwise opens it, first sending the other one away.
void Footer::onFooterButton(engine::Node& pressed) {
  if (!host_.tutorialDone()) return;
  // Drops an opening that an earlier press left waiting. Without this, pressing the fish button
  // with the tackle box up and then the home button within 150 ms would still slide the list up.
  utils::timerCancel(TimerArr["execWIndow"]);
  TimerArr.erase("execWIndow");
  if (pressed.id == "btn_fish") {
    if (todayUp_) return closeToday();
    // Read again at each opening, so catches made since the last one are included.
    buildTodayList();
    if (host_.tackleBoxUp()) {
      host_.closeTackleBox();
      return afterTheOtherLeaves([this] { openToday(); });
    }
    return openToday();
  }
  if (pressed.id == "btn_setting") {
    if (host_.tackleBoxUp()) return host_.closeTackleBox();
    if (todayUp_) {
      closeToday();
      return afterTheOtherLeaves([this] { host_.openTackleBox(); });
    }
    return host_.openTackleBox();
  }
  if (pressed.id == "btn_home") {
    hideHint();
    host_.goHome();
  }
}

// The wait is half of the 300 ms that closeToday takes, so the new window sets off while the old
// one is still sliding down. The timer is kept under the key that onFooterButton cancels.
void Footer::afterTheOtherLeaves(std::function<void()> open) {
  TimerArr["execWIndow"] = App->timers().start(layer_, kOtherLeavesMs,
                                               [open = std::move(open)](const engine::TimerEvent&) { open(); });
}

// --- hint window ---

void Footer::buildHint() {
  hint_ = newWindowGroup(layer_);
  addFrame(*hint_, 700, 260);
  utils::ShadowLabel title;
  label(*hint_, title, "Hint", 0, -85, 40, kTitleOrange);
  label(*hint_, hintLabel_, lang(hintText_), 0, -10, 28);
  auto close = [this](engine::Node&) { hideHint(); };
  // The close button sits 30 px in from the frame's right and top edges: 350 - 320 and 130 - 100.
  // The advice and the notice keep the same distance for their own heights.
  button(*hint_, {.x = 320, .y = -100, .width = 80, .height = 80, .id = "btn_hint_close"},
         "images/btn/btn_close_small.png", close);
  const std::string noHint = config::setting.lang == "jpn" ? "btn_no_hint_jp" : "btn_no_hint_en";
  button(*hint_, {.x = 250, .y = 95, .width = 180, .height = 50, .id = "btn_hint_off"},
         "images/global/" + noHint + ".png", [this](engine::Node&) {
           // Closes the window only if the setting really changed, so a second tap during the fade
           // does not start another one.
           if (game::play::switchHintsOff()) share::popOut(hint_, "hint");
         });
}

// Without a text the last one is shown again, which is how the advice and the notice bring the
// hint back when they close. Nothing happens, not even the sound, while mayShowHint refuses.
void Footer::showHint(std::optional<double> text) {
  if (!game::play::mayShowHint(adviceShowing(), noticeShowing())) return;
  sound::playSound("hint");
  if (text) {
    hintText_ = *text;
    utils::changeFont(hintLabel_, lang(hintText_));
    utils::fitFont(hintLabel_, 650);
  }
  share::popIn(hint_, "hint");
}

void Footer::hideHint() {
  // The check keeps callers free to ask at any time, as a hidden window is not popped out again.
  if (hint_->isVisible) share::popOut(hint_, "hint");
}

bool Footer::hintShowing() const {
  return showing(hint_);
}

// --- tackle advice ---

void Footer::buildAdvice(engine::Group& column) {
  // The five equipped items stand 70 px apart from 280 px below the top.
  auto area = engine::newRect({.x = static_cast<float>(Screen.LEFT) + 45, .y = static_cast<float>(Screen.TOP) + 420,
                                .width = 90, .height = 350, .id = "btn_advice", .parent = &column});
  area->isVisible = false;
  area->isHitTestable = true;
  area->onTouch = share::buttonListener([this](engine::Node&) {
    if (!host_.tutorialDone()) return;
    // The hint must be taken down here, since mayShowHint only stops a new one from opening.
    hideHint();
    showAdvice(host_.advice());
  });

  advice_ = newWindowGroup(layer_);
  adviceFrame_ = addFrame(*advice_, 700, 400);
  label(*advice_, adviceTitle_, "Tackle Advice", 0, -155, 40, kTitleOrange);
  adviceIcon_ = engine::newImage({.x = -190, .y = -155, .width = 73, .height = 66, .parent = advice_.get()},
                                 "images/play/advice_ic.png");
  label(*advice_, adviceSizeList_, "", 0, -85, 35);
  label(*advice_, adviceLine1_, "", 0, -35, 35);
  label(*advice_, adviceLine2_, "", 0, 15, 27, kOrange);
  label(*advice_, adviceLine3_, "", 0, 50, 27, kOrange);
  auto close = [this](engine::Node&) {
    // Has to come before showHint: mayShowHint refuses as long as adviceOpen_ is set.
    hideAdvice();
    showHint();
  };
  adviceClose_ = button(*advice_, {.x = 320, .y = -170, .width = 80, .height = 80, .id = "btn_advice_close"},
                        "images/btn/btn_close_small.png", close);
  adviceYes_ = button(*advice_, {.x = 0, .y = 140, .width = 270, .height = 89, .id = "btn_advice_yes"},
                      "images/btn/btn_yes.png", close);
}

// Lays the one advice window out again for the given texts. It is tall when something does not
// suit and short when everything does. A call while it is open is ignored, so the texts on the
// screen stay as they are.
void Footer::showAdvice(const game::play::TackleAdvice& advice) {
  if (adviceShowing()) return;
  const bool tall = !advice.allSuit();
  // The frame stays centred on 0, so its top is minus half its height: -200 for 400 and -155 for
  // 310. The title and the buttons are placed from that edge; the yes button, for example, lands
  // at 140 or at 95.
  const float top = tall ? -200 : -155;  // the short form is 90 px lower
  const float lower = tall ? 0 : 35;
  adviceFrame_->height = tall ? 400 : 310;
  adviceIcon_->isVisible = tall;
  utils::pointFont(adviceTitle_, 0, top + 45);
  adviceClose_->y = top + 30;
  adviceYes_->y = -top - 60;
  const std::pair<utils::ShadowLabel*, const std::string*> lines[] = {
      {&adviceSizeList_, &advice.sizeList},
      {&adviceLine1_, &advice.line1},
      {&adviceLine2_, &advice.line2},
      {&adviceLine3_, &advice.line3}};
  // In the same order as the lines above. The tall form gives -85, -35, 15 and 50, the places set
  // in buildAdvice; the short form gives -5, 45, 60 and 95.
  const float ys[] = {top + 115 + lower, top + 165 + lower, top + 215, top + 250};
  for (std::size_t i = 0; i < 4; ++i) {
    utils::changeFont(*lines[i].first, *lines[i].second);
    // Back to full size before fitting, so that a squeeze made for an earlier long text does not
    // carry over.
    utils::scaleFont(*lines[i].first, 1, 1);
    utils::fitFont(*lines[i].first, 650);
    utils::pointFont(*lines[i].first, 0, ys[i]);
  }
  sound::playSound("advice");
  adviceOpen_ = true;
  share::popIn(advice_, "advice");
}

void Footer::hideAdvice() {
  // Cleared before the fade, so the hint or a new advice may open while this window is still
  // going.
  adviceOpen_ = false;
  share::popOut(advice_, "advice");
}

bool Footer::adviceShowing() const {
  return adviceOpen_;
}

// --- empty-tackle notice ---

void Footer::buildNotice() {
  notice_ = newWindowGroup(layer_);
  addFrame(*notice_, 700, 240);
  // Locals are enough here, because these texts are not changed after they are built. The advice
  // keeps its labels as members for showAdvice to rewrite.
  utils::ShadowLabel title, first, second;
  label(*notice_, title, "Empty", 0, -75, 40, kTitleOrange);
  label(*notice_, first, lang(70), 0, -10, 30);
  label(*notice_, second, lang(80), 0, 40, 30);
  button(*notice_, {.x = 320, .y = -90, .width = 80, .height = 80, .id = "btn_change_equip_close"},
         "images/btn/btn_close_small.png", [this](engine::Node&) {
           // Clears noticeOpen_ first, or mayShowHint would refuse the hint that follows.
           hideChangeEquip();
           showHint();
         });
}

void Footer::showChangeEquip() {
  if (noticeShowing()) return;
  sound::playSound("advice");
  noticeOpen_ = true;
  share::popIn(notice_, "change_equip");
}

void Footer::hideChangeEquip() {
  noticeOpen_ = false;
  share::popOut(notice_, "change_equip");
}

bool Footer::noticeShowing() const {
  return noticeOpen_;
}

// --- today's catches ---

void Footer::buildToday() {
  const float centre = static_cast<float>(Screen.CENTER_X);
  today_ = engine::newGroup(&layer_);
  today_->y = slideDownY();
  today_->isVisible = false;
  auto back = engine::newImage(
      {.x = centre, .y = 0, .width = 1080, .height = 920, .anchorY = 0, .id = "dummy", .parent = today_.get()},
      "images/play/option_bg.png");
  back->onTouch = [](const engine::TouchEvent&) { return true; };
  auto close = [this](engine::Node&) {
    if (host_.tutorialDone()) closeToday();
  };
  // Placed as the tackle box's title and close button, below the header's wave band.
  button(*today_, {.x = centre, .y = 50, .width = 350, .height = 86, .id = "btn_fishes_close"},
         "images/play/fishes_title.png", [this](engine::Node&) { closeToday(); });
  button(*today_, {.x = centre + 310, .y = 50, .width = 80, .height = 80, .id = "btn_fishes_close"},
         "images/btn/btn_close_small.png", close);
  // An empty group, so that the first buildTodayList has something to remove.
  todayRows_ = engine::newGroup(today_.get());
}

void Footer::buildTodayList() {
  // The whole group is replaced, which takes the old rows, the scroll view or the empty message
  // away in one go.
  todayRows_->removeSelf();
  todayRows_ = engine::newGroup(today_.get());
  std::vector<db::TodayFish> rows = db::getTodayFishList();
  const float centre = static_cast<float>(Screen.CENTER_X);
  if (rows.empty()) {
    utils::ShadowLabel empty;
    label(*todayRows_, empty, lang(60), centre, 460, 30, kYellow);
    return;
  }
  // Measured inside the sliding group, so the group's raised position is taken off: once the
  // window is up, the strip's top lies at CENTER_Y - 380 on the screen.
  const float top = static_cast<float>(Screen.CENTER_Y) - 380 - kSlideUpY;
  auto strip = engine::newScrollView(
      todayRows_.get(), App->touch(), App->tweens(),
      {.left = centre - 360, .top = top, .width = 720, .height = 850,
       .scrollHeight = 110 + (static_cast<float>(rows.size()) + 2) * 220, .horizontalScrollDisabled = true});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto row = strip->insert(engine::newGroup(nullptr));
    row->x = 360;
    // Rows are placed by their centres, 220 px apart, and the 216 px picture leaves a gap of 4.
    // With three rows the last centre is at 550 and the scroll height is 1210, which leaves room
    // to scroll the last row well up the strip.
    row->y = 110 + 220 * static_cast<float>(i);
    addTodayRow(*row, rows[i]);
  }
}

void Footer::addTodayRow(engine::Group& row, const db::TodayFish& fish) {
  const game::play::TodayRowTexts texts = game::play::todayRowTexts(fish);
  engine::newImage({.width = 720, .height = 216, .parent = &row}, "images/play/fishes_list_bg.png");
  if (!texts.badge.empty()) {
    engine::newImage({.x = -275, .y = -35, .width = 100, .height = 100, .parent = &row},
                     game::play::classBadgePath(texts.badge));
  }
  const std::filesystem::path materials = utils::dataFilepath();
  auto shadow = engine::newImageIn({.x = 4, .y = -21, .parent = &row}, materials,
                                   game::play::thumbShadowPath(fish.fish_id));
  auto thumb = engine::newImageIn({.y = -25, .parent = &row}, materials, game::play::thumbPath(fish.fish_id));
  // The pictures are made without a size, so thumb->width and thumb->height are what loading gave
  // them. When there is no size to fit, both keep their scale.
  if (std::optional<float> scale = game::play::thumbScale(thumb->width, thumb->height)) {
    thumb->xScale = thumb->yScale = *scale;
    // The shadow picture is drawn at twice the thumbnail's scale: 0.25 for one means 0.5 for the
    // other.
    shadow->xScale = shadow->yScale = 2 * *scale;
  }
  utils::ShadowLabel count, name, title, size, length, weight, seconds, unit;
  label(row, name, texts.name, -330, 70, 26, std::nullopt, 300);
  utils::anchorFont(name, 0, 0.5f);
  // Each text is placed at x 320 and then anchored by its right edge, so the figures line up on
  // the right whatever their width.
  const std::tuple<utils::ShadowLabel*, std::string, float, float, bool> right[] = {
      {&title, lang(30), -70, 20, false}, {&size, texts.sizeLabel, -35, 26, false},
      {&length, texts.length, 0, 26, true}, {&weight, texts.weight, 35, 26, true},
      {&unit, texts.time.unit, 70, 22, false}};
  for (const auto& [text, value, dy, fontSize, yellow] : right) {
    label(row, *text, value, 320, dy, fontSize, yellow ? std::optional(kYellow) : std::nullopt);
    utils::anchorFont(*text, 1, 0.5f);
  }
  // The unit must already be built, as its width decides where the number ends. With a unit 40 px
  // wide the number ends at 270, 10 px before the unit begins at 280.
  label(row, seconds, texts.time.number, 310 - utils::widthFont(unit), 70, 26);
  utils::anchorFont(seconds, 1, 0.5f);

  // The count stands right of the thumbnail, level with the centre, and
  // never reaches the figures right-aligned beside it.
  constexpr float kCountGap = 10;
  const float thumbRight = thumb->width * thumb->xScale / 2;
  // Only the three middle lines are measured; the title and the time stand 70 px above and below
  // the count's level.
  const float figuresLeft =
      320 - std::max({utils::widthFont(size), utils::widthFont(length), utils::widthFont(weight)});
  // Placed at 0 first, because its width has to be known before its final x can be worked out.
  label(row, count, texts.count, 0, 0, 50, std::nullopt, 300);
  // Keeping clear of the figures comes before keeping clear of the picture. With the thumbnail
  // ending at 225, the figures starting at 200 and a count 60 px wide, the choice is between 235
  // and 130, so the count goes to 130, over the thumbnail.
  const float countX = std::min(thumbRight + kCountGap, figuresLeft - kCountGap - utils::widthFont(count));
  utils::pointFont(count, countX, 0);
  utils::anchorFont(count, 0, 0.5f);
}

void Footer::openToday() {
  todayUp_ = true;
  // Starts from the bottom wherever an earlier slide left the window. The rows are not built here,
  // so buildTodayList has to run first.
  today_->y = slideDownY();
  today_->isVisible = true;
  TranArr["today"] = App->tweens().to(today_, {.time = kSlideMs, .easing = engine::Easing::OutExpo, .y = kSlideUpY});
}

void Footer::closeToday() {
  // Cleared before the slide, so a press on the fish button while the window is leaving opens it
  // again.
  todayUp_ = false;
  // A weak pointer keeps the tween's callback from holding the group alive, and the group is left
  // alone if it has gone by then.
  std::weak_ptr<engine::Group> leaving = today_;
  TranArr["today"] = App->tweens().to(today_, {.time = kSlideMs,
                                               .easing = engine::Easing::InExpo,
                                               .y = slideDownY(),
                                               .onComplete = [leaving] {
                                                 if (auto group = leaving.lock()) group->isVisible = false;
                                               }});
  host_.loadEquipment();
}

}  // namespace game::source::play

namespace game::source::play {

// The callbacks capture this and read the scene when they are called, so the advice is the one for
// the equipment at the moment of the tap. footerLayer_ and adviceColumn_ must exist before the
// Footer is made, as it builds into both at once.
void Play::buildFooter() {
  footerLayer_ = engine::newGroup(&view());
  footer_ = std::make_unique<Footer>(
      *footerLayer_, *adviceColumn_,
      FooterHost{.tutorialDone = [this] { return tutorialDone(); },
                 .tackleBoxUp = [this] { return tackleBoxUp_; },
                 .openTackleBox = [this] { openTackleBox(); },
                 .closeTackleBox = [this] { closeTackleBox(); },
                 .goHome = [this] { showHomeConfirm(false); },
                 .loadEquipment = [this] { loadEquipment(); },
                 .advice = [this] { return state_.equipment.advice; }});
  footer_->buildTodayList();
}

}  // namespace game::source::play
