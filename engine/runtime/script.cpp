/*
 * Turns script text into commands, commands back into text, and plays them on a Runtime.
 * parseScript goes line by line, giving head lines to parseHeadLine and the rest to
 * parseArguments, and stops at the first error, which it leaves in the Script it returns;
 * scriptLine goes the other way. ScriptRunner works through the commands over repeated calls of
 * runDue: each call first settles what an earlier command left open, a tap's release or an
 * autoplay turn, and then runs commands until one has to wait, quits or needs a frame after it.
 */
#include "engine/runtime/script.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/render/renderer.h"
#include "engine/runtime/recorder.h"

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

// A day of the game's clock; a longer wait or a later frame is a slip of the
// keyboard, not a script that means to run for ever.
constexpr double kLongestTimeMs = 86'400'000;

// A time in ms from 0 to a day.
bool readTime(std::istringstream& in, double& out) {
  return static_cast<bool>(in >> out) && std::isfinite(out) && out >= 0 && out <= kLongestTimeMs;
}

// A whole number from 1.
bool readCount(std::istringstream& in, int& out) {
  float number;
  // Read as a float first, so `3` and `3.0` both give 3 while `2.5` is refused. The bound of 1e9
  // is tested before the cast, because casting a float that does not fit an int is undefined.
  if (!readNumber(in, number) || number < 1 || number > 1e9f || number != static_cast<int>(number)) return false;
  out = static_cast<int>(number);
  return true;
}

// Skipping blanks sets eof when nothing else is left, so trailing spaces or a `\r` do not count as
// words.
bool atEnd(std::istringstream& in) {
  in >> std::ws;
  return in.eof();
}

// Reads the words after the command name; returns an error text or "".
std::string parseArguments(ScriptCommand& c, const std::string& name, std::istringstream& in) {
  // A case that breaks goes on to the atEnd check after the switch; goto and screenshot return by
  // themselves because they take the rest of the line.
  switch (c.kind) {
    case Kind::Wait:
      if (!readTime(in, c.ms)) return "wait needs a time in ms from 0 to 86400000 (a day)";
      break;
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
    case Kind::Sample:
      if (!readNumber(in, c.x) || !readNumber(in, c.y) || !readNumber(in, c.z))
        return "sample needs three rates in rad/s";
      break;
    case Kind::At:
      if (!readTime(in, c.ms)) return "at needs a time in ms from 0 to 86400000 (a day)";
      break;
    case Kind::Reply:
      if (!readCount(in, c.count)) return "reply needs the number of a request";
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
        // With only blanks after the name the record stays the empty object. An array or a bare
        // number parses but is still refused.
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
    case Kind::Autoplay:
      if (!readCount(in, c.count)) return "autoplay needs a number of casts";
      break;
    case Kind::Shake:
    case Kind::Memory:
    case Kind::Flick:
    case Kind::Quit:
      break;
  }
  if (!atEnd(in)) return "unexpected words after " + name;
  return "";
}

// A head line: `NAME VALUE`, read as the command line's --NAME VALUE.
std::string parseHeadLine(Script& script, const std::string& name, std::istringstream& in) {
  std::string value;
  std::getline(in >> std::ws, value);
  // For a blank value find_last_not_of gives npos, and npos + 1 wraps to 0, so the erase empties
  // the string.
  value.erase(value.find_last_not_of(" \t\r") + 1);
  if (name == "replies") {
    if (value != "recorded") return "replies takes the word recorded";
    script.repliesRecorded = true;
    return "";
  }
  // The value goes in as one argument, so one with a space in it, such as a date with a time,
  // stays whole.
  ParsedOptions parsed = parseOptions({"--" + name, value});
  if (!parsed.error.empty()) return parsed.error;
  std::string twice = adoptScriptHead(script.head, parsed.options);
  return twice.empty() ? "" : name + " is given twice";
}

// The shortest text that reads back as the same number, with no exponent
// for the whole part.
template <typename Number>
std::string shortestText(Number value) {
  char text[48];
  const double size = std::fabs(static_cast<double>(value));
  // %g turns to an exponent once the whole part has more digits than the precision, so the search
  // starts at that many digits: 720 starts at 3 and prints `720`, where 1 digit would give
  // `7e+02`.
  const int wholeDigits = size >= 1 && size < 1e17 ? static_cast<int>(std::floor(std::log10(size))) + 1 : 1;
  for (int digits = wholeDigits; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    // Read back in the number's own type: the float nearest 0.1 matches at one digit as `0.1`,
    // while compared as a double it would need many more. 17 digits are enough for a double, so a
    // finite value has matched by the end of the loop.
    Number back = std::is_same_v<Number, float> ? std::strtof(text, nullptr) : std::strtod(text, nullptr);
    if (back == value) break;
  }
  return text;
}

}  // namespace

std::string scriptLine(const ScriptCommand& c) {
  auto number = [](auto value) { return shortestText(value); };
  auto point = [&](const char* name) {
    std::string line = std::string(name) + " " + number(c.x) + " " + number(c.y);
    return c.finger == 1 ? line : line + " " + std::to_string(c.finger);
  };
  switch (c.kind) {
    case Kind::Wait:
      return "wait " + number(c.ms);
    case Kind::Tap:
      return point("tap");
    case Kind::Press:
      return point("press");
    case Kind::Move:
      return point("move");
    case Kind::Release:
      return point("release");
    case Kind::Key:
      return "key " + c.text;
    case Kind::Shake:
      return "shake";
    case Kind::Gyro:
      return "gyro " + number(c.x);
    case Kind::Flick:
      return "flick";
    case Kind::Sample:
      return "sample " + number(c.x) + " " + number(c.y) + " " + number(c.z);
    case Kind::Network:
      return std::string("network ") + (c.on ? "on" : "off");
    case Kind::Focus:
      return std::string("focus ") + (c.on ? "gained" : "lost");
    case Kind::Resize:
      return "resize " + std::to_string(c.width) + " " + std::to_string(c.height);
    case Kind::Memory:
      return "memory";
    case Kind::Goto:
      return "goto " + c.text + (c.record.empty() ? "" : " " + c.record.dump());
    case Kind::Screenshot:
      return "screenshot " + c.text;
    case Kind::Autoplay:
      return "autoplay " + std::to_string(c.count);
    case Kind::At: {
      // Whole microseconds are enough to name a frame.
      char text[32];
      std::snprintf(text, sizeof text, "%.3f", c.ms);
      std::string at = text;
      // The point stops the trimming, so 1500 goes from `1500.000` to `1500.` and then to `1500`,
      // with the zeros of its whole part untouched.
      at.erase(at.find_last_not_of('0') + 1);
      if (at.back() == '.') at.pop_back();
      return "at " + at;
    }
    case Kind::Reply:
      return "reply " + std::to_string(c.count);
    case Kind::Quit:
      return "quit";
  }
  return "";
}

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
      {"flick", Kind::Flick},
      {"sample", Kind::Sample},
      {"network", Kind::Network},
      {"focus", Kind::Focus},
      {"resize", Kind::Resize},
      {"goto", Kind::Goto},
      {"screenshot", Kind::Screenshot},
      {"autoplay", Kind::Autoplay},
      {"memory", Kind::Memory},
      {"at", Kind::At},
      {"reply", Kind::Reply},
      {"quit", Kind::Quit},
  };
  static const std::set<std::string> headNames = {"seed",      "size", "lang", "platform",
                                                  "gyroscope", "date", "dev",  "replies"};
  Script script;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    auto hash = text.find('#');
    // A goto's JSON or a screenshot's path may hold a '#'; only a leading one is a comment there.
    std::istringstream words(text);
    std::string name;
    if (!(words >> name) || name[0] == '#') continue;
    // Elsewhere the line is read again up to the `#`, name included: `tap#x` first gave the name
    // `tap#x` and now gives `tap`. The name did not start with `#`, so there is a word left to
    // read.
    if (name != "goto" && name != "screenshot" && hash != std::string::npos) {
      words = std::istringstream(text.substr(0, hash));
      words >> name;
    }
    auto failAt = [&](const std::string& error) {
      script.errorLine = line;
      script.error = error;
      return script;
    };
    if (headNames.contains(name)) {
      if (!script.commands.empty()) return failAt(name + " belongs to the head, before the first command");
      std::string error = parseHeadLine(script, name, words);
      if (!error.empty()) return failAt(error);
      continue;
    }
    auto kind = kinds.find(name);
    if (kind == kinds.end()) return failAt("unknown command \"" + name + "\"");
    // Head lines cannot follow a command, so by the first `reply` this flag is already final.
    if (kind->second == Kind::Reply && !script.repliesRecorded)
      return failAt("reply needs the head line \"replies recorded\"");
    ScriptCommand command{kind->second};
    command.line = line;
    command.source = text.substr(0, text.find_last_not_of(" \t\r") + 1);
    std::string error = parseArguments(command, name, words);
    if (!error.empty()) return failAt(error);
    script.commands.push_back(std::move(command));
  }
  return script;
}

namespace {

bool touchesTheGame(Kind kind) {
  return kind != Kind::Wait && kind != Kind::Screenshot && kind != Kind::Network && kind != Kind::Focus &&
         kind != Kind::Memory && kind != Kind::At && kind != Kind::Reply;
}

// What a recording keeps of a script's commands: the input, the scene
// changes, the screenshots and autoplay's turns (autoplay's own touches are
// its business and come again when it runs again). Times become `at` lines;
// the network's state and replies and the focus are kept where they happen.
bool recorded(Kind kind) {
  return kind != Kind::Wait && kind != Kind::At && kind != Kind::Reply && kind != Kind::Network &&
         kind != Kind::Focus && kind != Kind::Quit;
}

}  // namespace

bool ScriptRunner::finished() const {
  // A tap or an autoplay as the last command leaves next_ at the end with work still open, so both
  // are asked about too.
  return next_ >= script_.commands.size() && !tapRelease_ && !autoplayTurn_ && runtime_.clock() >= waitUntil_;
}

bool ScriptRunner::runDue() {
  // The release takes a call of its own: outside an `at` block, a tap presses in one call,
  // releases in the next and lets the following command run in the third.
  if (tapRelease_) {
    runtime_.touch().release(tapRelease_->finger, tapRelease_->x, tapRelease_->y);
    tapRelease_.reset();
    return true;
  }
  if (autoplayTurn_) {
    // One turn per call. A refusal ends the script, a turn not yet done keeps the later commands
    // waiting, and a done one falls through, so the next commands may run in this same call.
    const Runtime::AutoplayTurn turn = autoplayTurn_();
    if (!turn.refusal.empty()) {
      autoplayTurn_ = nullptr;
      return fail(*autoplayCommand_, turn.refusal);
    }
    if (!turn.done) return true;
    autoplayTurn_ = nullptr;
  }
  // The clock is compared again before each command, so a `wait` just run stops the loop, while
  // `wait 0` lets it go on.
  while (next_ < script_.commands.size() && runtime_.clock() >= waitUntil_ && !runtime_.quitRequested()) {
    const ScriptCommand& c = script_.commands[next_++];
    if (!run(c)) return false;
    // After `at` the lines share a frame, but autoplay breaks off even there, as its turns have to
    // finish before the next line.
    if (autoplayTurn_ || (!sameFrame_ && touchesTheGame(c.kind))) break;
  }
  return true;
}

bool ScriptRunner::fail(const ScriptCommand& c, const std::string& message) {
  log("script line " + std::to_string(c.line) + ": " + message);
  runtime_.quit(2);
  return false;
}

bool ScriptRunner::run(const ScriptCommand& c) {
  log("script " + std::to_string(c.line) + ": " + c.source);
  // The recorder gets the command before it is carried out, so one that then fails has been handed
  // over too.
  if (Recorder* recorder = runtime_.recorder(); recorder && recorded(c.kind)) recorder->input(c);
  Touch& touch = runtime_.touch();
  switch (c.kind) {
    case Kind::Wait:
      // Counted from the clock at this moment: at 1016, `wait 500` is over at 1516. It also ends
      // the shared frame of an earlier `at`.
      waitUntil_ = runtime_.clock() + c.ms;
      sameFrame_ = false;
      break;
    case Kind::At:
      // Half a frame early: the frame nearest the time, whatever the rounding.
      waitUntil_ = c.ms - Runtime::kFrameMs / 2;
      sameFrame_ = true;
      break;
    case Kind::Reply:
      if (!runtime_.replyOrder() || !runtime_.replyOrder()->release(c.count))
        return fail(c, "the game has made no request " + std::to_string(c.count) +
                           " (the replay has gone another way than the session)");
      break;
    case Kind::Tap:
      touch.press(c.finger, c.x, c.y);
      // Only the press happens now; runDue sends the release on its next call, at the same point
      // and with the same finger.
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
      // Down and up come in one call, so unlike with a tap no frame passes between them.
      runtime_.handleKey({c.text, KeyPhase::Down});
      runtime_.handleKey({c.text, KeyPhase::Up});
      break;
    case Kind::Shake:
      runtime_.sensors().shake();
      break;
    case Kind::Gyro:
      runtime_.sensors().setSteadyRate(c.x);
      break;
    case Kind::Flick:
      runtime_.sensors().flick(runtime_.now());
      break;
    case Kind::Sample:
      runtime_.sensors().sensorSample({c.x, c.y, c.z, 0});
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
        // Without a window no such event comes, so the runtime is told here, once the renderer has
        // taken the new size.
        runtime_.resize(c.width, c.height);
      } else {
        return fail(c, "cannot resize to " + std::to_string(c.width) + "x" + std::to_string(c.height));
      }
      break;
    case Kind::Goto:
      if (!runtime_.gotoScene(c.text, {.params = c.record})) return fail(c, "no scene named " + c.text);
      break;
    case Kind::Screenshot:
      // Drawn afresh, so that the picture shows what the commands before it have done to the
      // stage, even when no frame has passed since.
      renderer_.drawFrame(runtime_.stage(), Runtime::kBackground);
      if (std::string problem; !renderer_.saveScreenshot(c.text, &problem))
        return fail(c, "cannot write " + c.text + ": " + problem);
      break;
    case Kind::Autoplay:
      if (!runtime_.autoplay()) return fail(c, "autoplay is not offered by this game");
      autoplayTurn_ = runtime_.autoplay()(c.count);
      autoplayCommand_ = &c;
      break;
    case Kind::Memory:
      log("memory: " + std::to_string(processMemoryKb("VmRSS:")) + " kB, peak " +
          std::to_string(processMemoryKb("VmHWM:")) + " kB");
      break;
    case Kind::Quit:
      runtime_.quit(0);
      break;
  }
  return true;
}

}  // namespace engine
