#include "engine/runtime/runtime.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <random>
#include <thread>

#include "engine/audio/sdl_mixer.h"
#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/render/renderer.h"
#include "engine/runtime/desktop_window.h"
#include "engine/runtime/events.h"
#include "engine/runtime/recorder.h"
#include "engine/runtime/script.h"
#include "engine/runtime/window_size.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/page_loop.h"
#else
#include "engine/device/sdl_device.h"
#include "engine/net/curl_http_client.h"
#endif

namespace engine {

namespace {

// SDL's own messages, and those of its image, font and sound libraries, go
// to the one log with the rest.
void logFromSdl(void*, int, SDL_LogPriority, const char* message) {
  log(message);
}

}  // namespace

std::tm machineLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

Runtime::Runtime(Options options, Devices devices, int pixelWidth, int pixelHeight)
    : options_(std::move(options)),
      devices_(std::move(devices)),
      area_(letterbox(pixelWidth, pixelHeight)),
      stage_(std::make_shared<Group>()),
      sceneLayer_(newGroup(stage_.get())),
      overlay_(newGroup(stage_.get())),
      scenes_(std::make_unique<SceneManager>(*sceneLayer_)),
      touch_(*stage_) {
  SDL_LogSetOutputFunction(logFromSdl, nullptr);
  seed_ = options_.seed ? *options_.seed : options_.headless ? 1 : std::random_device{}();
  random_.seed(seed_);
  // Any fixed offset makes the stream independent of the game's.
  particleRandom_.seed(seed_ ^ 0x9e3779b97f4a7c15ull);
  if (!options_.date.empty()) {
    startDate_ = readDate(options_.date);
  } else if (!options_.record.empty()) {
    startDate_ = machineLocalTime();
  }
  setResourceFolder(device().resourceFolder());
  setTextPixelScale(area_.scale);
}

Runtime::~Runtime() {
  // Scenes go before the devices they may still hold sounds or requests of.
  scenes_.reset();
  stage_->removeAll();
}

bool Runtime::handleKey(const KeyEvent& event) {
  return keyHandler_ && keyHandler_(event);
}

void Runtime::resize(int pixelWidth, int pixelHeight) {
  area_ = letterbox(pixelWidth, pixelHeight);
  setTextPixelScale(area_.scale);
  renderTextsAgain(*stage_);
  if (resizeHandler_) resizeHandler_();
}

std::shared_ptr<Emitter> Runtime::newEmitter(Group* parent, std::vector<ParticleKind> kinds) {
  auto emitter = engine::newEmitter(parent, particleRandom_, std::move(kinds));
  emitters_.push_back(emitter);
  return emitter;
}

std::shared_ptr<ScrollView> Runtime::newScrollView(Group* parent, ScrollViewOptions options) {
  return engine::newScrollView(parent, touch_, tweens_, std::move(options));
}

std::tm Runtime::localTime() const {
  if (!startDate_) return machineLocalTime();
  // Counted as if it were UTC: a replay on a machine in another zone, or
  // across a change to summer time, gives the same dates.
  std::tm date = *startDate_;
  date.tm_sec += static_cast<int>(std::llround(clock_) / 1000);
  date.tm_isdst = 0;
  std::time_t seconds = timegm(&date);
  gmtime_r(&seconds, &date);
  return date;
}

void Runtime::advance(double ms) {
  if (replyOrder_) replyOrder_->deliver();
  clock_ += ms;
  if (focused_) {
    advanceGame(ms);
  } else {
    http().poll();
    mixer().dispatchFinished();
  }
  if (recorder_) recorder_->frameEnded(clock_);
}

void Runtime::advanceGame(double ms) {
  now_ += ms;
  timers_.setNow(now_);
  tweens_.setNow(now_);
  http().poll();
  mixer().dispatchFinished();
  if (device().hasGyroscope()) sensors_.update(now_);
  timers_.update(now_);
  tweens_.update(now_);
  std::erase_if(emitters_, [](const std::weak_ptr<Emitter>& e) { return e.expired(); });
  for (size_t i = 0; i < emitters_.size(); ++i) {
    if (auto emitter = emitters_[i].lock()) emitter->update(now_);
  }
  scenes_->advance(now_);
}

void Runtime::setFocused(bool focused) {
  if (focused == focused_) return;
  if (recorder_) {
    ScriptCommand focus{ScriptCommand::Kind::Focus};
    focus.on = focused;
    recorder_->input(focus);
  }
  focused_ = focused;
  mixer().setPaused(!focused);
}

void Runtime::quit(int code) {
  quit_ = true;
  exitCode_ = code;
}

bool Runtime::quitRequested() const {
  return quit_ || devices_.device->exitRequested();
}

namespace {

// SDL's subsystems for one run; the window only when there is one.
struct SdlSession {
  explicit SdlSession(bool headless) {
    Uint32 flags = SDL_INIT_TIMER | SDL_INIT_EVENTS;
    if (!headless) flags |= SDL_INIT_VIDEO;
    ok = SDL_Init(flags) == 0;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  }
  ~SdlSession() {
    IMG_Quit();
    SDL_Quit();
  }
  bool ok = false;
};

#ifndef __EMSCRIPTEN__
Devices realDevices(const Options& options) {
  Devices devices;
  devices.device = std::make_unique<device::SdlDevice>(
      device::DeviceOverrides{options.profile, options.resources, options.lang, options.platform,
                              options.gyroscope, options.network});
  devices.mixer = std::make_unique<audio::SdlMixer>(options.headless ? audio::SdlMixer::kHeadlessBufferFrames
                                                                     : audio::SdlMixer::kWindowBufferFrames);
  devices.http = std::make_unique<net::CurlHttpClient>();
  return devices;
}

#endif

bool readScript(const Options& options, Script& script) {
  if (options.script.empty()) return true;
  std::ifstream in(options.script);
  if (!in) {
    log("cannot read the script " + options.script.string());
    return false;
  }
  script = parseScript(in);
  if (script.errorLine) {
    log("script line " + std::to_string(script.errorLine) + ": " + script.error);
    return false;
  }
  return true;
}

#ifndef __EMSCRIPTEN__
// Spends the rest of the frame, up to `due`, on the network: the transfers
// run and their completions are handed over between frames as they come, so
// a finished download starts the next one at once instead of a frame later.
// Without transfers in flight the rest is slept.
void letNetworkRun(Runtime& runtime, std::chrono::steady_clock::time_point due) {
  for (;;) {
    auto left = std::chrono::duration<double, std::milli>(due - std::chrono::steady_clock::now()).count();
    if (left <= 0) return;
    if (!runtime.http().busy()) break;
    runtime.http().wait(left);
    runtime.http().poll();
  }
  std::this_thread::sleep_until(due);
}

// With --frame-times: the renderer's name on the first line, then one line a
// frame: the game's clock, the wall time since the frame before began and, in
// a window, how much of it went on the update and on drawing and presenting.
// A line "scene NAME" comes before the first frame that a scene is on screen
// for; a headless frame that kept to the wall clock for the network ends in
// " network" (its time is mostly waiting).
class FrameTimes {
 public:
  FrameTimes(const std::filesystem::path& file, const Renderer& renderer) {
    if (file.empty()) return;
    out_ = std::fopen(file.c_str(), "w");
    if (!out_) {
      log("cannot write the frame times to " + file.string());
      return;
    }
    std::fprintf(out_, "renderer %s\n", renderer.name().c_str());
  }
  ~FrameTimes() {
    if (out_) std::fclose(out_);
  }
  FrameTimes(const FrameTimes&) = delete;
  FrameTimes& operator=(const FrameTimes&) = delete;

  // `scene`: the one the frame that ends now was on.
  void frameBegins(double clock, const std::string& scene) {
    if (!out_) return;
    auto now = Clock::now();
    if (started_) {
      if (scene != scene_) std::fprintf(out_, "scene %s\n", scene.c_str());
      scene_ = scene;
      std::fprintf(out_, "%.1f %.3f", clock, ms(begun_, now));
      if (drawn_ > begun_) std::fprintf(out_, " %.3f %.3f", ms(begun_, updated_), ms(updated_, drawn_));
      std::fputs(waited_ ? " network\n" : "\n", out_);
    }
    started_ = true;
    waited_ = false;
    begun_ = now;
  }
  void waitedOnNetwork() { waited_ = true; }
  void updated() { updated_ = Clock::now(); }
  void drawn() { drawn_ = Clock::now(); }

 private:
  using Clock = std::chrono::steady_clock;
  static double ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  }
  std::FILE* out_ = nullptr;
  Clock::time_point begun_{}, updated_{}, drawn_{};
  bool started_ = false;
  bool waited_ = false;
  std::string scene_;
};

// In a replay, the replies that the frame is to hand over must be there
// first: the clock waits for the network, however long it takes.
void awaitReleasedReplies(Runtime& runtime) {
  net::OrderedHttpClient* order = runtime.replyOrder();
  if (!order || order->releasedHaveArrived()) return;
  log("waiting for the reply to request " + std::to_string(order->firstMissing()));
  while (!order->releasedHaveArrived()) {
    if (!order->busy()) {
      log("the reply to request " + std::to_string(order->firstMissing()) + " never came");
      return;
    }
    order->wait(100);
    order->poll();
  }
}

int runHeadless(Runtime& runtime, Renderer& renderer, Script script) {
  ScriptRunner runner(runtime, renderer, std::move(script));
  FrameTimes frameTimes(runtime.options().frameTimes, renderer);
  auto wallClock = std::chrono::steady_clock::now();
  while (!runtime.quitRequested() && !runner.finished()) {
    // SDL turns SIGTERM and SIGINT into a quit event; with no window nothing
    // else would look for it. The run ends between frames, where every save
    // is whole.
    if (SDL_QuitRequested()) {
      log("asked to stop; ending the run");
      break;
    }
    frameTimes.frameBegins(runtime.clock(), runtime.scenes().current());
    if (!runner.runDue()) break;
    if (runtime.quitRequested() || runner.finished()) break;
    // While a request is in flight the clock keeps to the wall clock, so that
    // downloads and their time-outs take as long as they would in a window.
    if (runtime.http().busy()) {
      frameTimes.waitedOnNetwork();
      auto due = wallClock + std::chrono::microseconds(static_cast<long>(Runtime::kFrameMs * 1000));
      letNetworkRun(runtime, due);
    }
    awaitReleasedReplies(runtime);
    wallClock = std::chrono::steady_clock::now();
    runtime.advance(Runtime::kFrameMs);
  }
  return runtime.exitCode();
}

Environment processEnvironment() {
  return [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
}

// F12: the screen as the player sees it, kept among the player's pictures.
void keepScreenPicture(Runtime& runtime, Renderer& renderer) {
  Environment env = processEnvironment();
  std::filesystem::path folder = picturesFolder(runtime.options().profile, env, readUserDirs(env));
  std::error_code error;
  if (folder.empty() || (std::filesystem::create_directories(folder, error), error)) {
    log("no folder for the picture of the screen (" + folder.string() +
        "): " + (error ? error.message() : "no home folder"));
    return;
  }
  std::filesystem::path file = screenPictureFile(folder, std::time(nullptr));
  if (renderer.saveScreenshot(file))
    log("the picture of the screen is " + file.string());
  else
    log("the picture of the screen could not be written to " + file.string());
}

// The size to keep for the next start: the window as the player last left it
// on the desktop, not the full screen or a maximised window.
void noteWindowedSize(SDL_Window* window, WindowSize& size) {
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowSize(window, &size.width, &size.height);
}

int runWindow(Runtime& runtime, Renderer& renderer, SDL_Window* window, std::optional<Script> script,
              const std::filesystem::path& sizeFile) {
  WindowSize keptSize;
  noteWindowedSize(window, keptSize);
  std::optional<ScriptRunner> runner;
  if (script) runner.emplace(runtime, renderer, std::move(*script));
  WindowEvents events(runtime);
  FullscreenToggle fullscreen;
  setWindowIcon(window, runtime.device().resourceFolder() / "icon.png");
  FrameTimes frameTimes(runtime.options().frameTimes, renderer);
  Uint64 last = SDL_GetTicks64();
  for (bool running = true; running && !runtime.quitRequested();) {
    frameTimes.frameBegins(runtime.clock(), runtime.scenes().current());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        renderer.fitWindow();
        runtime.resize(renderer.area().pixelWidth, renderer.area().pixelHeight);
        noteWindowedSize(window, keptSize);
      }
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
        fullscreen.toggle(window);
        continue;
      }
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0) {
        keepScreenPicture(runtime, renderer);
        continue;
      }
      int windowWidth = 1, windowHeight = 1;
      SDL_GetWindowSize(window, &windowWidth, &windowHeight);
      if (!events.handle(event, windowWidth, windowHeight)) running = false;
    }
    if (runner && !runner->finished() && !runner->runDue()) break;
    Uint64 now = SDL_GetTicks64();
    auto frameStart = std::chrono::steady_clock::now();
    // A stalled window (dragged, paused) resumes without a burst of timers.
    // A recorded session runs in whole frames, as its headless replay will.
    double elapsed = runtime.recorder() ? Runtime::kFrameMs : std::min<double>(static_cast<double>(now - last), 100);
    last = now;
    awaitReleasedReplies(runtime);
    runtime.advance(elapsed);
    frameTimes.updated();
    renderer.drawFrame(runtime.stage(), Runtime::kBackground);
    renderer.present();
    frameTimes.drawn();
    // A game that is ending has shown its last frame: it waits out no more of it.
    if (!runtime.quitRequested()) letNetworkRun(runtime, frameStart + std::chrono::milliseconds(16));
  }
  if (keptSize.width > 0) writeWindowSize(sizeFile, keptSize);
  return runtime.exitCode();
}

// Every save write was committed when the game made it, and the window's
// size, the recording and the frame times are written by now: tearing down
// would only free what the system frees anyway, and wait for SDL's sound to
// stop (a device drains for a buffer's time and two more, 3 ms headless and
// 70 ms in a window; without any device SDL's watch for one takes up to
// 100 ms). A download cut short leaves its .part file, which the next download
// of that file replaces. A sanitizer build still checks for leaks there: what
// the run still holds is reachable from this stack, so only memory lost on the
// way is reported.
[[noreturn]] void endProcessNow(int code) {
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  std::_Exit(code);
}
#endif

}  // namespace

int runMain(int argc, char** argv, const BootFn& boot, [[maybe_unused]] RunEnd end) {
  ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    log(parsed.error + " (kelpra --help lists the options)");
    return 2;
  }
  if (parsed.options.help || parsed.options.version) {
    std::fputs((parsed.options.help ? helpText() : versionText()).c_str(), stdout);
    return 0;
  }
  Script script;
  if (!readScript(parsed.options, script)) return 2;
  Options options = parsed.options;
  if (std::string contradiction = adoptScriptHead(options, script.head); !contradiction.empty()) {
    log(contradiction);
    return 2;
  }
  std::unique_ptr<Recorder> recorder;
  if (!options.record.empty()) {
    recorder = std::make_unique<Recorder>(options.record);
    if (!recorder->ok()) {
      log("cannot write the recording " + options.record.string());
      return 2;
    }
  }

  // Android's back key comes to the game as a key instead of ending it.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Set again by the renderer, to no change: the devices' thread reads hints
  // while the renderer is made, and SDL's hints are not for writing then.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // A headless run makes no sound unless SDL_AUDIODRIVER asks for a device.
  if (options.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SdlSession sdl(options.headless);
  if (!sdl.ok) {
    log(std::string("SDL did not start: ") + SDL_GetError());
    return 1;
  }
#ifdef __EMSCRIPTEN__
  web::runPage(options, boot);
  return 1;  // reached only when the page has nothing to draw on
#else
  // --size, else (in a window) the size the window had when the game last ended.
  std::filesystem::path sizeFile;
  WindowSize size = options.headless ? WindowSize{720, 1280} : WindowSize{405, 720};
  if (!options.headless) {
    sizeFile = windowSizeFile(options.profile, processEnvironment());
    size = readWindowSize(sizeFile).value_or(size);
  }
  if (options.width > 0) size = {options.width, options.height};
  const auto [width, height] = size;

  // The sound device (SDL tries the sound servers one after another), the
  // device's folders and the network start meanwhile on a thread of their
  // own: the window and its renderer take longer.
  std::future<Devices> devicesStarting = std::async(std::launch::async, [&options] {
    Devices devices = realDevices(options);
    SDL_TLSCleanup();  // SDL keeps its error text per thread, and this is no thread of SDL's
    return devices;
  });
  SDL_Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
  if (options.headless) {
    renderer = Renderer::software(width, height);
  } else {
    window = SDL_CreateWindow("Kelpra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      log(std::string("no window: ") + SDL_GetError());
      return 1;
    }
    renderer = Renderer::forWindow(window);
  }
  if (!renderer) return 1;

  int code;
  {
    Devices devices = devicesStarting.get();
    net::OrderedHttpClient* replyOrder = nullptr;
    if (recorder || script.repliesRecorded) {
      auto delivered = [&recorder](int request) {
        if (recorder) recorder->replyDelivered(request);
      };
      auto ordered =
          std::make_unique<net::OrderedHttpClient>(std::move(devices.http), script.repliesRecorded, delivered);
      replyOrder = ordered.get();
      devices.http = std::move(ordered);
    }
    if (recorder) devices.device = recorder->watchNetwork(std::move(devices.device));
    Runtime runtime(options, std::move(devices), renderer->area().pixelWidth, renderer->area().pixelHeight);
    runtime.setReplyOrder(replyOrder);
    if (recorder) {
      recorder->begin({.seed = runtime.seed(),
                       .pixelWidth = renderer->area().pixelWidth,
                       .pixelHeight = renderer->area().pixelHeight,
                       .startDate = runtime.startDate(),
                       .dev = options.dev},
                      runtime.device());
      runtime.setRecorder(recorder.get());
    }
    boot(runtime);
    // A frame of no time: the boot's first scene is built before the script begins.
    runtime.advance(0);
    if (options.headless) {
      code = runHeadless(runtime, *renderer, std::move(script));
    } else {
      code = runWindow(runtime, *renderer, window,
                       options.script.empty() ? std::nullopt : std::optional<Script>(std::move(script)), sizeFile);
    }
    if (recorder) recorder->finish();
    runtime.setRecorder(nullptr);
    if (end == RunEnd::EndProcess) endProcessNow(code);
  }
  renderer.reset();
  if (window) SDL_DestroyWindow(window);
  return code;
#endif
}

}  // namespace engine
