/*
 * Joins the C++ side to the page: the EM_JS bodies run JavaScript in the browser, and the exported
 * functions bring its answers back. A C++ callback crosses as a raw pointer to a heap-allocated
 * Once, which comes back as an argument when the browser's work ends. The lasting folder is kept
 * through flags on Module that say whether a sync is running and whether something below the
 * folder has changed. The Japanese font goes through fetchOnNeed, with a state of its own that
 * joins its callers onto one fetch.
 */
#include "engine/web/browser.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/display/text.h"

namespace engine::web {
namespace {

// A callback handed to JavaScript as a number and called there once.
template <typename... Args>
struct Once {
  std::function<void(Args...)> call;
};

}  // namespace

extern "C" {
// Takes back the ownership that mountLastingFolder gave up with `new`, so JavaScript must hand
// each pointer over only once: it is deleted on return.
EMSCRIPTEN_KEEPALIVE void kelpraLastingFolderReady(void* ready) {
  std::unique_ptr<Once<>> once(static_cast<Once<>*>(ready));
  once->call();
}

EMSCRIPTEN_KEEPALIVE void kelpraFileFetched(void* done, int arrived) {
  std::unique_ptr<Once<bool>> once(static_cast<Once<bool>*>(done));
  once->call(arrived != 0);
}

// Queues a press and a release, which the frame loop's event polling then meets like those of a
// real key.
EMSCRIPTEN_KEEPALIVE void kelpraBackPressed() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_AC_BACK;
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  SDL_PushEvent(&event);
}
}

// clang-format off
EM_JS(void, jsMountLastingFolder, (const char* folder, void* ready), {
  var path = UTF8ToString(folder);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  Module.kelpraSyncing = true;
  FS.syncfs(true, function(error) {
    // The flag stood during the load, so that no write-back could start from a folder not yet
    // filled.
    Module.kelpraSyncing = false;
    if (error) console.warn("kelpra: the saved files could not be read back:", error);
    // Reached after a failed read too: the game then starts with what the folder holds instead of
    // waiting forever.
    _kelpraLastingFolderReady(ready);
  });
  Module.kelpraFilesChanged = false;
  function watch(name, pathOf) {
    // Each wrapped function notes the path it touches, then runs the original with the same
    // arguments and result.
    var original = FS[name];
    FS[name] = function() {
      var changed = pathOf.apply(null, arguments);
      // The added slash keeps neighbours out: /kelpra/save marks the folder changed, /kelpra2/save
      // does not.
      if (typeof changed === "string" && changed.indexOf(path + "/") === 0) Module.kelpraFilesChanged = true;
      return original.apply(FS, arguments);
    };
  }
  watch("write", function(stream) { return stream.path; });
  watch("rename", function(from) { return from; });
  watch("unlink", function(file) { return file; });
  watch("truncate", function(file) { return typeof file === "string" ? file : ""; });
  watch("ftruncate", function(fd) { var s = FS.getStream(fd); return s ? s.path : ""; });
  Module.kelpraKeepFiles = function() {
    // Lowered before the sync starts, so a write made while it runs raises it again and is kept by
    // the next one.
    Module.kelpraFilesChanged = false;
    if (Module.kelpraSyncing) { Module.kelpraSyncAgain = true; return; }
    Module.kelpraSyncing = true;
    FS.syncfs(false, function(error) {
      Module.kelpraSyncing = false;
      // A file listed and then gone before it was read (errno 44, ENOENT) is
      // a download's ".part" renamed meanwhile: the others are written, and
      // the rename has marked the folder changed for the next write-back.
      if (error && error.errno !== 44) console.warn("kelpra: the save could not be written to IndexedDB:", error);
      // Raised again after any error, so that the check after a later frame makes another attempt.
      if (error) Module.kelpraFilesChanged = true;
      // However many requests came in during this write-back, one more run covers them all.
      if (Module.kelpraSyncAgain) { Module.kelpraSyncAgain = false; Module.kelpraKeepFiles(); }
    });
  };
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") Module.kelpraKeepFiles();
  });
  window.addEventListener("pagehide", function() { Module.kelpraKeepFiles(); });
});

// kelpraKeepFiles exists only once the folder has been mounted; before that this does nothing.
EM_JS(void, jsKeepFilesIfChanged, (), {
  if (Module.kelpraFilesChanged && Module.kelpraKeepFiles) Module.kelpraKeepFiles();
});

EM_JS(int, jsOnline, (), { return navigator.onLine ? 1 : 0; });

EM_JS(void, jsVibrate, (int ms), { if (navigator.vibrate) navigator.vibrate(ms); });

EM_JS(void, jsInstallPageHandlers, (), {
  // One entry of our own in the history: the browser's back pops it, we put it back.
  history.pushState({kelpra: true}, "");
  window.addEventListener("popstate", function() {
    history.pushState({kelpra: true}, "");
    _kelpraBackPressed();
  });
  var askedForMotion = false;
  function gesture() {
    if (Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state !== "running")
      Module.SDL2.audioContext.resume();
    // Browsers that have requestPermission accept it only from within a user's gesture, hence the
    // call here and not at the start.
    if (!askedForMotion && typeof DeviceMotionEvent !== "undefined" &&
        typeof DeviceMotionEvent.requestPermission === "function") {
      askedForMotion = true;
      DeviceMotionEvent.requestPermission().catch(function(e) { console.warn("kelpra: motion:", e); });
    }
  }
  ["touchend", "pointerup", "click", "keydown"].forEach(function(name) {
    // Listening in the capture phase, the handler runs even if an element further down stops the
    // event.
    document.addEventListener(name, gesture, true);
  });
});

EM_JS(void, jsShowFault, (const char* message), { kelpraPage.showFault(UTF8ToString(message)); });

EM_JS(void, jsStopped, (int exitCode), { kelpraPage.stopped(exitCode); });

// The page's own script (app/web/page.js) knows the build's files.
EM_JS(int, jsSceneReady, (const char* scene), { return kelpraPage.sceneReady(UTF8ToString(scene)) ? 1 : 0; });

EM_JS(void, jsSceneShown, (const char* scene), { kelpraPage.sceneShown(UTF8ToString(scene)); });

EM_JS(int, jsFetchedOnNeed, (const char* path), { return kelpraPage.fetchedOnNeed(UTF8ToString(path)) ? 1 : 0; });

EM_JS(void, jsFetchOnNeed, (const char* path, void* done), {
  kelpraPage.fetchOnNeed(UTF8ToString(path)).then(function(arrived) { _kelpraFileFetched(done, arrived ? 1 : 0); });
});
// clang-format on

void mountLastingFolder(std::function<void()> ready) {
  jsMountLastingFolder(kLastingFolder, new Once<>{std::move(ready)});
}

void keepFilesIfChanged() { jsKeepFilesIfChanged(); }

bool online() { return jsOnline() != 0; }

void vibrate(int ms) { jsVibrate(ms); }

void showFault(const std::string& message) { jsShowFault(message.c_str()); }

void stopped(int exitCode) { jsStopped(exitCode); }

void installPageHandlers() { jsInstallPageHandlers(); }

bool sceneReady(const std::string& scene) { return jsSceneReady(scene.c_str()) != 0; }

void sceneShown(const std::string& scene) { jsSceneShown(scene.c_str()); }

bool isFetchedOnNeed(const std::filesystem::path& file) { return jsFetchedOnNeed(file.c_str()) != 0; }

// Every call has its own Once, so several fetches can be under way and end in any order.
void fetchOnNeed(const std::filesystem::path& file, std::function<void(bool)> done) {
  jsFetchOnNeed(file.c_str(), new Once<bool>{std::move(done)});
}

namespace {
// Goes from NotAsked to InFlight, then to Arrived, which is final, or to Failed, from which a
// later ask may return to InFlight.
enum class FontFetch { NotAsked, InFlight, Arrived, Failed };
FontFetch japaneseFont = FontFetch::NotAsked;
Uint64 japaneseFontAskedAt = 0, japaneseFontFailedAt = 0;
constexpr Uint64 kJapaneseFontRetryMs = 10000;  // after a failure (offline), so each frame's ask is no new fetch
constexpr Uint64 kJapaneseFontWaitMs = 15000;   // scene changes wait no longer on a fetch that hangs
}  // namespace

// Callers during a fetch share its result, and once the font is in they are answered at once. A
// caller in the pause after a failure is kept too, and answered by the next fetch.
void fetchJapaneseFont(std::function<void(bool)> done) {
  static std::vector<std::function<void(bool)>> waiting;
  if (japaneseFont == FontFetch::Arrived) {
    if (done) done(true);
    return;
  }
  if (done) waiting.push_back(std::move(done));
  if (japaneseFont == FontFetch::InFlight) return;
  // After a failure at 20000 ms, an ask at 25000 starts nothing, while one at 30000 fetches again.
  if (japaneseFont == FontFetch::Failed && SDL_GetTicks64() - japaneseFontFailedAt < kJapaneseFontRetryMs) return;
  japaneseFont = FontFetch::InFlight;
  japaneseFontAskedAt = SDL_GetTicks64();
  fetchOnNeed(kJapaneseFontFile, [](bool arrived) {
    japaneseFont = arrived ? FontFetch::Arrived : FontFetch::Failed;
    japaneseFontFailedAt = SDL_GetTicks64();
    // Comes before the callbacks, so that they run after the texts have been told of the font.
    if (arrived) japaneseFontArrived();
    // Moved out first because a callback may call fetchJapaneseFont again, which would add to the
    // list being walked.
    auto callbacks = std::move(waiting);
    waiting.clear();
    for (auto& callback : callbacks) callback(arrived);
  });
}

// Only the waiting ends after the limit; the state stays InFlight, so no second fetch starts.
// Asked for at 2000 ms, the font holds scene changes until 17000 at the latest.
bool waitForJapaneseFont() {
  return japaneseFont == FontFetch::InFlight && SDL_GetTicks64() - japaneseFontAskedAt < kJapaneseFontWaitMs;
}

}  // namespace engine::web
