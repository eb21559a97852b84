#include "engine/web/page_loop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/audio/sdl_mixer.h"
#include "engine/display/font_files.h"
#include "engine/render/renderer.h"
#include "engine/runtime/events.h"
#include "engine/web/browser.h"
#include "engine/web/fetch_http_client.h"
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
  Uint64 last = 0;
};

// clang-format off
EM_JS(int, pageWidth, (), { return window.innerWidth; });
EM_JS(int, pageHeight, (), { return window.innerHeight; });
// clang-format on

float radians(double degrees) { return static_cast<float>(degrees * std::numbers::pi / 180.0); }

EM_BOOL motion(int, const EmscriptenDeviceMotionEvent* event, void* data) {
  auto* page = static_cast<Page*>(data);
  if (!page->runtime) return EM_FALSE;
  page->events->acceleration(static_cast<float>(event->accelerationIncludingGravityX),
                             static_cast<float>(event->accelerationIncludingGravityY),
                             static_cast<float>(event->accelerationIncludingGravityZ));
  // A browser without the sensor may still send the events, with zero rates.
  bool rates = (event->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ROTATION_RATE) != 0 &&
               (event->rotationRateAlpha != 0 || event->rotationRateBeta != 0 || event->rotationRateGamma != 0);
  if (!rates) return EM_FALSE;
  page->device->rotationSeen();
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
  devices.mixer = std::make_unique<audio::SdlMixer>(audio::SdlMixer::kWindowBufferFrames);
  devices.http = std::make_unique<net::FetchHttpClient>();
  page.runtime = std::make_unique<Runtime>(page.options, std::move(devices), page.renderer->area().pixelWidth,
                                           page.renderer->area().pixelHeight);
  page.events = std::make_unique<WindowEvents>(*page.runtime);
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
  Uint64 now = SDL_GetTicks64();
  // A page in the background gets no frames; it resumes without a burst of timers.
  double elapsed = std::min<double>(static_cast<double>(now - page.last), 100);
  page.last = now;
  runtime.advance(elapsed);
  page.renderer->drawFrame(runtime.stage(), Runtime::kBackground);
  page.renderer->present();
  keepFilesIfChanged();
}

bool wantsJapanese(const Options& options) {
  if (!options.lang.empty()) return options.lang.rfind("ja", 0) == 0;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  bool japanese = locales != nullptr && locales[0].language != nullptr && std::string(locales[0].language) == "ja";
  SDL_free(locales);
  return japanese;
}

}  // namespace

void runPage(const Options& options, const BootFn& boot) {
  auto* page = new Page{.options = options, .boot = boot};  // lives as long as the page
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
