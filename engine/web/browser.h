#pragma once

// What the game needs of the browser it runs in, beyond SDL: a lasting folder
// (IndexedDB), the network status, vibration, the history's back, the phone's
// motion and the first gesture that lets sound play.

#include <functional>
#include <string>

namespace engine::web {

// The folder whose files outlive the page; the save and the caches go below it.
inline constexpr const char* kLastingFolder = "/kelpra";

// Mounts the lasting folder and loads what an earlier visit left there, then
// calls `ready`. From then on every write, rename or removal below the folder
// marks it changed, and it is written back when the page is hidden.
void mountLastingFolder(std::function<void()> ready);
// Called after every frame: writes the lasting folder back if it changed, so a
// committed transaction or a finished download lasts from the next frame on.
void keepFilesIfChanged();

bool online();
void vibrate(int ms);

// The browser's back (the history) reaches the game as the back key; the
// first touch end, pointer up, click or key resumes the sound; the first tap
// also asks for the motion sensors where the browser wants that (iOS).
void installPageHandlers();

// The Japanese font is large and stays off the first load: it is fetched
// (once) from beside the page when first needed, into the fonts of the
// resource folder; `done` is called with whether it arrived. Meanwhile
// Japanese text falls back to another font.
inline constexpr const char* kJapaneseFontFile = "/resources/fonts/ipag.ttf";
void fetchJapaneseFont(std::function<void(bool)> done = {});

}  // namespace engine::web
