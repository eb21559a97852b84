#include "game/game.h"

#include <cstdio>
#include <memory>

#include "engine/device/file_lock.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "game/libs/globals.h"
#include "game/libs/init.h"
#include "game/libs/notice.h"
#include "game/libs/save_file.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/source/area.h"
#include "game/source/config.h"
#include "game/source/createfish.h"
#include "game/source/createfishall.h"
#include "game/source/home.h"
#include "game/source/indicate.h"
#include "game/source/library.h"
#include "game/source/opening.h"
#include "game/source/play/autoplay.h"
#include "game/source/play/play.h"
#include "game/source/store.h"

namespace game {

namespace {

// Every scene by its name.
void registerScenes(engine::SceneManager& scenes) {
  // The name here is the one gotoScene() is given; the lambda builds a new scene object when it is
  // called.
  scenes.define("source.area", [] { return std::make_unique<source::Area>(); });
  scenes.define("source.indicate", [] { return std::make_unique<source::Indicate>(); });
  scenes.define("source.play", [] { return std::make_unique<source::play::Play>(); });
  scenes.define("source.opening", [] { return std::make_unique<source::Opening>(); });
  scenes.define("source.home", [] { return std::make_unique<source::Home>(); });
  scenes.define("source.store", [] { return std::make_unique<source::Store>(); });
  scenes.define("source.library", [] { return std::make_unique<source::Library>(); });
  scenes.define("source.config", [] { return std::make_unique<source::Config>(); });
  scenes.define("source.createfish", [] { return std::make_unique<source::CreateFish>(); });
  scenes.define("source.createfishall", [] { return std::make_unique<source::CreateFishAll>(); });
}

// Loads the shared modules in their order: data needs utils, db needs data
// (the starting items must be known), config and user need db.
void loadModules(engine::Runtime& runtime) {
  init::load();
  for (const std::string& problem : dev::applyOverrides(runtime.options().dev)) utils::log(problem);
  data::load(runtime.device().resourceFolder() / "data");
  db::onRefusal(notice::tellRefusal);
  db::load(runtime.device());
  config::loadConfig();
  user::loadUdb();
}

// Empties both tables before refilling them, so entries from an earlier start do not stay behind.
void loadSounds() {
  Sound.clear();
  for (const std::string& name : sound::effectNames())
    Sound[name] = {sound::loadSound(sound::effectPath(name)), false};
  MusicChannel.clear();
  for (const char* key : {"opening", "home", "store", "area", "library", "sea", "battle", "success"}) {
    // Only makes an empty entry under each key; no music is loaded here.
    MusicChannel[key] = {};
  }
  sound::followMusicEnds();
}

bool onKey(const engine::KeyEvent& event) {
  // Only the press is taken, so one push of the back key opens the exit prompt once and its
  // release passes through.
  if (event.name != "back" || event.phase != engine::KeyPhase::Down)
    return false;  // volume keys pass through
  utils::showGameExit();
  return true;
}

// A second copy started on a save that another copy holds ends at once and
// leaves the save as it is: headless with a line and exit 3, in a window with
// a notice in the device's language, whose button ends it the same way.
void refuseSecondCopy(engine::Runtime& runtime) {
  utils::log("another copy of the game is using the save in " + runtime.device().documentsFolder().string() +
             "; this one ends without touching it");
  if (runtime.options().headless) {
    runtime.quit(3);
    return;
  }
  data::load(runtime.device().resourceFolder() / "data");
  const std::string code = runtime.device().languageCode();
  config::setting.lang = code == "ja" || code == "JA" ? "jpn" : "eng";
  Screen = screenArea(runtime.contentArea().originX, runtime.contentArea().originY);
  notice::build(runtime.overlay(), [&runtime] { runtime.quit(3); });
  notice::show({utils::getLang("share", 200), utils::getLang("share", 210), utils::getLang("share", 220)});
}

// One copy of the game per save, held by a lock beside it for the process's
// life. A lock that cannot be taken at all (a read-only folder) stops nothing.
bool holdTheSave(engine::Runtime& runtime) {
  const std::filesystem::path lock = runtime.device().documentsFolder() / "kelpra.lock";
  switch (engine::device::holdForLife(lock)) {
    case engine::device::FileLock::Held:
      return true;
    case engine::device::FileLock::Unavailable:
      utils::log("the save's lock " + lock.string() + " cannot be taken; the game starts without it");
      return true;
    case engine::device::FileLock::HeldElsewhere:
      break;
  }
  refuseSecondCopy(runtime);
  return false;
}

// --export-save and --import-save: the save to or from one file while this
// copy holds it, then the run ends: 0 when done, 2 (with the reason) when not.
int moveTheSave(const std::filesystem::path& save, const engine::Options& asked) {
  save_file::Outcome outcome = !asked.exportSave.empty() ? save_file::exportSave(save, asked.exportSave)
                                                         : save_file::importSave(asked.importSave, save);
  std::fprintf(outcome.ok ? stdout : stderr, "kelpra: %s\n", outcome.message.c_str());
  return outcome.ok ? 0 : 2;
}

}  // namespace

// The development switches are tried in order, so fish creation wins over the fish list, and both
// win over a named scene. A name is given without its prefix: "home" becomes "source.home". It
// reads values that loadModules() may override, so it has to run after that.
std::string firstScene() {
  if (dev::isCreateFish) return "source.createfish";
  if (dev::isShowFishList) return "source.createfishall";
  if (dev::goSceneName.empty()) return "source.opening";
  return "source." + dev::goSceneName;
}

void startUp(engine::Runtime& runtime) {
  App = &runtime;
  if (!holdTheSave(runtime)) return;
  if (const engine::Options& asked = runtime.options(); !asked.exportSave.empty() || !asked.importSave.empty()) {
    runtime.quit(moveTheSave(runtime.device().documentsFolder() / "kelpra.db", asked));
    return;
  }
  loadModules(runtime);
  if (db::playingInMemory()) notice::tellInMemory();

  Page = "main";
  DeviceType = platformOf(runtime.device().platformName());
  Screen = screenArea(runtime.contentArea().originX, runtime.contentArea().originY);
  TimerArr.clear();
  TranArr.clear();
  loadSounds();
  chooseFonts(DeviceType);
  setTutorialID(0);
  setTutorialOpen(false);

  registerScenes(runtime.scenes());
  if (!runtime.gotoScene(firstScene())) runtime.gotoScene("source.opening");
  runtime.setKeyHandler(onKey);
  runtime.setAutoplay(source::play::startAutoplay);
  // Scenes built after a resize lay out to the new window's edges; the one on
  // screen keeps its layout, letterboxed.
  runtime.setResizeHandler([&runtime] {
    Screen = screenArea(runtime.contentArea().originX, runtime.contentArea().originY);
  });
}

}  // namespace game
