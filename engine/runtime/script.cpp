#include "engine/runtime/script.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/render/renderer.h"
#include "engine/runtime/outside_text.h"

namespace engine {
namespace {

using Kind = ScriptCommand::Kind;

bool readNumber(std::istringstream& in, float& out) {
  return static_cast<bool>(in >> out);
}

// A line of /proc/self/status in kB ("VmRSS:"), or -1 where there is none.
long processMemoryKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  }
  return -1;
}

bool atEnd(std::istringstream& in) {
  in >> std::ws;
  return in.eof();
}

// Reads the words after the command name; returns an error text or "".
std::string parseArguments(ScriptCommand& c, const std::string& name, std::istringstream& in) {
  switch (c.kind) {
    case Kind::Wait: {
      float ms;
      if (!readNumber(in, ms) || ms < 0) return "wait needs a time in ms";
      c.ms = ms;
      break;
    }
    case Kind::Tap:
    case Kind::Press:
    case Kind::Move:
    case Kind::Release:
      if (!readNumber(in, c.x) || !readNumber(in, c.y)) return name + " needs X Y";
      if (!atEnd(in) && (!(in >> c.finger) || c.finger < 1)) return name + "'s finger is a number from 1";
      break;
    case Kind::Key:
      if (!(in >> c.text) || c.text != "back") return "key needs the name back";
      break;
    case Kind::Gyro:
      if (!readNumber(in, c.x)) return "gyro needs a rate in rad/s";
      break;
    case Kind::Network: {
      std::string state;
      in >> state;
      if (state != "on" && state != "off") return "network needs on or off";
      c.on = state == "on";
      break;
    }
    case Kind::Focus: {
      std::string state;
      in >> state;
      if (state != "lost" && state != "gained") return "focus needs lost or gained";
      c.on = state == "gained";
      break;
    }
    case Kind::Resize:
      if (!(in >> c.width >> c.height) || c.width < 1 || c.height < 1 || c.width > 16384 || c.height > 16384)
        return "resize needs a width and a height";
      break;
    case Kind::Goto: {
      if (!(in >> c.text)) return "goto needs a scene name";
      std::string rest;
      std::getline(in, rest);
      if (rest.find_first_not_of(" \t") != std::string::npos) {
        c.record = parseBoundedJson(rest);
        if (c.record.is_discarded() || !c.record.is_object()) return "goto's record is not a JSON object";
      }
      return "";
    }
    case Kind::Screenshot: {
      std::string rest;
      std::getline(in >> std::ws, rest);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.pop_back();
      if (rest.empty()) return "screenshot needs a file";
      c.text = rest;
      return "";
    }
    case Kind::Autoplay: {
      float count;
      if (!readNumber(in, count) || count < 1 || count != static_cast<int>(count))
        return "autoplay needs a number of casts";
      c.count = static_cast<int>(count);
      break;
    }
    case Kind::Shake:
    case Kind::Memory:
    case Kind::Quit:
      break;
  }
  if (!atEnd(in)) return "unexpected words after " + name;
  return "";
}

}  // namespace

Script parseScript(std::istream& in) {
  static const std::map<std::string, Kind> kinds = {
      {"wait", Kind::Wait},
      {"tap", Kind::Tap},
      {"press", Kind::Press},
      {"move", Kind::Move},
      {"release", Kind::Release},
      {"key", Kind::Key},
      {"shake", Kind::Shake},
      {"gyro", Kind::Gyro},
      {"network", Kind::Network},
      {"focus", Kind::Focus},
      {"resize", Kind::Resize},
      {"goto", Kind::Goto},
      {"screenshot", Kind::Screenshot},
      {"autoplay", Kind::Autoplay},
      {"memory", Kind::Memory},
      {"quit", Kind::Quit},
  };
  Script script;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    auto hash = text.find('#');
    // A goto's JSON or a screenshot's path may hold a '#'; only a leading one is a comment there.
    std::istringstream words(text);
    std::string name;
    if (!(words >> name) || name[0] == '#') continue;
    if (name != "goto" && name != "screenshot" && hash != std::string::npos) {
      words = std::istringstream(text.substr(0, hash));
      words >> name;
    }
    auto kind = kinds.find(name);
    if (kind == kinds.end()) {
      script.errorLine = line;
      script.error = "unknown command \"" + name + "\"";
      return script;
    }
    ScriptCommand command{kind->second};
    command.line = line;
    command.source = text.substr(0, text.find_last_not_of(" \t\r") + 1);
    std::string error = parseArguments(command, name, words);
    if (!error.empty()) {
      script.errorLine = line;
      script.error = error;
      return script;
    }
    script.commands.push_back(std::move(command));
  }
  return script;
}

bool ScriptRunner::finished() const {
  return next_ >= script_.commands.size() && !tapRelease_ && !autoplayDone_ && runtime_.clock() >= waitUntil_;
}

bool ScriptRunner::runDue() {
  if (tapRelease_) {
    runtime_.touch().release(tapRelease_->finger, tapRelease_->x, tapRelease_->y);
    tapRelease_.reset();
    return true;
  }
  if (autoplayDone_) {
    if (!autoplayDone_()) return true;
    autoplayDone_ = nullptr;
  }
  while (next_ < script_.commands.size() && runtime_.clock() >= waitUntil_ && !runtime_.quitRequested()) {
    const ScriptCommand& c = script_.commands[next_++];
    if (!run(c)) return false;
    if (c.kind != Kind::Wait && c.kind != Kind::Screenshot && c.kind != Kind::Network && c.kind != Kind::Focus &&
        c.kind != Kind::Memory)
      break;
  }
  return true;
}

bool ScriptRunner::fail(const ScriptCommand& c, const std::string& message) {
  std::fprintf(stderr, "kelpra: script line %d: %s\n", c.line, message.c_str());
  runtime_.quit(2);
  return false;
}

bool ScriptRunner::run(const ScriptCommand& c) {
  std::fprintf(stderr, "script %d: %s\n", c.line, c.source.c_str());
  Touch& touch = runtime_.touch();
  switch (c.kind) {
    case Kind::Wait:
      waitUntil_ = runtime_.clock() + c.ms;
      break;
    case Kind::Tap:
      touch.press(c.finger, c.x, c.y);
      tapRelease_ = TapRelease{c.finger, c.x, c.y};
      break;
    case Kind::Press:
      touch.press(c.finger, c.x, c.y);
      break;
    case Kind::Move:
      touch.move(c.finger, c.x, c.y);
      break;
    case Kind::Release:
      touch.release(c.finger, c.x, c.y);
      break;
    case Kind::Key:
      runtime_.handleKey({c.text, KeyPhase::Down});
      runtime_.handleKey({c.text, KeyPhase::Up});
      break;
    case Kind::Shake:
      runtime_.sensors().shake();
      break;
    case Kind::Gyro:
      runtime_.sensors().setSteadyRate(c.x);
      break;
    case Kind::Network:
      runtime_.device().setNetworkOn(c.on);
      break;
    case Kind::Focus:
      runtime_.setFocused(c.on);
      break;
    case Kind::Resize:
      // A window reports its new size with an event of its own, as when dragged.
      if (SDL_Window* window = SDL_RenderGetWindow(renderer_.sdl())) {
        SDL_SetWindowSize(window, c.width, c.height);
      } else if (renderer_.resize(c.width, c.height)) {
        runtime_.resize(c.width, c.height);
      } else {
        return fail(c, "cannot resize to " + std::to_string(c.width) + "x" + std::to_string(c.height));
      }
      break;
    case Kind::Goto:
      if (!runtime_.gotoScene(c.text, {.params = c.record})) return fail(c, "no scene named " + c.text);
      break;
    case Kind::Screenshot:
      renderer_.drawFrame(runtime_.stage(), Runtime::kBackground);
      if (!renderer_.saveScreenshot(c.text)) return fail(c, "cannot write " + c.text);
      break;
    case Kind::Autoplay:
      if (!runtime_.autoplay()) return fail(c, "autoplay is not offered by this game");
      autoplayDone_ = runtime_.autoplay()(c.count);
      break;
    case Kind::Memory:
      std::fprintf(stderr, "memory: %ld kB, peak %ld kB\n", processMemoryKb("VmRSS:"), processMemoryKb("VmHWM:"));
      break;
    case Kind::Quit:
      runtime_.quit(0);
      break;
  }
  return true;
}

}  // namespace engine
