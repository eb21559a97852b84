/*
 * Drives the engine's runtime in two ways. One fixture builds a Runtime on a fake mixer, HTTP
 * client and device and steps it by hand with advance, so the test decides how long a frame lasts.
 * The other writes a script into a temporary folder, hands it to runMain with command line
 * arguments, and judges the run by its exit code, its error output, the files it leaves and what
 * the boot callback's captures collected. The screenshot tests draw a small scene whose colours
 * and places are known beforehand.
 */
#include "engine/runtime/runtime.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/audio/fake_mixer.h"
#include "engine/device/fake_device.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/net/fake_http_client.h"
#include "tests/support/build_resources.h"
#include "tests/support/temp_folder.h"

using namespace engine;

namespace {

struct WithFakes : ::testing::Test {
  // Borrowed pointers: the runtime's Devices owns the three fakes, so these must not be used once
  // the runtime is gone.
  audio::FakeMixer* mixer = nullptr;
  net::FakeHttpClient* http = nullptr;
  device::FakeDevice* device = nullptr;
  std::unique_ptr<Runtime> runtime;

  void SetUp() override {
    auto m = std::make_unique<audio::FakeMixer>();
    auto h = std::make_unique<net::FakeHttpClient>();
    auto d = std::make_unique<device::FakeDevice>();
    // Taken before the moves below, after which m, h and d are null.
    mixer = m.get();
    http = h.get();
    device = d.get();
    Options options;
    options.headless = true;
    options.seed = 5;
    options.dev = {{"goSceneName", "home"}, {"goSceneName", "play"}};
    runtime =
        std::make_unique<Runtime>(options, Devices{std::move(m), std::move(h), std::move(d)}, 800, 1280);
  }
};

}  // namespace

TEST_F(WithFakes, EachFrameDeliversRepliesFinishedSoundsTimersAndTweens) {
  // The reply and the finished sound are set up before the frame, and the timer and the tween,
  // both of 10 ms, fall due within its 16.667 ms. One advance therefore brings all four, and the
  // vector shows their order.
  std::vector<std::string> order;
  http->get({.url = "http://127.0.0.1/list"}, [&](const net::Response&) { order.push_back("reply"); });
  http->reply(0, 200, "[]");
  mixer->setFinishedListener([&](int channel, audio::SoundId) { order.push_back("finished " + std::to_string(channel)); });
  auto sound = mixer->load("click.ogg");
  mixer->play(3, sound, {});
  mixer->finish(3);
  runtime->timers().start(10, [&](const TimerEvent&) { order.push_back("timer"); });
  auto node = newRect({.width = 1, .height = 1, .parent = &runtime->sceneLayer()});
  runtime->tweens().to(node, {.time = 10, .x = 1, .onComplete = [&] { order.push_back("tween"); }});
  runtime->advance(Runtime::kFrameMs);
  EXPECT_EQ(order, (std::vector<std::string>{"reply", "finished 3", "timer", "tween"}));
  EXPECT_NEAR(runtime->now(), 16.667, 1e-3);
}

TEST_F(WithFakes, GyroscopeSamplesOnlyOnADeviceWithOne) {
  int samples = 0;
  runtime->sensors().onGyroscope([&](const GyroSample&) { ++samples; });
  runtime->advance(16);
  EXPECT_EQ(samples, 0);
  // The listener was added while the device had no gyroscope. The flag is looked at again in later
  // frames, so each of the next two gives one sample.
  device->gyroscope = true;
  runtime->advance(16);
  runtime->advance(16);
  EXPECT_EQ(samples, 2);
}

TEST_F(WithFakes, ContentAreaOptionsAndQuit) {
  // The content is 720 x 1280. A window of 800 x 1280 shows it at scale 1 with 80 units to spare
  // in width, 40 on each side, so the left edge lies at -40. At 720 x 1440 the spare 160 units lie
  // above and below, which puts the top edge at -80.
  EXPECT_FLOAT_EQ(runtime->contentArea().originX, -40);
  runtime->resize(720, 1440);
  EXPECT_FLOAT_EQ(runtime->contentArea().originY, -80);
  EXPECT_FALSE(runtime->quitRequested());
  // The request is seen at once, with no frame in between.
  device->requestExit();
  EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(WithFakes, OverlayLiesAboveEveryScene) {
  struct Plain : Scene {};
  runtime->scenes().define("a", [] { return std::make_unique<Plain>(); });
  // A shape's x and y are its centre, so this one covers the content from 0, 0 to 720, 1280.
  auto dialog = newRect({.x = 360, .y = 640, .width = 720, .height = 1280, .parent = &runtime->overlay()});
  int taps = 0;
  // Counts the touch and, as the count is then above 0, returns true to take it.
  dialog->onTouch = [&](const TouchEvent&) { return ++taps > 0; };
  runtime->gotoScene("a");
  // The scene is built only at the frame boundary; before this, scene("a") has no view to put the
  // cover in.
  runtime->advance(16);
  auto cover = newRect(
      {.x = 360, .y = 640, .width = 720, .height = 1280, .parent = &runtime->scenes().scene("a")->view()});
  // The cover is as large as the dialog, is made after it and would take the touch too. Only the
  // order of the layers can let the dialog have it first.
  cover->onTouch = [](const TouchEvent&) { return true; };
  runtime->touch().press(1, 100, 100);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(runtime->stage().child(1).get(), &runtime->overlay());
}

TEST_F(WithFakes, EmittersAreUpdatedEveryFrameWhileTheyLive) {
  // At 60 particles a second, 60 frames of a sixtieth of a second make about 60. With a life of
  // 5000 ms none dies within that second, so the count is the number emitted.
  ParticleKind kind{.image = "spark.png", .imageWidth = 4, .imageHeight = 4, .life = 5000, .rate = 60};
  auto emitter = runtime->newEmitter(&runtime->sceneLayer(), {kind});
  emitter->start(runtime->now());
  for (int i = 0; i < 60; ++i) runtime->advance(Runtime::kFrameMs);
  EXPECT_NEAR(static_cast<double>(emitter->particleCount()), 60, 1);
  // Watches the emitter without keeping it alive. The test's own pointer has to be dropped as
  // well, or it alone would hold the emitter; after one more frame nobody may.
  std::weak_ptr<Emitter> gone = emitter;
  emitter->removeSelf();
  emitter.reset();
  runtime->advance(Runtime::kFrameMs);
  EXPECT_TRUE(gone.expired());
}

namespace {

// The headless program, run as a player would run it, with a small test game.
struct Headless : ::testing::Test {
  // Holds the script, the profile and whatever a test writes, and is also the resource folder of
  // the run. A test that needs real resources has to put them here first.
  std::filesystem::path folder = kelpra_test::freshTempFolder("headless");
  // Scenes keep a reference to this, so it belongs to the fixture, which outlives the runs.
  std::vector<std::string> journal;

  void TearDown() override { std::filesystem::remove_all(folder); }

  // Returns the exit code of runMain. The boot function is where a test defines its scenes and
  // handlers, and what is in more follows the fixed arguments. A test may call this several times:
  // the script file is overwritten, while the profile folder stays the same.
  int run(const std::string& script, const BootFn& boot, const std::vector<std::string>& more = {}) {
    auto file = folder / "script.txt";
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before runMain opens it.
    std::ofstream(file) << script;
    std::vector<std::string> args = {"kelpra",      "--headless",
                                     "--script",    file.string(),
                                     "--profile",   (folder / "profile").string(),
                                     "--resources", folder.string(),
                                     "--seed",      "3"};
    args.insert(args.end(), more.begin(), more.end());
    // These point into the strings of args, so they are gathered after the last insertion, which
    // could move the strings.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return runMain(static_cast<int>(argv.size()), argv.data(), boot);
  }
};

// The card: a red 200 x 200 square in the top-left corner of the content, a
// button at the centre that turns blue when tapped, and a mirrored group
// holding a green bar that lies left of x 360 once mirrored.
class Card : public Scene {
 public:
  Card(Runtime& runtime, std::vector<std::string>& journal) : runtime_(runtime), journal_(journal) {}
  void create(const nlohmann::json& params) override {
    newRect({.x = 100, .y = 100, .width = 200, .height = 200, .parent = &view()})->setFillColor(255, 0, 0);
    auto button = newRect({.x = 360, .y = 640, .width = 200, .height = 100, .parent = &view()});
    // A record without "grey" gives 128. The call to value needs an object, though an empty one
    // will do; on a null it throws.
    button->setFillColor(params.value("grey", 128), params.value("grey", 128), params.value("grey", 128));
    // The handler belongs to the button, so it captures a plain pointer. A shared one would make
    // the button own itself and never be freed.
    button->onTouch = [this, b = button.get()](const TouchEvent& e) {
      // The finger's focus is taken as it goes down and given back as it lifts, so a finished tap
      // leaves none behind.
      if (e.phase == TouchPhase::Began) runtime_.touch().setFocus(b, e.id);
      if (e.phase == TouchPhase::Ended) {
        b->setFillColor(0, 0, 255);
        journal_.push_back("tapped at " + std::to_string(static_cast<int>(runtime_.now())));
        runtime_.touch().setFocus(nullptr, e.id);
      }
      return true;
    };
    auto mirrored = newGroup(&view());
    // With xScale -1 a child's x is subtracted from the group's: the bar's centre at 100 lands on
    // 360 - 100 = 260, and its 200 units reach from 160 to 360.
    mirrored->x = 360;
    mirrored->y = 1000;
    mirrored->xScale = -1;
    newRect({.x = 100, .width = 200, .height = 50, .parent = mirrored.get()})->setFillColor(0, 200, 0);
  }

 private:
  Runtime& runtime_;
  std::vector<std::string>& journal_;
};

// Reads one pixel whatever format the image was loaded in. The point must lie inside the surface,
// which stays the caller's to free.
SDL_Color pixelOf(SDL_Surface* s, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  // RGBA32 means the bytes stand as red, green, blue, alpha on any machine. Rows are stepped by
  // pitch, as they may be padded beyond 4 bytes a pixel.
  const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
  SDL_Color c{p[0], p[1], p[2], p[3]};
  SDL_FreeSurface(rgba);
  return c;
}

}  // namespace

TEST_F(Headless, AScreenshotOfAKnownComposition) {
  auto boot = [this](Runtime& rt) {
    rt.scenes().define("test.card", [&rt, this] { return std::make_unique<Card>(rt, journal); });
    // Differs from the card's default of 128, so the grey in the picture proves that the record
    // arrived.
    rt.gotoScene("test.card", {.params = {{"grey", 100}}});
  };
  auto before = folder / "before.png", after = folder / "after.png";
  // The wait after the tap leaves time for frames that draw the button in its new colour.
  int code = run("wait 100\nscreenshot " + before.string() + "\ntap 360 640\nwait 50\nscreenshot " +
                     after.string() + "\n",
                 boot);
  ASSERT_EQ(code, 0);
  SDL_Surface* shot = IMG_Load(before.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 720);  // one pixel per content unit
  EXPECT_EQ(shot->h, 1280);
  auto expect = [&](SDL_Surface* s, int x, int y, int r, int g, int b) {
    SDL_Color c = pixelOf(s, x, y);
    EXPECT_EQ(c.r, r) << x << "," << y;
    EXPECT_EQ(c.g, g) << x << "," << y;
    EXPECT_EQ(c.b, b) << x << "," << y;
  };
  expect(shot, 100, 100, 255, 0, 0);
  // The red square ends at 200, so this point shows the bare background.
  expect(shot, 300, 300, 255, 255, 255);
  expect(shot, 360, 640, 100, 100, 100);
  expect(shot, 260, 1000, 0, 200, 0);  // mirrored to the left
  // Where the bar's centre would be without the mirroring, 360 + 100.
  expect(shot, 460, 1000, 255, 255, 255);
  SDL_FreeSurface(shot);
  shot = IMG_Load(after.c_str());
  ASSERT_NE(shot, nullptr);
  expect(shot, 360, 640, 0, 0, 255);
  SDL_FreeSurface(shot);
  // One entry for one tap: the card notes only the end of a touch.
  ASSERT_EQ(journal.size(), 1u);
}

TEST_F(Headless, AScreenshotThatCannotBeWrittenEndsTheRunSayingWhy) {
  auto boot = [this](Runtime& rt) {
    rt.scenes().define("test.card", [&rt, this] { return std::make_unique<Card>(rt, journal); });
    rt.gotoScene("test.card");
  };
  // A plain file standing where the second case needs a folder.
  std::ofstream(folder / "a-file") << "not a folder";
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {"/dev/full", "No space left on device"},  // refused only as the file is closed
      {(folder / "a-file" / "shot.png").string(), "cannot make the folder"},
      {folder.string(), "Is a directory"},
  };
  // Each case is a run of its own. The screenshot is the second line of the script, and that is
  // the number the message must name. The reason is looked for separately, so that other words may
  // stand before it.
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run("wait 10\nscreenshot " + c.path + "\nwait 10\n", boot), 2) << c.path;
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("script line 2: cannot write " + c.path + ": "), std::string::npos) << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
  }
  // A folder that is not there yet is made.
  const auto deeper = folder / "new" / "shots" / "card.png";
  EXPECT_EQ(run("wait 10\nscreenshot " + deeper.string() + "\n", boot), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(deeper));
}

TEST_F(Headless, AResizeRedrawsTheContentAndItsTextsAtTheNewScale) {
  // The run takes its resources from the temporary folder, so the title's fonts are linked into
  // it. TearDown removes the link and not what it points to, as remove_all does not follow
  // symbolic links.
  std::filesystem::create_directory_symlink(kelpra_test::BuildResources::folder() / "fonts",
                                            folder / "fonts");
  // Kept outside the run, so that the width can still be read after runMain has returned.
  std::shared_ptr<Text> title;
  std::uint64_t rastersBefore = 0;
  float widthBefore = 0;
  auto boot = [&](Runtime& rt) {
    rt.scenes().define("test.card", [&rt, this] { return std::make_unique<Card>(rt, journal); });
    rt.gotoScene("test.card");
    title = newText({.x = 360, .y = 200, .parent = &rt.overlay()}, {.text = "Kelpra", .size = 40});
    // The count is shared by all texts, so only its growth tells anything. It is read after the
    // title is made, to leave the first rendering out.
    rastersBefore = Text::rasterCount();
    widthBefore = title->width;
  };
  auto shot = folder / "shot.png";
  ASSERT_EQ(run("wait 100\nresize 1440 2560\nscreenshot " + shot.string() + "\n", boot), 0);
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1440);
  EXPECT_EQ(s->h, 2560);
  // Twice 720 x 1280 gives scale 2: the square's edge moves from 200 to 400 pixels, with 390
  // inside it and 410 outside.
  EXPECT_EQ(pixelOf(s, 390, 390).r, 255);  // the red square, twice as large
  EXPECT_EQ(pixelOf(s, 390, 390).g, 0);
  EXPECT_EQ(pixelOf(s, 410, 410).g, 255);
  SDL_FreeSurface(s);
  EXPECT_EQ(Text::rasterCount(), rastersBefore + 1) << "the title is rendered again for the finer pixels";
  // The width is in content units, which a finer window does not change.
  EXPECT_EQ(title->width, widthBefore);
}

TEST_F(Headless, GotoFromTheScriptPassesItsRecord) {
  auto boot = [this](Runtime& rt) {
    rt.scenes().define("test.card", [&rt, this] { return std::make_unique<Card>(rt, journal); });
  };
  auto shot = folder / "shot.png";
  // No scene is entered at boot and the script has no wait, so the screenshot must already show
  // the scene of the line before. A lost record would show as 128.
  ASSERT_EQ(run("goto test.card {\"grey\": 50}\nscreenshot " + shot.string() + "\n", boot), 0);
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(pixelOf(s, 360, 640).r, 50);
  SDL_FreeSurface(s);
}

// A benchmark finds each scene's first frame, its entry included, by the
// "scene" line before it.
TEST_F(Headless, FrameTimesNameTheRendererAndEachScenesFirstFrame) {
  auto boot = [this](Runtime& rt) {
    rt.scenes().define("test.card", [&rt, this] { return std::make_unique<Card>(rt, journal); });
    rt.scenes().define("test.other", [&rt, this] { return std::make_unique<Card>(rt, journal); });
    rt.gotoScene("test.card");
  };
  auto times = folder / "frames.txt";
  ASSERT_EQ(run("wait 50\ngoto test.other\nwait 50\n", boot, {"--frame-times", times.string()}), 0);
  std::ifstream in(times);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The renderer line and two scene lines make three, so at least four frames were timed.
  ASSERT_GT(lines.size(), 6u);
  EXPECT_EQ(lines[0], "renderer software");
  EXPECT_EQ(lines[1], "scene test.card");
  std::vector<std::string> scenes;
  // Below any clock value, so that a first frame at 0 passes the strict comparison.
  double lastClock = -1;
  for (size_t i = 1; i < lines.size(); ++i) {
    // Searching backwards from position 0 finds the word only at the very start of the line. The 6
    // below is its length with the space.
    if (lines[i].rfind("scene ", 0) == 0) {
      scenes.push_back(lines[i].substr(6));
      continue;
    }
    double clock = 0, ms = 0;
    // Reads the first two fields, the clock and the frame's milliseconds; more may follow them on
    // the line.
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "%lf %lf", &clock, &ms), 2) << lines[i];
    EXPECT_GT(clock, lastClock);
    lastClock = clock;
    EXPECT_EQ(lines[i].find("network"), std::string::npos);  // nothing was fetched
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"test.card", "test.other"}));
}

TEST_F(Headless, ExitCodes) {
  int keys = 0;
  auto boot = [&](Runtime& rt) {
    rt.setKeyHandler([&](const KeyEvent& e) {
      // Only the press counts, so a release reported for the same key does not make it two.
      if (e.phase == KeyPhase::Down) ++keys;
      return true;
    });
  };
  // The second key lies behind quit and is never played, which leaves the count at 1.
  EXPECT_EQ(run("key back\nquit\nwait 5000\nkey back\n", boot), 0);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(run("wait 10\nfly 1 2\n", boot), 2);
  // The line itself is well formed; it fails when it is played, as no such scene is defined.
  EXPECT_EQ(run("goto source.nowhere\n", boot), 2);
  auto boot2 = [](Runtime& rt) { rt.device().requestExit(); };
  // The device asks to exit during boot, which ends a wait of a whole day with code 0.
  EXPECT_EQ(run("wait 86400000\n", boot2), 0);
}

TEST_F(Headless, SigtermEndsTheRunBetweenFrames) {
  double lastTick = 0;
  auto boot = [&](Runtime& rt) {
    // Raised within a frame, in the test's own process: without a handler set by the run, the
    // signal would end the test program itself.
    rt.timers().start(1000, [](const TimerEvent&) { std::raise(SIGTERM); });
    // The last argument, 0, lets the timer repeat without end. Its tenth tick falls at 1000 ms
    // with the signal, and an eleventh past 1100 would mean the run went on.
    rt.timers().start(100, [&](const TimerEvent& e) { lastTick = e.time; }, 0);
  };
  EXPECT_EQ(run("wait 3600000\n", boot), 0);
  EXPECT_GE(lastTick, 1000);
  EXPECT_LE(lastTick, 1100) << "the hour's wait was cut short";
}

TEST_F(Headless, VirtualTimeRunsTheScriptsWaitsOnTheClock) {
  double seen = 0;
  // Neither of the values a bool turns into, so a timer that never fired would show.
  int network = -1;
  auto boot = [&](Runtime& rt) {
    rt.timers().start(
        1000,
        [&](const TimerEvent& e) {
          seen = e.time;
          network = rt.device().isNetworkOn();
        },
        0);
  };
  // An hour of clock, in far less on the wall.
  ASSERT_EQ(run("network off\nwait 3600000\n", boot), 0);
  // The last tick is stamped with its frame's time, which may be off the full hour by about one
  // frame of 16.7 ms.
  EXPECT_NEAR(seen, 3600000, 20);
  EXPECT_EQ(network, 0);
}

TEST_F(WithFakes, TouchesDuringACrossFadeReachOnlyTheIncomingScene) {
  std::vector<std::string> taps;
  struct Screen : Scene {
    Screen(std::string name, std::vector<std::string>& taps) {
      auto cover = newRect({.x = 360, .y = 640, .width = 720, .height = 1280, .parent = &view()});
      cover->onTouch = [name, &taps](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) taps.push_back(name);
        return true;
      };
    }
  };
  for (std::string name : {"a", "b"})
    runtime->scenes().define(name, [name, &taps] { return std::make_unique<Screen>(name, taps); });
  runtime->gotoScene("a");
  runtime->advance(16);
  runtime->gotoScene("b", {.effect = SceneEffect::CrossFade, .time = 1000});
  runtime->touch().press(1, 360, 640);  // the same frame: a has asked to leave
  runtime->touch().release(1, 360, 640);
  runtime->advance(16);
  runtime->advance(300);
  runtime->touch().press(2, 360, 640);  // half-way: both are drawn
  runtime->touch().release(2, 360, 640);
  // The first tap finds a already leaving and b not yet built, so nobody gets it. The second finds
  // both views on screen, and b alone takes it.
  EXPECT_EQ(taps, (std::vector<std::string>{"b"}));
}

TEST_F(WithFakes, TheGamesDrawsAreTheSameWithParticlesOnAndOff) {
  auto draws = [&](bool particles) {
    // Each call builds a runtime of its own with the same seed, apart from the fixture's.
    Options options;
    options.headless = true;
    options.seed = 42;
    Runtime run(options,
                Devices{std::make_unique<audio::FakeMixer>(), std::make_unique<net::FakeHttpClient>(),
                        std::make_unique<device::FakeDevice>()},
                720, 1280);
    // A varying speed makes the particles need random numbers. If they took them from the game's
    // generator, each one would shift the draws that follow.
    ParticleKind kind{.image = "spark.png", .imageWidth = 4, .imageHeight = 4, .speedVariation = 50,
                      .life = 500, .rate = 120};
    std::shared_ptr<Emitter> sparks;
    if (particles) {
      sparks = run.newEmitter(&run.sceneLayer(), {kind});
      sparks->start(run.now());
    }
    std::vector<int> drawn;
    for (int frame = 0; frame < 30; ++frame) {
      run.advance(Runtime::kFrameMs);
      drawn.push_back(run.random().range(0, 1000000));
    }
    // Makes sure that sparks really flew; without them the comparison would prove nothing.
    if (particles) EXPECT_GT(sparks->particleCount(), 0u);
    return drawn;
  };
  EXPECT_EQ(draws(true), draws(false));
}

TEST_F(WithFakes, OutOfFocusTheGameClockStandsAndTheSoundPauses) {
  int fired = 0;
  runtime->timers().start(100, [&](const TimerEvent&) { ++fired; });
  runtime->advance(50);
  runtime->setFocused(false);
  // About ten seconds of frames. The clock goes on to some 10050 ms while the game's time stays at
  // 50.
  for (int i = 0; i < 600; ++i) runtime->advance(Runtime::kFrameMs);
  EXPECT_EQ(runtime->now(), 50);
  EXPECT_NEAR(runtime->clock(), 50 + 600 * Runtime::kFrameMs, 1e-6);
  EXPECT_EQ(fired, 0);
  runtime->setFocused(true);
  // The timer had 50 ms left when the focus went and still has them, so this step fires it.
  runtime->advance(50);
  EXPECT_EQ(fired, 1);
  // One call for each change of focus, not one for each frame spent without it.
  EXPECT_EQ(mixer->calls, (std::vector<std::string>{"pause", "resume"}));
}
