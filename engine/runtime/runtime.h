#pragma once

// The running program: the clock, the random source, the stage and scenes,
// motion, input and the devices. The game receives it once, at boot.
//
//   void game::startUp(engine::Runtime& rt) {
//     rt.scenes().define("source.opening", [&rt] { return std::make_unique<Opening>(rt); });
//     rt.setKeyHandler([](const engine::KeyEvent& e) { ... });
//     rt.gotoScene("source.opening");
//   }
//
// Scene views live in sceneLayer(); overlay() lies above every scene and
// outlives them (the exit dialog). Each frame, in order: the HTTP client is
// polled, the mixer's finished channels are reported, the sensors, timers,
// tweens and emitters advance, and a pending scene change happens.

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/device/device.h"
#include "engine/display/node.h"
#include "engine/input/keys.h"
#include "engine/input/sensors.h"
#include "engine/input/touch.h"
#include "engine/motion/timer.h"
#include "engine/motion/tween.h"
#include "engine/net/http_client.h"
#include "engine/net/ordered_http_client.h"
#include "engine/random/random.h"
#include "engine/render/content_area.h"
#include "engine/runtime/options.h"
#include "engine/scene/scene.h"
#include "engine/widget/emitter.h"
#include "engine/widget/scroll_view.h"

namespace engine {

class Recorder;

struct Devices {
  std::unique_ptr<audio::Mixer> mixer{};
  std::unique_ptr<net::HttpClient> http{};
  std::unique_ptr<device::Device> device{};
};

class Runtime {
 public:
  static constexpr double kFrameMs = 1000.0 / 60.0;
  static constexpr Color kBackground{1, 1, 1, 1};

  // `pixelWidth` x `pixelHeight`: the window (or headless surface) size.
  Runtime(Options options, Devices devices, int pixelWidth, int pixelHeight);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  const Options& options() const { return options_; }

  // The game's clock: ms since start, standing still while the window is in
  // the background. clock() runs on regardless (a script's waits).
  double now() const { return now_; }
  double clock() const { return clock_; }
  Random& random() { return random_; }
  std::uint64_t seed() const { return seed_; }

  // The local date and time of the calendar. A run given --date, and a
  // recorded one, count it on from its start with clock(), so that a replay
  // writes the same dates; any other run reads the machine's.
  std::tm localTime() const;
  const std::optional<std::tm>& startDate() const { return startDate_; }

  // While a session is recorded: what the input, the replies and the focus
  // are written to.
  void setRecorder(Recorder* recorder) { recorder_ = recorder; }
  Recorder* recorder() const { return recorder_; }
  // The HTTP client, when it hands the replies over in a set order (a
  // recorded session or its replay): at the start of each frame.
  void setReplyOrder(net::OrderedHttpClient* order) { replyOrder_ = order; }
  net::OrderedHttpClient* replyOrder() const { return replyOrder_; }

  SceneManager& scenes() { return *scenes_; }
  bool gotoScene(const std::string& name, SceneOptions options = {}) {
    return scenes_->gotoScene(name, std::move(options));
  }
  void removeScene(const std::string& name) { scenes_->removeScene(name); }

  Group& stage() { return *stage_; }
  Group& sceneLayer() { return *sceneLayer_; }
  Group& overlay() { return *overlay_; }

  TimerManager& timers() { return timers_; }
  TweenManager& tweens() { return tweens_; }
  Touch& touch() { return touch_; }
  Sensors& sensors() { return sensors_; }

  // The game's autoplay for the script command `autoplay N`: started with N,
  // it returns one turn a frame, which says when it is done or, when the game
  // cannot be played so, why (the script fails on the autoplay line).
  struct AutoplayTurn {
    bool done = false;
    std::string refusal;
  };
  using Autoplay = std::function<std::function<AutoplayTurn()>(int count)>;
  void setAutoplay(Autoplay autoplay) { autoplay_ = std::move(autoplay); }
  const Autoplay& autoplay() const { return autoplay_; }

  // The back key goes to this handler; nothing else sees it.
  void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
  bool handleKey(const KeyEvent& event);

  // The content area in the window: its scale and origin (zero or negative).
  const ContentArea& contentArea() const { return area_; }
  void resize(int pixelWidth, int pixelHeight);
  // Called after each resize, with the new content area in place.
  void setResizeHandler(std::function<void()> handler) { resizeHandler_ = std::move(handler); }

  audio::Mixer& mixer() { return *devices_.mixer; }
  net::HttpClient& http() { return *devices_.http; }
  device::Device& device() { return *devices_.device; }

  // An emitter updated every frame while it lives (its scene's view holds it).
  // Particles draw from a stream of their own, seeded from the run's seed, so
  // that the game's draws do not depend on the effects on screen.
  std::shared_ptr<Emitter> newEmitter(Group* parent, std::vector<ParticleKind> kinds);
  std::shared_ptr<ScrollView> newScrollView(Group* parent, ScrollViewOptions options);

  // One frame of `ms` on the clock.
  void advance(double ms);

  // The window lost or regained focus (minimised, or a phone's app sent to
  // the background): the game's clock stops and the sound pauses meanwhile.
  void setFocused(bool focused);
  bool focused() const { return focused_; }

  // Asks the loop to end after this frame with `code`.
  void quit(int code = 0);
  bool quitRequested() const;
  int exitCode() const { return exitCode_; }

 private:
  void advanceGame(double ms);

  Options options_;
  Devices devices_;
  ContentArea area_;
  double now_ = 0;
  double clock_ = 0;
  bool focused_ = true;
  std::uint64_t seed_ = 0;
  std::optional<std::tm> startDate_;
  Recorder* recorder_ = nullptr;
  net::OrderedHttpClient* replyOrder_ = nullptr;
  Random random_;
  Random particleRandom_;
  std::shared_ptr<Group> stage_;
  std::shared_ptr<Group> sceneLayer_;
  std::shared_ptr<Group> overlay_;
  std::unique_ptr<SceneManager> scenes_;
  TimerManager timers_;
  TweenManager tweens_;
  Touch touch_;
  Sensors sensors_;
  KeyHandler keyHandler_;
  std::function<void()> resizeHandler_;
  Autoplay autoplay_;
  std::vector<std::weak_ptr<Emitter>> emitters_;
  bool quit_ = false;
  int exitCode_ = 0;
};

// The machine's own local date and time.
std::tm machineLocalTime();

using BootFn = std::function<void(Runtime&)>;

// What runMain does once the game has ended (in a window or headless).
enum class RunEnd {
  Return,      // tears everything down and returns the exit code
  EndProcess,  // ends the process there and then (the program, not a test)
};

// Parses the command line, builds the runtime, boots the game and runs the
// frame loop until the game ends. Returns the process exit code, or with
// EndProcess ends the process with it once the game has run.
int runMain(int argc, char** argv, const BootFn& boot, RunEnd end = RunEnd::Return);

}  // namespace engine
