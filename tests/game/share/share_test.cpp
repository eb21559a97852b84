/*
 * Checks the shared pieces that scenes put on screen: the header with its no-network notice, the
 * calendar and money panel, the touch listener for buttons, and windows popping in over a dim
 * layer. Tests insert the pieces into `scene`, drive them with simulated touches and waits, and
 * read fills, scales, places and texts back from the display tree. The header and the panel
 * publish their parts through global weak pointers, so they must be in the scene before a test can
 * lock those.
 */
#include "game/libs/share.h"

#include <gtest/gtest.h>

#include "engine/display/image.h"
#include "engine/render/renderer.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "tests/game/libs/runtime_fixture.h"

namespace game {
namespace {

constexpr engine::Color kOrange = engine::Color::rgb(255, 164, 0);
constexpr engine::Color kWhite{};
constexpr engine::Color kGreen = engine::Color::rgb(0, 216, 0);
constexpr engine::Color kRed = engine::Color::rgb(216, 0, 0);

// The shipped texts and places over a headless runtime; a scene's view is
// `scene`, with what a test builds inserted into it.
class ShareTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    data::load(std::filesystem::path(KELPRA_SOURCE_DIR) / "data");
    Screen = {};
    DeviceType = {};
    // The header test still expects the English place name under this setting, so the name in the
    // bar does not follow the chosen language.
    config::setting.lang = "jpn";
    user::profile = {};
    user::profile.area_id = "AR0001";
    user::profile.month = 4;
    user::profile.week = 2;
    user::profile.gold = 2500;
    user::profile.diamond = 30;
    Sound["click"] = {sound::loadSound("sounds/ogg/click.ogg"), false};
    scene = engine::newGroup(&runtime->stage());
  }
  void tap(float x, float y) { kelpra_test::tap(*runtime, x, y); }
  // Collects the texts that are direct children, in child order, and does not go down into nested
  // groups. Tests that compare whole lists depend on that order.
  static std::vector<std::shared_ptr<engine::Text>> textsOf(const engine::Group& group) {
    std::vector<std::shared_ptr<engine::Text>> texts;
    for (const auto& child : group.children())
      if (auto text = std::dynamic_pointer_cast<engine::Text>(child)) texts.push_back(text);
    return texts;
  }

  std::shared_ptr<engine::Group> scene;
};

// With no title the bar falls back to the place of profile.area_id; a title replaces it as given.
// The bar is the header's first child, and its first text is the one compared.
TEST_F(ShareTest, TheBarShowsItsTitleOrTheCurrentPlaceInEnglish) {
  struct Case {
    std::optional<std::string> title;
    const char* shown;
  };
  const Case cases[] = {{std::nullopt, "Tokyo Bay - Japan"}, {"Move Area", "Move Area"}};
  for (const Case& c : cases) {
    auto header = scene->insert(share::header(c.title));
    auto bar = std::static_pointer_cast<engine::Group>(header->child(0));
    ASSERT_TRUE(bar->isVisible);
    auto text = textsOf(*bar).at(0);
    EXPECT_EQ(text->text(), c.shown);
    EXPECT_EQ(text->font(), FontNum);
    EXPECT_EQ(text->fill, engine::Color::rgb(0, 0, 0));
    EXPECT_FLOAT_EQ(text->contentBounds().xMin, 38);
    EXPECT_FLOAT_EQ(text->y, 26);
    EXPECT_FLOAT_EQ(text->xScale, 0.9f);
    header->removeSelf();
  }
}

TEST_F(ShareTest, AHiddenBarStillOpensItsNoNetworkNotice) {
  auto header = scene->insert(share::header(std::string(), true));
  EXPECT_FALSE(header->child(0)->isVisible);
  auto notice = share::noNetworkGroup.lock();
  ASSERT_TRUE(notice);
  EXPECT_FALSE(notice->isVisible);

  // The second call finds the notice already open and must leave it open, so this is a show and
  // not a toggle.
  share::showNoNetwork();
  share::showNoNetwork();
  EXPECT_TRUE(notice->isVisible);
  auto dim = kelpra_test::findById(*notice, "dummy");
  EXPECT_EQ(dim->fill, (engine::Color{0, 0, 0, 0.7f}));
  std::vector<std::string> lines;
  // Keeps texts whose red channel is full; a black copy used as a shadow has red 0 and drops out.
  // What is left must be the three lines in the order 50, 60, 70.
  for (const auto& text : textsOf(*notice))
    if (text->fill.r == 1 || text->fill == engine::Color::rgb(255, 192, 0)) lines.push_back(text->text());
  EXPECT_EQ(lines, (std::vector<std::string>{utils::getLang("share", 50), utils::getLang("share", 60),
                                             utils::getLang("share", 70)}));
}

TEST_F(ShareTest, EitherButtonOfTheNoticeClosesIt) {
  for (const char* id : {"btn_nonetwork_yes", "btn_nonetwork_close"}) {
    auto header = scene->insert(share::header());
    share::showNoNetwork();
    ASSERT_TRUE(kelpra_test::tapId(*runtime, id));
    EXPECT_FALSE(share::noNetworkGroup.lock()->isVisible) << id;
    EXPECT_NE(mixer->calls.back().find("click"), std::string::npos) << id;
    header->removeSelf();
  }
}

TEST_F(ShareTest, TheNoticeCoversTheScenesOwnWindow) {
  // A scene with a window open; its button lies under the notice.
  auto window = engine::newGroup(scene.get());
  int presses = 0;
  auto button = engine::newRect({.x = 360, .y = 640, .width = 200, .height = 80, .parent = window.get()});
  button->onTouch = share::buttonListener([&](engine::Node&) { ++presses; });
  // Inserted after the window, the header lies above it, so its notice gets the touches first.
  scene->insert(share::header());

  share::showNoNetwork();
  tap(360, 640);
  tap(60, 1200);  // the dim around the notice's frame
  EXPECT_EQ(presses, 0);

  auto close = kelpra_test::findById(*share::noNetworkGroup.lock(), "btn_nonetwork_close");
  tap(close->x, close->y);
  EXPECT_TRUE(window->isVisible);
  // The same tap counts now, which shows that the earlier zero came from the notice covering the
  // button and not from a dead listener.
  tap(360, 640);
  EXPECT_EQ(presses, 1);
}

TEST_F(ShareTest, ThePanelShowsTheCalendarAndTheMoney) {
  user::profile.gold = 1234567;
  auto panel = scene->insert(share::calendarHeader());
  std::vector<std::string> texts;
  for (const auto& text : textsOf(*panel))
    if (text->isVisible && text->fill == kWhite) texts.push_back(text->text());
  EXPECT_EQ(texts, (std::vector<std::string>{"Month", "4", "Week", "2", "1,234,567", "30"}));
  auto gold = share::gold_num.main.lock();
  EXPECT_FLOAT_EQ(gold->x, 520);
  EXPECT_FLOAT_EQ(gold->y, 140);
  EXPECT_FLOAT_EQ(share::diamond_num.main.lock()->x, 640);
  EXPECT_FALSE(share::change_num.lock()->isVisible);
}

TEST_F(ShareTest, AChangeFloatsUpFromItsCounterAndFades) {
  // `total` is what the counter shows and `change` is what floats up. Both are shown as given: 10
  // diamonds after a loss of 120 does not follow from the profile's 30.
  struct Case {
    const char* what;
    bool gold;
    std::int64_t total, change;
    const char* counter;
    const char* shown;
    engine::Color colour;
    float x;
  };
  // Counters get thousands separators ("3,500") while the change does not ("1000"). A gain carries
  // no plus sign, and a change of zero is still shown, in the red of a loss.
  const Case cases[] = {
      {"a gain of gold", true, 3500, 1000, "3,500", "1000", kGreen, 520},
      {"a loss of diamonds", false, 10, -120, "10", "-120", kRed, 640},
      {"no change at all", true, 2500, 0, "2,500", "0", kRed, 520},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto panel = scene->insert(share::calendarHeader());
    (c.gold ? share::setGold : share::setDiamond)(c.total, c.change);
    auto counter = (c.gold ? share::gold_num : share::diamond_num).main.lock();
    auto change = share::change_num.lock();
    EXPECT_EQ(counter->text(), c.counter);
    EXPECT_EQ(change->text(), c.shown);
    EXPECT_EQ(change->fill, c.colour);
    EXPECT_TRUE(change->isVisible);
    EXPECT_FLOAT_EQ(change->x, c.x);
    EXPECT_FLOAT_EQ(change->y, 140);

    // After 1500 ms the text is on its way from 140 towards 80 and already smaller than full size.
    // After 3010 ms in all it is hidden, with y back at 140 for the next change.
    wait(1500);
    EXPECT_LT(change->y, 140);
    EXPECT_GT(change->y, 80);
    EXPECT_LT(change->xScale, 1);
    wait(1510);
    EXPECT_FALSE(change->isVisible);
    EXPECT_FLOAT_EQ(change->y, 140);
    EXPECT_FLOAT_EQ(change->alpha, 0);
    panel->removeSelf();
  }
}

TEST_F(ShareTest, ANewTotalWithoutAChangeOnlyMovesTheCounter) {
  scene->insert(share::calendarHeader());
  share::setDiamond(45);
  EXPECT_EQ(share::diamond_num.main.lock()->text(), "45");
  // Shadows are texts of their own, so a setter that wrote only `main` would leave the old 30
  // showing behind the 45.
  EXPECT_EQ(share::diamond_num.shadows[4].lock()->text(), "45");
  EXPECT_FALSE(share::change_num.lock()->isVisible);
}

TEST_F(ShareTest, AGoldChangeRightAfterADiamondChangeTakesTheTextOver) {
  scene->insert(share::calendarHeader());
  auto change = share::change_num.lock();
  share::setDiamond(25, -5);
  wait(1000);
  // The setter has to stop the diamond movement: left running, it would fade and then hide the
  // text about 2000 ms from now, in the middle of the gold change.
  share::setGold(2700, 200);
  EXPECT_EQ(change->text(), "200");
  EXPECT_EQ(change->fill, kGreen);
  EXPECT_FLOAT_EQ(change->x, 520);
  EXPECT_FLOAT_EQ(change->alpha, 1);
  // The diamond change would have ended here; the gold one goes on.
  wait(2100);
  // This is 3100 ms after the diamond change but only 2100 ms into the gold one; another 1000 ms
  // brings the gold one past its end too.
  EXPECT_TRUE(change->isVisible);
  wait(1000);
  EXPECT_FALSE(change->isVisible);
}

TEST_F(ShareTest, AButtonActsOnlyWhenTheFingerLiftsOnIt) {
  enum class End { Lift, SlideOffAndLift, SystemCancel, TouchesOff, ListTakesOver, LandBesideAndLift };
  struct Case {
    const char* what;
    End end;
    int actions;
  };
  const Case cases[] = {
      {"a tap", End::Lift, 1},
      {"a press that slides off", End::SlideOffAndLift, 0},
      {"a press the system cancels", End::SystemCancel, 0},
      {"a press under which touches go off", End::TouchesOff, 0},
      {"a press the list scrolls away", End::ListTakesOver, 0},
      {"a finger that lands beside it and lifts on it", End::LandBesideAndLift, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> acted;
    // The list's top is at 700 and the button sits at 200 inside it, so on screen its centre is at
    // y 900. It covers x 225 to 495, which puts 100 and 600 beside it.
    auto list = runtime->newScrollView(scene.get(), {.left = 0,
                                                     .top = 700,
                                                     .width = 720,
                                                     .height = 400,
                                                     .scrollHeight = 1200,
                                                     .horizontalScrollDisabled = true});
    auto button = engine::newRect({.x = 360, .y = 200, .width = 270, .height = 89});
    list->insert(button);
    button->id = "btn_ok";
    button->onTouch = share::buttonListener([&](engine::Node& pressed) { acted.push_back(pressed.id); });

    // The finger starts beside the button and only slides onto it, so the press never belonged to
    // the button and there is no pressed look to check.
    if (c.end == End::LandBesideAndLift) {
      runtime->touch().press(1, 100, 900);
      runtime->touch().move(1, 360, 900);
      runtime->touch().release(1, 360, 900);
    } else {
      runtime->touch().press(1, 360, 900);
      wait(150);
      EXPECT_EQ(button->fill, kOrange);
      EXPECT_FLOAT_EQ(button->xScale, 1.05f);
    }
    switch (c.end) {
      case End::Lift:
        runtime->touch().release(1, 360, 900);
        break;
      case End::SlideOffAndLift:
        runtime->touch().move(1, 600, 900);
        runtime->touch().move(1, 360, 900);  // back on it: still dropped
        runtime->touch().release(1, 360, 900);
        break;
      case End::SystemCancel:
        runtime->touch().cancel(1);
        break;
      case End::TouchesOff:
        scene->takesTouches = false;
        runtime->touch().release(1, 360, 900);
        scene->takesTouches = true;
        break;
      case End::ListTakesOver:
        // Ten pixels up still lies on the button (y 855.5 to 944.5), so the press is lost to the
        // list's scrolling and not by leaving the button.
        runtime->touch().move(1, 360, 890);
        runtime->touch().release(1, 360, 890);
        break;
      case End::LandBesideAndLift:
        break;
    }
    wait(500);
    EXPECT_EQ(button->fill, kWhite);
    EXPECT_FLOAT_EQ(button->xScale, 1);
    EXPECT_EQ(acted.size(), static_cast<size_t>(c.actions));
    if (c.actions) {
      EXPECT_EQ(acted.front(), "btn_ok");
    }
    list->removeSelf();
  }
}

// A button may play no sound of its own, bring its own pressed look, stay
// closed, or act as the finger lands.
TEST_F(ShareTest, AButtonsFeelChoosesItsSoundItsLookWhenItIsOpenAndWhenItActs) {
  using share::Press;
  struct Case {
    const char* what;
    bool open, actsOnPress, slideOff;
    std::vector<Press> looks;
    int actionsOnPress, actions;
  };
  // With actsOnPress the count is already 1 before the lift and stays 1, whether the finger lifts
  // or slides off: the action is neither run twice nor taken back.
  const Case cases[] = {
      {"a tap", true, false, false, {Press::Down, Press::Lifted}, 0, 1},
      {"a slide off", true, false, true, {Press::Down, Press::Dropped}, 0, 0},
      {"a closed button", false, false, false, {}, 0, 0},
      {"a tab that acts on landing", true, true, false, {Press::Down, Press::Lifted}, 1, 1},
      {"a tab slid off", true, true, true, {Press::Down, Press::Dropped}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto button = engine::newRect({.x = 360, .y = 900, .width = 270, .height = 89, .parent = scene.get()});
    int actions = 0;
    std::vector<Press> looks;
    button->onTouch = share::buttonListener(
        [&](engine::Node&) { ++actions; },
        {.sound = "",
         .look = [&](const std::shared_ptr<engine::Node>&, Press press) { looks.push_back(press); },
         .open = [&c] { return c.open; },
         .actsOnPress = c.actsOnPress});
    const std::size_t calls = mixer->calls.size();
    runtime->touch().press(1, 360, 900);
    EXPECT_EQ(actions, c.actionsOnPress);
    // 1100 is below the button, which ends at 944.5. The release comes back to 900, on the button,
    // and the press must stay dropped.
    if (c.slideOff) runtime->touch().move(1, 360, 1100);
    runtime->touch().release(1, 360, 900);
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(looks, c.looks);
    EXPECT_EQ(mixer->calls.size(), calls);
    EXPECT_EQ(button->fill, kWhite);  // the standard look never ran
    button->removeSelf();
  }
}

// One listener may serve two buttons (yes and no of a window); two fingers on
// them each end their own press.
TEST_F(ShareTest, TwoButtonsOfOneListenerUnderTwoFingersEachSettle) {
  std::vector<std::string> acted;
  auto listener = share::buttonListener([&](engine::Node& pressed) { acted.push_back(pressed.id); });
  auto yes = engine::newRect({.x = 220, .y = 900, .width = 270, .height = 89, .parent = scene.get()});
  auto no = engine::newRect({.x = 500, .y = 900, .width = 270, .height = 89, .parent = scene.get()});
  yes->id = "yes", no->id = "no";
  // Both hold the same listener, so it has to keep the presses apart; a single shared slot would
  // let the second press overwrite the first.
  yes->onTouch = no->onTouch = listener;
  runtime->touch().press(1, 220, 900);
  runtime->touch().press(2, 500, 900);
  runtime->touch().release(1, 220, 900);
  runtime->touch().cancel(2);
  wait(500);
  EXPECT_EQ(acted, std::vector<std::string>{"yes"});
  for (const auto& button : {yes, no}) {
    EXPECT_EQ(button->fill, kWhite) << button->id;
    EXPECT_FLOAT_EQ(button->xScale, 1) << button->id;
  }
}

// Rows and cards grow without a tint and settle back to their own scale.
TEST_F(ShareTest, ACardGrowsUnderTheFingerAndSettlesBackToItsRestScale) {
  auto card = engine::newGroup(scene.get());
  card->x = 360, card->y = 900;
  card->xScale = card->yScale = 0.9f;
  // The face takes the touch while the look scales the card around it, so listener and look work
  // on different nodes.
  auto face = engine::newRect({.width = 300, .height = 200, .parent = card.get()});
  int opened = 0;
  face->onTouch = share::buttonListener(
      [&](engine::Node&) { ++opened; },
      {.look = share::cardLook(card, {.growMs = 100, .restScale = 0.9f, .key = "card"})});
  runtime->touch().press(1, 360, 900);
  // The wait equals growMs. The card then stands at 1.05 itself, not at 1.05 times its rest scale
  // of 0.9.
  wait(100);
  EXPECT_FLOAT_EQ(card->xScale, 1.05f);
  EXPECT_EQ(face->fill, kWhite);
  EXPECT_TRUE(TranArr.count("card"));
  runtime->touch().release(1, 360, 900);
  wait(500);
  EXPECT_FLOAT_EQ(card->xScale, 0.9f);
  EXPECT_EQ(opened, 1);
}

TEST_F(ShareTest, WindowsPopInAndOutOverTheirDimLayer) {
  auto dim = share::newDim(*scene);
  EXPECT_EQ(dim->id, "dummy");
  EXPECT_FALSE(dim->isVisible);
  auto window = engine::newGroup(scene.get());
  window->isVisible = false;

  share::showDim(dim, "dim");
  share::popIn(window, "window");
  // popIn sets the small starting height at once, before any time passes, so no frame shows the
  // window at full size first.
  EXPECT_FLOAT_EQ(window->yScale, 0.1f);
  wait(150);
  EXPECT_FLOAT_EQ(dim->alpha, 1);
  EXPECT_FLOAT_EQ(window->xScale, 1);
  EXPECT_FLOAT_EQ(window->yScale, 1);
  EXPECT_FLOAT_EQ(window->alpha, 1);
  // The entry is still there after the movement is over, so its presence does not mean that the
  // window is moving.
  EXPECT_TRUE(TranArr.contains("window"));

  share::popOut(window, "window");
  share::hideDim(dim, "dim");
  wait(150);
  EXPECT_FALSE(window->isVisible);
  EXPECT_FALSE(dim->isVisible);
  EXPECT_FLOAT_EQ(window->yScale, 0.1f);
}

TEST_F(ShareTest, ADimLayerSwallowsTouchesFromItsFirstFrameUntilItsFadeOutEnds) {
  std::vector<std::string> acted;
  auto button = engine::newRect(
      {.x = 360, .y = 640, .width = 200, .height = 80, .id = "btn_under", .parent = scene.get()});
  button->onTouch = share::buttonListener([&](engine::Node& b) { acted.push_back(b.id); });
  auto dim = share::newDim(*scene);

  share::showDim(dim, "dim", 0.2f);  // still at alpha 0
  tap(360, 640);
  wait(100);
  EXPECT_FLOAT_EQ(dim->alpha, 0.2f);
  tap(360, 640);
  share::hideDim(dim, "dim");
  // 20 ms into the fade-out the dim still blocks; 100 ms later it is gone and the button gets the
  // tap.
  wait(20);
  tap(360, 640);
  EXPECT_TRUE(acted.empty());

  wait(100);
  tap(360, 640);
  EXPECT_EQ(acted.size(), 1u);
}

// A home-like screen with the panel, a scene window of two answers and the
// header on top, drawn to <build>/screenshots/ for a look by eye; with the
// notice open, its darker dim lies over the scene's.
TEST_F(ShareTest, ScreenshotsOfTheHeaderThePanelAndTheWindows) {
  engine::setResourceFolder(std::filesystem::path(KELPRA_BINARY_DIR) / "resources");
  user::profile.gold = 12500;
  // Insertion order is drawing order: panel, dim, window, header. The dim therefore covers the
  // panel but not the window, and the header's notice can cover them all.
  scene->insert(share::calendarHeader());
  auto dim = share::newDim(*scene);
  auto window = engine::newGroup(scene.get());
  window->isVisible = false;
  window->insert(utils::createWindow(600, 400, 360, 640));
  utils::ShadowLabel title, body;
  utils::trimFont(*window, title, "Go fishing?", 360, 640 - 200 + 45, Font, 50, 2, "center");
  utils::colorFont(title, 1, 192 / 255.0f, 0);
  utils::trimFont(*window, body, "The fee is 100 gold.", 360, 620, Font, 35, 2, "center");
  utils::scaleFont(body, 0.8f, 1);
  for (auto [file, x] :
       {std::pair{"images/btn/btn_yes.png", 220.0f}, std::pair{"images/btn/btn_no.png", 500.0f}}) {
    auto button = engine::newImage({.width = 270, .height = 89, .parent = window.get()}, file);
    button->x = x;
    button->y = 640 + 200 - 50;
  }
  scene->insert(share::header());
  share::showDim(dim, "dim");
  share::popIn(window, "window");
  share::setGold(12600, 100);
  wait(500);

  auto renderer = engine::Renderer::software(720, 1280);
  const std::filesystem::path folder = std::filesystem::path(KELPRA_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  renderer->drawFrame(runtime->stage(), engine::Color{1, 1, 1, 1});
  ASSERT_TRUE(renderer->saveScreenshot(folder / "share-window.png"));
  // A spot near the bottom left corner, outside the window (60 to 660 across, 440 to 840 down), so
  // its shade is that of the dim over the white background.
  const SDL_Color underWindowDim = renderer->pixel(20, 1250);
  EXPECT_NEAR(underWindowDim.r, 128, 2);  // white under black at half strength

  share::showNoNetwork();
  renderer->drawFrame(runtime->stage(), engine::Color{1, 1, 1, 1});
  ASSERT_TRUE(renderer->saveScreenshot(folder / "share-no-network.png"));
  // No time has passed since showNoNetwork, so the notice's dim must darken the screen in its very
  // first frame.
  EXPECT_LT(renderer->pixel(20, 1250).r, underWindowDim.r);
}

}  // namespace
}  // namespace game
