#include "engine/web/page_loop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>

#include "engine/audio/sdl_mixer.h"
#include "engine/display/font_files.h"
#include "engine/render/renderer.h"
#include "engine/runtime/events.h"
#include "engine/runtime/script.h"
#include "engine/web/browser.h"
#include "engine/web/fetch_http_client.h"
#include "engine/web/fetching_mixer.h"
#include "engine/web/web_device.h"

namespace engine::web {
namespace {

struct Page {
  Options options;
  BootFn boot;
  SDL_Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<WindowEvents> events;
  device::WebDevice* device = nullptr;
  bool filesReady = false;
  bool fontReady = true;
  bool hidden = false;
  int framesDrawn = 0;
  std::string shownScene;
  std::optional<ScriptRunner> script;  // one handed in by the test entry
  Uint64 last = 0;
};

Page* thePage = nullptr;  // for the page's calls below; lives as long as the page

// clang-format off
EM_JS(int, pageWidth, (), { return window.innerWidth; });
EM_JS(int, pageHeight, (), { return window.innerHeight; });
// clang-format on

float radians(double degrees) { return static_cast<float>(degrees * std::numbers::pi / 180.0); }

// Passes acceleration on in any case, but rotation only when the rates look real. It returns
// EM_FALSE on each path, so the browser's default handling of the event goes on.
EM_BOOL motion(int, const EmscriptenDeviceMotionEvent* event, void* data) {
  auto* page = static_cast<Page*>(data);
  if (!page->runtime) return EM_FALSE;
  page->events->acceleration(static_cast<float>(event->accelerationIncludingGravityX),
                             static_cast<float>(event->accelerationIncludingGravityY),
                             static_cast<float>(event->accelerationIncludingGravityZ));
  // A browser without the sensor may still send the events, with zero rates.
  bool rates = (event->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ROTATION_RATE) != 0 &&
               (event->rotationRateAlpha != 0 || event->rotationRateBeta != 0 || event->rotationRateGamma != 0);
  // Leaving here keeps the device from reporting a gyroscope on the strength of all-zero rates.
  if (!rates) return EM_FALSE;
  page->device->rotationSeen();
  // The browser names its angles alpha, beta and gamma for turns about z, x and y, so beta, gamma,
  // alpha gives x, y, z order. Rates come in degrees per second: 180 becomes about 3.14.
  page->runtime->sensors().sensorSample({radians(event->rotationRateBeta), radians(event->rotationRateGamma),
                                         radians(event->rotationRateAlpha), 0});
  return EM_FALSE;
}

void bootGame(Page& page) {
  auto device = std::make_unique<device::WebDevice>(
      device::DeviceOverrides{{}, page.options.resources, page.options.lang, page.options.platform,
                              page.options.gyroscope, page.options.network});
  page.device = device.get();
  Devices devices;
  devices.device = std::move(device);
  devices.mixer = std::make_unique<FetchingMixer>(
      std::make_unique<audio::SdlMixer>(audio::SdlMixer::kWindowBufferFrames),
      [](const std::filesystem::path& file, std::function<void(bool)> done) {
        if (!isFetchedOnNeed(file)) return false;
        fetchOnNeed(file, std::move(done));
        return true;
      });
  devices.http = std::make_unique<net::FetchHttpClient>();
  page.runtime = std::make_unique<Runtime>(page.options, std::move(devices), page.renderer->area().pixelWidth,
                                           page.renderer->area().pixelHeight);
  page.events = std::make_unique<WindowEvents>(*page.runtime);
  page.runtime->scenes().setGate([](const std::string& scene) { return sceneReady(scene); });
  page.boot(*page.runtime);
  page.runtime->advance(0);
  page.last = SDL_GetTicks64();
  emscripten_set_devicemotion_callback(&page, EM_TRUE, motion);
}

void frame(void* data) {
  auto& page = *static_cast<Page*>(data);
  if (!page.runtime) {
    if (!page.filesReady || !page.fontReady) return;
    bootGame(page);
  }
  Runtime& runtime = *page.runtime;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      page.renderer->fitWindow();
      runtime.resize(page.renderer->area().pixelWidth, page.renderer->area().pixelHeight);
    }
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(page.window, &windowWidth, &windowHeight);
    page.events->handle(event, windowWidth, windowHeight);
  }
  if (page.script && !page.script->finished()) page.script->runDue();
  Uint64 now = SDL_GetTicks64();
  // A stalled page (a slow frame, a debugger) resumes without a burst of timers.
  double elapsed = std::min<double>(static_cast<double>(now - page.last), 100);
  page.last = now;
  runtime.advance(elapsed);
  if (runtime.scenes().current() != page.shownScene) {
    page.shownScene = runtime.scenes().current();
    sceneShown(page.shownScene);
  }
  if (!page.hidden) {
    page.renderer->drawFrame(runtime.stage(), Runtime::kBackground);
    page.renderer->present();
    ++page.framesDrawn;
  }
  keepFilesIfChanged();
}

bool wantsJapanese(const Options& options) {
  // An explicit language wins over the browser's. Only the start is compared, so "ja-JP" counts as
  // well as "ja".
  if (!options.lang.empty()) return options.lang.rfind("ja", 0) == 0;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  // Only the first, most preferred locale decides. The list ends with an entry whose language is
  // null, hence the second check.
  bool japanese = locales != nullptr && locales[0].language != nullptr && std::string(locales[0].language) == "ja";
  SDL_free(locales);
  return japanese;
}

}  // namespace

extern "C" {
// The page went to the background or came back: the game's clock stands and
// the sound pauses meanwhile, as on a desktop that loses the focus.
EMSCRIPTEN_KEEPALIVE void kelpraPageHidden(int hidden) {
  if (thePage == nullptr) return;
  thePage->hidden = hidden != 0;
  if (thePage->runtime) thePage->runtime->setFocused(!thePage->hidden);
  thePage->last = SDL_GetTicks64();
}

// The page's menu is open over the game: its clock stands and the sound
// pauses, as when hidden, but it is still drawn (a picture of it may be taken).
EMSCRIPTEN_KEEPALIVE void kelpraPagePaused(int paused) {
  if (thePage == nullptr || !thePage->runtime) return;
  thePage->runtime->setFocused(paused == 0 && !thePage->hidden);
  thePage->last = SDL_GetTicks64();
}

// What the test entry reads of the game: its clock and the frames drawn.
EMSCRIPTEN_KEEPALIVE double kelpraGameClock() {
  return thePage != nullptr && thePage->runtime ? thePage->runtime->now() : -1;
}
EMSCRIPTEN_KEEPALIVE int kelpraFramesDrawn() { return thePage != nullptr ? thePage->framesDrawn : 0; }

// The test entry's script (page.js writes it to a file): 0 when it runs, else
// the line it cannot read.
EMSCRIPTEN_KEEPALIVE int kelpraRunScript(const char* path) {
  if (thePage == nullptr || !thePage->runtime) return -1;
  std::ifstream in(path);
  Script script = parseScript(in);
  if (script.errorLine) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "script line %d: %s", script.errorLine, script.error.c_str());
    return script.errorLine;
  }
  thePage->script.emplace(*thePage->runtime, *thePage->renderer, std::move(script));
  return 0;
}
}

void runPage(const Options& options, const BootFn& boot) {
  auto* page = new Page{.options = options, .boot = boot};  // lives as long as the page
  thePage = page;
  // The 2D drawing has no use for a depth buffer, which the browser would clear every frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  page->window = SDL_CreateWindow("Kelpra", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, pageWidth(),
                                  pageHeight(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (page->window != nullptr) page->renderer = Renderer::forWindow(page->window);
  if (!page->renderer) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "kelpra: no canvas to draw on: %s", SDL_GetError());
    return;
  }
  installPageHandlers();
  fetchJapaneseFontWith([] { fetchJapaneseFont(); });
  mountLastingFolder([page] { page->filesReady = true; });
  if (wantsJapanese(options)) {
    page->fontReady = false;
    fetchJapaneseFont([page](bool) { page->fontReady = true; });
  }
  emscripten_set_main_loop_arg(frame, page, 0, 1);
}

}  // namespace engine::web
