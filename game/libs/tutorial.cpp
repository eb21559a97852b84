/*
 * Leads the player through numbered tutorial windows and keeps the progress in the save.
 * tutorialSteps builds the list in ascending id order, nextStep and stepToOpen pick from it by
 * what is stored, and closeStep and skipTutorial write progress and gifts, each inside one
 * transaction. createTutorial puts an Overlay on top of this, whose poll asks stepToOpen at a
 * steady interval and shows the step it gets. Answering a window only stores the result, and the
 * next poll reads it back, so the save and not the overlay decides what follows. NowTutorialID
 * holds the step on display, which keeps poll from opening it again.
 */
#include "game/libs/tutorial.h"

#include <algorithm>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "game/libs/globals.h"
#include "game/libs/init.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/libs/wallet.h"

namespace game::tutorial {

namespace {

// Sets only the id and the text numbers. A step that gets no x and y later is shown over the plain
// dim layer instead of the spotlight.
Step step(int id, std::vector<int> texts) {
  Step made;
  made.id = id;
  made.texts = std::move(texts);
  return made;
}

// Gives a step a spotlight target and the spotlight's scale there. It returns the same step, so
// that the window's offsetY can be set in the same statement.
Step& spot(Step& s, float x, float y, float scale) {
  s.x = x;
  s.y = y;
  s.scale = scale;
  return s;
}

}  // namespace

// The positions are worked out from Screen at the time of the call, so a list built earlier does
// not follow a later change of the screen area.
std::vector<Step> tutorialSteps(bool gyroscope) {
  const ScreenArea& S = Screen;
  std::vector<Step> steps = {
      step(10, {40, 50}),   step(11, {60}),       step(12, {70, 80, 90}), step(13, {100, 110}),
      step(20, {120, 130}), step(21, {140, 150, 160}), step(25, {170, 180}), step(30, {190, 200}),
      step(31, {210, 220}), step(40, {230}),      step(41, {240, 250}),   step(42, {260, 270}),
      step(50, {280, 290, 300}), step(60, {310}), step(61, {320, 330}),   step(62, {340, 350}),
      step(63, {360}),      step(64, {370}),      step(65, {380}),
      step(101, {390, 400}), step(102, {410}),    step(103, {420, 430}),  step(104, {440, 450}),
      step(105, {460, 470}), step(106, {480, 490}), step(107, {500, 510}), step(108, {520, 530}),
      step(109, {540, 550}), step(120, {560}),    step(121, {570}),       step(122, {580, 581, 582}),
      step(123, {610}),     step(124, {620}),     step(125, {630, 640}),  step(130, {650}),
      step(131, {660, 670}), step(132, {680, 681}), step(133, {700}),     step(134, {710, 720}),
      step(140, {730}),     step(141, {740}),     step(142, {750, 760}),  step(143, {770, 780}),
      step(144, {790, 800, 810}), step(145, {820, 821, 822, 823}), step(146, {860}),
      step(147, {870, 880}), step(148, {890, 900}), step(149, {910, 920, 930}), step(160, {940}),
      step(161, {950, 960}), step(162, {970, 980}), step(163, {990, 1000}), step(164, {1010, 1020}),
      step(165, {1030, 1040}), step(166, {1050}), step(167, {1060}),      step(168, {1070, 1080}),
      step(169, {1090}),    step(170, {1100, 1110}), step(171, {1120}),   step(180, {1130, 1140, 1150}),
  };
  // The id must be in the list above, because the search result is dereferenced unchecked. The
  // references stay valid since nothing is added to the vector from here on.
  auto at = [&steps](int id) -> Step& {
    return *std::find_if(steps.begin(), steps.end(), [id](const Step& s) { return s.id == id; });
  };
  // Targets are measured from the screen edge or centre they belong to, so they hold on every
  // screen size. An offsetY moves the window away from the middle: negative is up, positive is
  // down.
  spot(at(20), S.LEFT + 120, S.TOP + 80, 1.5f);
  spot(at(25), S.RIGHT - 160, S.TOP + 80, 1.5f);
  spot(at(30), S.LEFT + 210, S.TOP + 300, 1.2f);
  spot(at(40), S.RIGHT - 140, S.CENTER_Y + 230, 1.2f).offsetY = -100;
  spot(at(50), S.LEFT + 180, S.CENTER_Y + 170, 1.2f).offsetY = -180;
  spot(at(64), S.CENTER_X + 120, S.CENTER_Y - 30, 2.3f).offsetY = 180;
  at(65).offsetY = 100;
  spot(at(103), S.LEFT + 160, S.TOP + 200, 1.2f);
  spot(at(104), S.RIGHT - 80, S.TOP + 250, 1);
  spot(at(105), S.LEFT + 60, S.TOP + 400, 1.5f).offsetY = 150;
  at(106).offsetY = 150;
  spot(at(107), S.CENTER_X - 180, S.BOTTOM - 80, 1);
  spot(at(108), S.CENTER_X, S.BOTTOM - 80, 1);
  spot(at(109), S.CENTER_X + 180, S.BOTTOM - 80, 1);
  spot(at(122), S.CENTER_X, S.BOTTOM - 450, 2.3f).offsetY = -250;
  spot(at(123), S.CENTER_X, S.BOTTOM - 450, 2.3f).offsetY = -250;
  spot(at(131), S.CENTER_X, S.CENTER_Y - 30, 1.5f).offsetY = 200;
  spot(at(132), S.CENTER_X, S.BOTTOM - 450, 1.5f).offsetY = 200;
  spot(at(141), S.RIGHT - 80, S.BOTTOM - 380, 2.5f).offsetY = -250;
  spot(at(142), S.RIGHT - 80, S.BOTTOM - 380, 2.5f).offsetY = -250;
  spot(at(143), S.RIGHT - 160, S.BOTTOM - 650, 1).offsetY = -250;
  spot(at(147), S.RIGHT - 160, S.BOTTOM - 650, 1).offsetY = -250;
  spot(at(149), S.RIGHT - 60, S.BOTTOM - 670, 1).offsetY = -250;
  spot(at(161), S.CENTER_X, S.BOTTOM - 450, 2.3f).offsetY = -250;
  // Closing one of these steps uncovers the screen, and stepToOpen then offers nothing until the
  // stored status reads "done". Step 65 has an offsetY but no target, so it uses the dim layer.
  for (int id : {65, 123, 133, 145, 162}) at(id).status = "playing";
  at(180).status = "finish";
  // Both steps of a pair carry the tag, but only the second (167, 169, 171) has something to give.
  // Once a tag is stored, nextStep can pass over the announcement along with the gift.
  for (int id : {166, 167}) at(id).tag = "gold";
  for (int id : {168, 169}) at(id).tag = "diamond";
  for (int id : {170, 171}) at(id).tag = "item01";
  at(167).gold = init::defaultGold;
  at(169).diamond = init::defaultDiamond;
  at(171).item_id = "IT6032";

  // Without the gyroscope three steps show other texts. Step 132 moves its window up instead of
  // down, and step 145, which otherwise has no target, gets a spotlight near the lower left
  // corner.
  if (!gyroscope) {
    at(122).texts = {590, 591, 592};
    at(132).texts = {690, 691};
    at(132).offsetY = -150;
    Step& raise = at(145);
    raise.texts = {830, 831, 832};
    spot(raise, S.LEFT + 80, S.BOTTOM - 300, 1).offsetY = 0;
  }
  return steps;
}

// Takes the first step with an id above the closed one, which is the nearest only because the list
// ascends. Without a closed id the search starts at the first step. For example, after 165 with
// the tag "gold" already stored, the gift steps 166 and 167 are passed over and 168 is returned.
std::optional<Step> nextStep(const std::vector<Step>& steps, std::optional<int> closed) {
  for (const Step& s : steps) {
    if (closed && s.id <= *closed) continue;
    if (!s.isGift() || !db::getTutorialItem(s.tag)) return s;
  }
  return std::nullopt;
}

// Returns nothing while the furthest stored step is not "done", as after a "playing" step, or when
// the step found is already on display. An empty record leads to the first step, 10.
std::optional<Step> stepToOpen(const std::vector<Step>& steps, int current) {
  std::optional<db::Tutorial> furthest = db::getTutorial();
  if (furthest && furthest->status != "done") return std::nullopt;
  std::optional<Step> next = nextStep(steps, furthest ? std::optional<int>(furthest->id) : std::nullopt);
  if (!next || next->id == current) return std::nullopt;
  return next;
}

namespace {

// The gift of a step, stored as the window's closing stores it.
void storeGift(const Step& s) {
  // Opens no transaction of its own: both callers hold one, so the gift and the tag that marks it
  // as given are committed together. Stored apart, a failure between them could give the gift
  // twice or lose it.
  if (s.gold > 0) wallet::credit(wallet::Currency::Gold, s.gold);
  if (s.diamond > 0) wallet::credit(wallet::Currency::Diamond, s.diamond);
  if (!s.item_id.empty()) db::addMyItem(s.item_id, 1, 0);
  if (s.givesSomething()) db::addTutorialItem(s.id, s.tag);
}

}  // namespace

// Returns false when the commit fails. The profile is reloaded only after a gift, since only then
// have the totals or items it may hold changed.
bool closeStep(const Step& s) {
  db::Transaction change;
  db::addTutorial(s.id, s.status);
  storeGift(s);
  if (!change.commit()) {
    utils::log("tutorial: step " + std::to_string(s.id) + " was not saved");
    return false;
  }
  if (s.givesSomething()) user::loadUdb();
  return true;
}

// Marks the tutorial as done and hands over the gifts whose tags are not stored yet, so skipping
// after step 167 no longer gives the gold. The result lists what was given now, and is empty if
// the save failed, so the caller announces nothing the player did not get.
std::vector<Step> skipTutorial(const std::vector<Step>& steps) {
  std::vector<Step> given;
  db::Transaction change;
  db::setTutorial(1);
  for (const Step& s : steps) {
    if (!s.givesSomething() || db::getTutorialItem(s.tag)) continue;
    storeGift(s);
    given.push_back(s);
  }
  const bool saved = change.commit();
  if (!saved) utils::log("tutorial: the skip was not saved");
  // Runs after a failed commit too, so that the profile shows what the save really holds.
  user::loadUdb();
  return saved ? given : std::vector<Step>{};
}

namespace {

constexpr float kWindowWidth = 700;
constexpr float kTextMaxWidth = 650;
constexpr float kDimAlpha = 0.7f;
// A step can open up to this long after the one before it was closed, because only the poll looks
// for it.
constexpr double kPollMs = 500;
constexpr double kPopMs = 150;
constexpr double kJitterMs = 150;
constexpr engine::Color kTitleGold = engine::Color::rgb(255, 192, 0);
constexpr engine::Color kSkipTitle = engine::Color::rgb(255, 96, 96);

// Five lines' worth of height is kept for the title and the buttons: three lines of text give (3 +
// 5) * 40 = 320.
float panelHeight(std::size_t lines) {
  return static_cast<float>(lines + 5) * 40;
}

// The lines of a window, centred around the window's middle, 40 apart.
void addLines(engine::Group& window, const std::vector<std::string>& lines, bool fitted) {
  // Each line beyond the first raises the start by half the spacing, which keeps the block centred
  // on -10. Three lines land at -50, -10 and 30.
  float y = -10 - static_cast<float>(lines.size() - 1) * 20;
  for (const std::string& line : lines) {
    utils::ShadowLabel label;
    utils::trimFont(window, label, line, 0, y, Font, 35, 2, "center");
    utils::anchorFont(label, 0.5f, 0.5f);
    utils::scaleFont(label, 0.8f, 1);
    if (fitted) utils::fitFont(label, kTextMaxWidth);
    y += 40;
  }
}

void addTitle(engine::Group& window, const std::string& text, const std::string& font, float y,
              engine::Color colour) {
  utils::ShadowLabel title;
  utils::trimFont(window, title, text, 0, y, font, 50, 2, "center");
  utils::anchorFont(title, 0.5f, 0.5f);
  utils::colorFont(title, colour.r, colour.g, colour.b);
  if (font != FontNum) utils::scaleFont(title, 0.8f, 1);
}

// The search goes on behind the inserted value, so a value that contains the mark is not replaced
// again and the loop ends. The mark must not be empty, as an empty one is found at every position.
std::string replaced(std::string text, std::string_view mark, const std::string& value) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

// The tutorial's own layer. It holds two backdrops of which a step uses one, the dim layer or the
// spotlight, together with the arrow, the window of the current step and one skip window that is
// reused for all steps.
class Overlay : public engine::Group {
 public:
  // The gyroscope setting is read once here, so changing it takes effect on the texts only with
  // the next overlay.
  Overlay() : steps_(tutorialSteps(config::setting.usegyro != 0)) {}

  // The order of creation is the drawing order: both backdrops lie at the bottom and the skip
  // window above them. buildStepWindow relies on this when it chooses its place among the
  // children.
  void build() {
    dim_ = engine::newRect({.x = Screen.CENTER_X,
                            .y = Screen.CENTER_Y,
                            .width = Screen.WIDTH,
                            .height = Screen.HEIGHT,
                            .id = "tutorial_dim",
                            .parent = this});
    dim_->fill = engine::Color::rgb(0, 0, 0);
    dim_->alpha = 0;
    dim_->isVisible = false;
    spotlight_ = engine::newImage({.x = Screen.CENTER_X,
                                   .y = Screen.CENTER_Y,
                                   .width = 2000,
                                   .height = 3200,
                                   .id = "tutorial_spotlight",
                                   .parent = this},
                                  "images/tutorial/tutorial_bg.png");
    spotlight_->alpha = kDimAlpha;
    spotlight_->isVisible = false;
    buildSkipWindow();
  }

  // Called directly once and then by its own timer. The check for a running timer lets the
  // repeated calls pass without starting a second one, and end() cancels it.
  void poll() {
    if (std::optional<Step> next = stepToOpen(steps_, NowTutorialID)) showStep(*next);
    if (!TimerArr.count("timerTutorial") ||
        !App->timers().isRunning(TimerArr["timerTutorial"]))
      TimerArr["timerTutorial"] =
          App->timers().start(*this, kPollMs, [this](const engine::TimerEvent&) { poll(); }, 0);
  }

 private:
  void showStep(const Step& s) {
    setTutorialID(s.id);
    // A copy, so onNext can clear its target without changing the list in steps_.
    current_ = s;
    acted_ = false;
    if (window_) window_->removeSelf();
    // The arrow has to exist before buildStepWindow runs. That method counts the children to place
    // the window, and expects the skip window and the arrow to be the last two.
    if (!arrow_) {
      arrow_ = engine::newImage({.width = 148, .height = 138, .id = "tutorial_arrow", .parent = this},
                                "images/tutorial/arrow.png");
      arrow_->isVisible = false;
    }
    window_ = buildStepWindow(s);
    showGift(s);
    showBackdrop(s);
    share::popIn(window_, "windowGroup");
  }

  std::vector<std::string> linesOf(const Step& s) const {
    std::vector<std::string> lines;
    for (int number : s.texts) {
      std::string line = utils::getLang("tutorial", number);
      // Puts the amount in place of "#s". The text of a step without gold or diamonds keeps its
      // marks as they are.
      if (s.gold > 0) line = replaced(line, "#s", utils::number_format(static_cast<double>(s.gold)));
      if (s.diamond > 0) line = replaced(line, "#s", utils::number_format(static_cast<double>(s.diamond)));
      lines.push_back(line);
    }
    return lines;
  }

  std::shared_ptr<engine::Group> buildStepWindow(const Step& s) {
    // Below the skip window, which opens over it.
    auto window = engine::newGroup(nullptr);
    insert(numChildren() - 1, window);
    window->isVisible = false;
    const float height = panelHeight(s.texts.size());
    const float top = -height / 2, bottom = height / 2;
    window->insert(utils::createWindow(kWindowWidth, height));
    addTitle(*window, "Tutorial", FontNum, top + 45, kTitleGold);
    addLines(*window, linesOf(s), true);

    auto next = [this](engine::Node&) { onNext(); };
    // The close button and the next button do the same thing. Their own sound is switched off
    // because onNext plays "hint".
    engine::newImage({.x = 315, .y = top + 35, .width = 80, .height = 80, .id = "btn_yes", .parent = window.get()},
                     "images/btn/btn_close_small.png")
        ->onTouch = share::buttonListener(next, {.sound = ""});
    engine::newImage({.y = bottom - 50, .width = 270, .height = 89, .id = "btn_yes", .parent = window.get()},
                     "images/btn/btn_next.png")
        ->onTouch = share::buttonListener(next, {.sound = ""});
    auto skip = engine::newImage(
        {.x = 250, .y = bottom - 20, .width = 175, .height = 40, .id = "btn_skip", .parent = window.get()},
        config::setting.lang == "jpn" ? "images/tutorial/skip_jp.png" : "images/tutorial/skip_en.png");
    skip->alpha = 0.6f;
    skip->onTouch = share::buttonListener([this](engine::Node&) { onSkip(); });
    window->x = Screen.CENTER_X;
    window->y = Screen.CENTER_Y + s.offsetY;
    return window;
  }

  void buildSkipWindow() {
    skipWindow_ = engine::newGroup(this);
    skipWindow_->isVisible = false;
    skipWindow_->x = Screen.CENTER_X;
    skipWindow_->y = Screen.CENTER_Y;
    const float height = panelHeight(3);
    const float top = -height / 2, bottom = height / 2;
    skipWindow_->insert(utils::createWindow(kWindowWidth, height));
    addTitle(*skipWindow_, utils::getLang("tutorial", 5), Font, top + 45, kSkipTitle);
    addLines(*skipWindow_,
             {utils::getLang("tutorial", 10), utils::getLang("tutorial", 20), utils::getLang("tutorial", 30)},
             false);
    auto no = [this](engine::Node&) { onSkipNo(); };
    engine::newImage(
        {.x = 315, .y = top + 35, .width = 80, .height = 80, .id = "btn_skip_no", .parent = skipWindow_.get()},
        "images/btn/btn_close_small.png")
        ->onTouch = share::buttonListener(no);
    engine::newImage({.x = -140,
                      .y = bottom - 50,
                      .width = 270,
                      .height = 89,
                      .id = "btn_skip_yes",
                      .parent = skipWindow_.get()},
                     "images/btn/btn_yes.png")
        ->onTouch = share::buttonListener([this](engine::Node&) { onSkipYes(); });
    engine::newImage(
        {.x = 140, .y = bottom - 50, .width = 270, .height = 89, .id = "btn_skip_no", .parent = skipWindow_.get()},
        "images/btn/btn_no.png")
        ->onTouch = share::buttonListener(no);
  }

  // The header shows the gift as the window opens; the save gets it on closing.
  void showGift(const Step& s) {
    if (!s.givesSomething()) return;
    sound::playSound("thanks");
    // The profile does not contain the gift yet, so it is added for display only. With 200 in the
    // profile and a gift of 300 the counter shows 500 and floats up 300.
    if (s.gold > 0) share::setGold(wallet::saturatedSum(user::profile.gold, s.gold), s.gold);
    if (s.diamond > 0) share::setDiamond(wallet::saturatedSum(user::profile.diamond, s.diamond), s.diamond);
  }

  // A step needs both coordinates to get the spotlight. The switch hides the other backdrop at
  // once, so the two never darken the screen together.
  void showBackdrop(const Step& s) {
    if (s.x && s.y) {
      dim_->isVisible = false;
      // hideBackdrop may have faded the spotlight to 0, and the tween below does not touch alpha,
      // so it is restored here.
      spotlight_->alpha = kDimAlpha;
      spotlight_->isVisible = true;
      pointArrow(*s.x, *s.y);
      TranArr["holeBg"] = App->tweens().to(spotlight_, {.time = 500,
                                                        .easing = engine::Easing::OutBack,
                                                        .x = *s.x,
                                                        .y = *s.y,
                                                        .xScale = s.scale,
                                                        .yScale = s.scale,
                                                        .onComplete = [this] { jitter(); }});
    } else {
      // Without the cancel, a spotlight still on its way would finish its tween and start the
      // jitter.
      utils::transitionCancel(TranArr["holeBg"]);
      spotlight_->isVisible = false;
      if (arrow_) arrow_->isVisible = false;
      dim_->isVisible = true;
      TranArr["bg"] = App->tweens().to(dim_, {.time = kPopMs, .easing = engine::Easing::OutQuad, .alpha = kDimAlpha});
    }
    setTutorialOpen(true);
  }

  void pointArrow(float x, float y) {
    // The arrow stands on the side towards the screen's centre, and below the target unless that
    // lies in the bottom 200. For step 107, at CENTER_X - 180 and BOTTOM - 80, both signs are -1,
    // which puts it at CENTER_X - 50 and BOTTOM - 145.
    const float sideX = x > Screen.CENTER_X ? 1.0f : -1.0f;  // -1: mirrored, standing right
    const float sideY = y > Screen.BOTTOM - 200 ? -1.0f : 1.0f;
    arrow_->x = x - 130 * sideX;
    arrow_->y = y + 65 * sideY;
    // The start scale has the same signs as the final one, so the arrow shrinks into place without
    // turning over on the way.
    arrow_->xScale = 5.1f * sideX;
    arrow_->yScale = 5.1f * sideY;
    arrow_->alpha = 0;
    arrow_->isVisible = true;
    arrow_->toFront();
    TranArr["arrow"] = App->tweens().to(
        arrow_, {.time = 500, .easing = engine::Easing::OutBack, .xScale = sideX, .yScale = sideY, .alpha = 0.8f});
  }

  // The spotlight trembles around its target while the step lasts.
  void jitter() {
    // Each finished tween calls this again, so a cleared coordinate is what ends the chain. The
    // offset is taken from the step's target and not from the present position, which keeps the
    // spotlight from drifting away.
    if (!current_.x || !current_.y) return;
    const float x = *current_.x + static_cast<float>(App->random().range(-5, 5));
    const float y = *current_.y + static_cast<float>(App->random().range(-5, 5));
    TranArr["holeBg"] = App->tweens().to(
        spotlight_,
        {.time = kJitterMs, .easing = engine::Easing::InOutQuad, .x = x, .y = y, .onComplete = [this] { jitter(); }});
  }

  // Leaves the arrow alone: after a "playing" step with a target, such as 123, it goes on pointing
  // there until a step without a target or end() hides it.
  void hideBackdrop() {
    TranArr["bg"] = App->tweens().to(dim_, {.time = kPopMs, .easing = engine::Easing::OutQuad, .alpha = 0.0f});
    TranArr["holeBg"] = App->tweens().to(
        spotlight_,
        {.time = kPopMs, .easing = engine::Easing::OutQuad, .xScale = 5.0f, .yScale = 5.0f, .alpha = 0.0f});
    setTutorialOpen(false);
  }

  void onNext() {
    // The window still shrinks for a moment after the press, and this keeps a second press from
    // storing the step and its gift again.
    if (acted_) return;
    acted_ = true;
    sound::playSound("hint");
    current_.x.reset();  // stops the jitter
    utils::transitionCancel(TranArr["holeBg"]);
    share::popOut(window_, "windowGroup");
    closeStep(current_);
    // For other steps the backdrop stays up, so the screen does not flash between two windows
    // while the poll finds the next step.
    if (current_.status == "playing") {
      hideBackdrop();
    } else if (current_.status == "finish") {
      db::setTutorial(1);
      end();
    }
  }

  // Does not set acted_, because the question can still be answered with no, and the step's window
  // must then work again.
  void onSkip() {
    if (acted_) return;
    share::popOut(window_, "windowGroup");
    share::popIn(skipWindow_, "skipGroup");
  }

  void onSkipNo() {
    if (acted_) return;
    share::popOut(skipWindow_, "skipGroup");
    share::popIn(window_, "windowGroup");
  }

  void onSkipYes() {
    if (acted_) return;
    acted_ = true;
    share::popOut(window_, "windowGroup");
    share::popOut(skipWindow_, "skipGroup");
    // skipTutorial also gives the gift of a step whose window is open but not closed, since its
    // tag is not stored yet.
    std::vector<Step> given = skipTutorial(steps_);
    end();
    std::int64_t goldGiven = 0, diamondGiven = 0;
    for (const Step& s : given) {
      goldGiven = wallet::saturatedSum(goldGiven, s.gold);
      diamondGiven = wallet::saturatedSum(diamondGiven, s.diamond);
    }
    // end() reloaded the profile: the totals are the save's.
    if (goldGiven > 0) share::setGold(user::profile.gold, goldGiven);
    if (diamondGiven > 0) share::setDiamond(user::profile.diamond, diamondGiven);
    if (!given.empty()) sound::playSound("thanks");
  }

  // The tutorial is over: the overlay goes quiet for good.
  void end() {
    // The timer is cancelled below, so no later poll can bring a window back on this overlay.
    hideBackdrop();
    if (arrow_) arrow_->isVisible = false;
    user::loadUdb();
    TimerArr["timerTutorial"] = utils::timerCancel(TimerArr["timerTutorial"]);
    setTutorialID(0);
  }

  std::vector<Step> steps_;
  Step current_;
  bool acted_ = false;  // the shown step's window has been answered
  std::shared_ptr<engine::Rect> dim_;
  std::shared_ptr<engine::Image> spotlight_;
  std::shared_ptr<engine::Image> arrow_;
  std::shared_ptr<engine::Group> window_;
  std::shared_ptr<engine::Group> skipWindow_;
};

}  // namespace

// The overlay is returned in every case, but it stays hidden and has no timer once the tutorial is
// done. Otherwise the first poll is made here, so a waiting step opens at once and not only after
// the first interval.
std::shared_ptr<engine::Group> createTutorial() {
  auto overlay = std::make_shared<Overlay>();
  overlay->build();
  if (dev::skipTutorial) {
    // Clears the stored progress before marking the tutorial as done, then reloads the profile so
    // that it agrees with the save.
    db::resetTutorial();
    db::setTutorial(1);
    user::loadUdb();
  } else if (user::profile.is_tutorial_done == 0) {
    overlay->poll();
  }
  return overlay;
}

}  // namespace game::tutorial
