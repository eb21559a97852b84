#pragma once

// Automation scripts: one command a line, in content coordinates, `#` starts
// a comment.
//
//   wait 2000
//   tap 360 900
//   press 360 690 2               # a second finger (1 when left out)
//   goto source.home {"from": "test"}
//   screenshot /tmp/home.png
//
// `gyro RATE` holds a rate about the x axis until the next `gyro` (`gyro 0`
// puts the phone still again). `memory` writes the process's resident and peak
// memory to stderr ("memory: 81234 kB, peak 90210 kB"). `autoplay N` hands the next
// steps to the game's autoplay action (Runtime::setAutoplay) until it reports done;
// one that refuses ends the script as a line that cannot be carried out does.
// `resize W H` resizes the window (in the desktop's units) or the headless surface (in
// pixels), as a player dragging the window's corner would. parseScript
// reads a script; ScriptRunner plays it on a runtime, a few commands each
// frame, writing each one it carries out to stderr ("script 7: tap 360 900").
//
// A recorded session (kelpra --record) begins with a head that fixes the run
// (`seed 7`, `size 720x1280`, `lang en`, `platform Linux`, `gyroscope no`,
// `date 2026-12-23 19:30:00`, `dev NAME=VALUE`, `replies recorded`) and goes
// on in frames: `at MS` runs the lines after it, up to the next `at`, in the
// one frame nearest MS on the script's clock; `reply N` hands the game the
// reply to its Nth request at that frame's end.

#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"

namespace engine {

class Renderer;

struct ScriptCommand {
  enum class Kind {
    Wait, Tap, Press, Move, Release, Key, Shake, Gyro, Flick, Sample, Network, Focus, Resize, Goto,
    Screenshot, Autoplay, Memory, At, Reply, Quit
  };
  Kind kind{};
  int line = 0;
  float x = 0, y = 0;                                // tap, press, move, release; x is also the rate of gyro
  float z = 0;                                       // sample: the rates about x, y and z
  int finger = 1;                                    // tap, press, move, release: the touch id
  double ms = 0;                                     // wait, at
  int count = 0;                                     // autoplay; reply: the request's number
  int width = 0, height = 0;                         // resize
  bool on = false;                                   // network; focus gained
  std::string text{};                                // key name, scene name, screenshot path
  nlohmann::json record = nlohmann::json::object();  // goto
  std::string source{};                              // the line as written, for the log
};

// The command as a script line, the way parseScript reads it back.
std::string scriptLine(const ScriptCommand& c);

struct Script {
  Options head{};               // what the head lines fix
  bool repliesRecorded = false;  // `replies recorded`: replies wait for their `reply N` lines
  std::vector<ScriptCommand> commands{};
  int errorLine = 0;  // 0 when every line was understood
  std::string error{};
};

Script parseScript(std::istream& in);

// Runs a script's commands between frames, in a window or headless. A command
// that touches the game (a finger, a key, a sensor, a scene change) lets one
// frame pass after it, so that the game sees each step as it would from a
// player. Screenshots are drawn with `renderer`.
class ScriptRunner {
 public:
  ScriptRunner(Runtime& runtime, Renderer& renderer, Script script)
      : runtime_(runtime), renderer_(renderer), script_(std::move(script)) {}

  // Every command has run and the last wait is over.
  bool finished() const;
  // Runs the commands that are due; false (with the runtime's exit code set
  // to 2) on a command that cannot be carried out.
  bool runDue();

 private:
  bool fail(const ScriptCommand& c, const std::string& message);
  bool run(const ScriptCommand& c);

  Runtime& runtime_;
  Renderer& renderer_;
  Script script_;
  size_t next_ = 0;
  double waitUntil_ = 0;
  struct TapRelease {
    int finger;
    float x, y;
  };
  std::optional<TapRelease> tapRelease_;
  bool sameFrame_ = false;  // after `at`: the lines run on without a frame between them
  std::function<Runtime::AutoplayTurn()> autoplayTurn_;  // while autoplay runs
  const ScriptCommand* autoplayCommand_ = nullptr;
};

}  // namespace engine
