#pragma once

// What the game needs of the browser it runs in, beyond SDL: a lasting folder
// (IndexedDB), the network status, vibration, the history's back, the phone's
// motion and the first gesture that lets sound play, and the files the page
// fetches when they are first needed (see app/web/page.js).

#include <filesystem>
#include <functional>
#include <string>

namespace engine::web {

// The folder whose files outlive the page; the save and the caches go below it.
inline constexpr const char* kLastingFolder = "/kelpra";

// Mounts the lasting folder and loads what an earlier visit left there, then
// calls `ready`. From then on every write, rename or removal below the folder
// marks it changed, and it is written back when the page is hidden. Each
// write-back is one IndexedDB transaction over every changed file: a page
// closed half-way keeps the copy before it, whole.
void mountLastingFolder(std::function<void()> ready);
// Called after every frame: writes the lasting folder back if it changed, so a
// committed transaction or a finished download lasts from the next frame on.
void keepFilesIfChanged();

bool online();
void vibrate(int ms);

// What stops the game at its start (damaged master data), shown on the page
// in place of the canvas; `stopped` then says the loop has ended with that
// exit code, with a message of its own when no fault was shown.
void showFault(const std::string& message);
void stopped(int exitCode);

// The browser's back (the history) reaches the game as the back key; the
// first touch end, pointer up, click or key resumes the sound; the first tap
// also asks for the motion sensors where the browser wants that (iOS).
void installPageHandlers();

// The pictures come in a few packages, each fetched when a scene that needs
// it is first entered: true once the scene's are in the resource folder
// (the first call starts their fetch).
bool sceneReady(const std::string& scene);
// The page is told each scene shown (it keeps the screen awake on the water).
void sceneShown(const std::string& scene);

// Files left out of the first load (the music tracks, the Japanese font) are
// fetched into the resource folder on first need: `done` is called with
// whether the file arrived. False, with nothing fetched, for a file the
// build does not publish.
bool isFetchedOnNeed(const std::filesystem::path& file);
void fetchOnNeed(const std::filesystem::path& file, std::function<void(bool)> done);

// The Japanese font is large and stays off the first load: it is fetched
// (once; after a failure again at a need 10 s later) when a Japanese text is
// first drawn, or before the game starts for a Japanese player, into the
// fonts of the resource folder; `done` is called with whether it arrived.
// Its arrival measures again the texts that waited for it (text.h).
inline constexpr const char* kJapaneseFontFile = "/resources/fonts/ipag.ttf";
void fetchJapaneseFont(std::function<void(bool)> done = {});
// While it is on its way (for up to 15 s), scene changes wait (page_loop.cpp),
// so a scene is not laid out with the stand-in's widths once the font has
// been asked for.
bool waitForJapaneseFont();

}  // namespace engine::web
