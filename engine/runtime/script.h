#pragma once

// Automation scripts: one command a line, in content coordinates, `#` starts
// a comment.
//
//   wait 2000
//   tap 360 900
//   goto source.home {"from": "test"}
//   screenshot /tmp/home.png
//
// `gyro RATE` holds a rate about the x axis until the next `gyro` (`gyro 0`
// puts the phone still again).

#include <istream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct ScriptCommand {
  enum class Kind { Wait, Tap, Press, Move, Release, Key, Shake, Gyro, Network, Goto, Screenshot, Quit };
  Kind kind{};
  int line = 0;
  float x = 0, y = 0;                                // tap, press, move, release; x is also the rate of gyro
  double ms = 0;                                     // wait
  bool on = false;                                   // network
  std::string text{};                                // key name, scene name, screenshot path
  nlohmann::json record = nlohmann::json::object();  // goto
};

struct Script {
  std::vector<ScriptCommand> commands{};
  int errorLine = 0;  // 0 when every line was understood
  std::string error{};
};

Script parseScript(std::istream& in);

}  // namespace engine
