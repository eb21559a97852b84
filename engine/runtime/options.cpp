#include "engine/runtime/options.h"

#include <charconv>

namespace engine {
namespace {

bool parseYesNo(const std::string& text, const std::string& yes, const std::string& no,
                std::optional<bool>& out) {
  if (text == yes) {
    out = true;
  } else if (text == no) {
    out = false;
  } else {
    return false;
  }
  return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  auto number = [](std::string_view part, int& out) {
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && end == part.data() + part.size() && out > 0;
  };
  std::string_view all(text);
  return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}

}  // namespace

std::string usage() {
  return "usage: kelpra [--headless] [--script FILE] [--profile DIR] [--resources DIR] [--seed N]\n"
         "              [--size WxH] [--lang CODE] [--platform NAME] [--gyroscope yes|no]\n"
         "              [--network on|off] [--dev NAME=VALUE]...\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  auto fail = [&](const std::string& message) {
    parsed.error = message;
    return parsed;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--headless") {
      o.headless = true;
      continue;
    }
    if (i + 1 >= args.size()) return fail(flag + " needs a value");
    const std::string& value = args[++i];
    if (flag == "--script") {
      o.script = value;
    } else if (flag == "--profile") {
      o.profile = value;
    } else if (flag == "--resources") {
      o.resources = value;
    } else if (flag == "--seed") {
      unsigned seed = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (ec != std::errc() || end != value.data() + value.size()) return fail("--seed takes a whole number");
      o.seed = seed;
    } else if (flag == "--size") {
      if (!parseSize(value, o.width, o.height)) return fail("--size takes WIDTHxHEIGHT, as 720x1280");
    } else if (flag == "--lang") {
      o.lang = value;
    } else if (flag == "--platform") {
      o.platform = value;
    } else if (flag == "--gyroscope") {
      if (!parseYesNo(value, "yes", "no", o.gyroscope)) return fail("--gyroscope takes yes or no");
    } else if (flag == "--network") {
      if (!parseYesNo(value, "on", "off", o.network)) return fail("--network takes on or off");
    } else if (flag == "--dev") {
      auto eq = value.find('=');
      if (eq == std::string::npos || eq == 0) return fail("--dev takes NAME=VALUE");
      o.dev.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else {
      return fail("unknown option " + flag);
    }
  }
  return parsed;
}

}  // namespace engine
