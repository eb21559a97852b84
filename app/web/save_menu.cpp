// The page's own menu (app/web/page.js) reaches the save through these, in
// the browser build: between two of the game's frames, when no change of the
// save is half-way.

#include <emscripten.h>

#include <string>

#include "engine/runtime/runtime.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/save_file.h"

namespace {

std::filesystem::path savePath() {
  return game::App->device().documentsFolder() / "kelpra.db";
}

// What the page shows: "" when done, else the reason. Kept until the next call.
const char* answer(std::string text) {
  static std::string kept;
  kept = std::move(text);
  return kept.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kelpraExportSave(const char* file) {
  if (game::App == nullptr) return answer("the game has not started");
  game::save_file::Outcome outcome = game::save_file::exportSave(savePath(), file);
  return answer(outcome.ok ? "" : outcome.message);
}

// A file that passes the check replaces the save; the page then starts the
// game again on it. The save is closed first, so nothing of this run is
// written over it.
EMSCRIPTEN_KEEPALIVE const char* kelpraImportSave(const char* file) {
  if (game::App == nullptr) return answer("the game has not started");
  if (std::string fault = game::save_file::firstFault(file); !fault.empty()) return answer(fault);
  game::db::close();
  game::save_file::Outcome outcome = game::save_file::importSave(file, savePath());
  if (!outcome.ok) game::db::load(game::App->device());
  return answer(outcome.ok ? "" : outcome.message);
}
}
