/*
 * Turns the command line into Options, and merges in the options a script carries in its head.
 * parseOptions goes through the arguments once, checking values as it meets them, and reports the
 * first problem as text in the result's error. adoptScriptHead then fills what the command line
 * left unset and refuses a script that disagrees with it. Dates stay text in the options: readDate
 * checks and splits them, and dateText writes them back.
 */
#include "engine/runtime/options.h"

#include <charconv>
#include <cstdio>
#include <set>

namespace engine {
namespace {

// Leaves `out` as it was for any other text, so "not given" stays distinct from both yes and no.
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

// Kept by hand beside parseOptions: a new option needs its place here, a line in helpText and a
// branch in the parser, plus an entry in kValued if it takes a value.
std::string usage() {
  return "usage: kelpra [--help] [--version] [--headless] [--script FILE] [--record FILE]\n"
         "              [--profile DIR] [--resources DIR] [--seed N] [--size WxH] [--lang CODE]\n"
         "              [--platform NAME] [--gyroscope yes|no] [--network on|off] [--date DATE]\n"
         "              [--dev NAME=VALUE]... [--frame-times FILE]\n"
         "       kelpra [--profile DIR] --export-save FILE | --import-save FILE\n";
}

}  // namespace

bool parseSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  // The whole part must be a number above 0. "720x1280" splits into 720 and 1280; "720x" fails on
  // an empty part, and "720x1280x2" because "1280x2" leaves "x2" unread. The caller's width may
  // already be written when the height fails, so both count only on true.
  auto number = [](std::string_view part, int& out) {
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && end == part.data() + part.size() && out > 0;
  };
  std::string_view all(text);
  return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}

std::string helpText() {
  return "Kelpra, a fishing game.\n\n" + usage() +
         "\n"
         "  --help               print this text and exit\n"
         "  --version            print the version and exit\n"
         "  --headless           run without a window (with --script, for tests)\n"
         "  --script FILE        play the commands of FILE (see the README)\n"
         "  --record FILE        write the session to FILE as a script that plays it again\n"
         "  --profile DIR        keep the save and caches in DIR instead of the XDG folders\n"
         "  --resources DIR      read the game's pictures, sounds and data from DIR\n"
         "  --seed N             start the random numbers from N\n"
         "  --size WxH           the window's size (else the size it had when the game last ended)\n"
         "  --lang CODE          the language, as en or ja\n"
         "  --platform NAME      the platform the game plays as\n"
         "  --gyroscope yes|no   whether a gyroscope is present\n"
         "  --network on|off     whether the network is reachable\n"
         "  --date DATE          the calendar at the start, as \"2026-12-23 19:30:00\"\n"
         "  --dev NAME=VALUE     a developer switch\n"
         "  --frame-times FILE   write the renderer's name, then each frame's clock and times in ms\n"
         "  --export-save FILE   write the save (of --profile, or the player's own) to FILE and exit\n"
         "  --import-save FILE   check FILE and make it the save, keeping the old one aside, and exit\n"
         "\n"
         "F11 switches between a window and the full screen; F12 keeps a picture of the screen\n"
         "in the desktop's pictures folder (~/Pictures/Kelpra), and the log names the file.\n";
}

std::string versionText() { return std::string("kelpra ") + KELPRA_VERSION + "\n"; }

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  // Hands back the options gathered so far along with the message, so a caller has to look at
  // `error` before using them.
  auto fail = [&](const std::string& message) {
    parsed.error = message;
    return parsed;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--headless" || flag == "--help" || flag == "--version") {
      (flag == "--headless" ? o.headless : flag == "--help" ? o.help : o.version) = true;
      continue;
    }
    static const std::set<std::string> kValued = {"--script",    "--record",  "--profile", "--resources",
                                                  "--seed",      "--size",    "--lang",    "--platform",
                                                  "--gyroscope", "--network", "--date",    "--dev",
                                                  "--frame-times", "--export-save", "--import-save"};
    // Checked before the value is looked for, so a mistyped last argument is called unknown rather
    // than short of a value. A flag listed here without a branch below would have its value
    // swallowed silently.
    if (!kValued.contains(flag)) return fail("unknown option " + flag);
    if (i + 1 >= args.size()) return fail(flag + " needs a value");
    // Steps past the value, so the loop does not read it as a flag. Whatever follows is taken,
    // even text that begins with "--". When a flag is repeated the last value stands, except for
    // --dev, which gathers them all.
    const std::string& value = args[++i];
    if (flag == "--script") {
      o.script = value;
    } else if (flag == "--record") {
      o.record = value;
    } else if (flag == "--date") {
      // Only checked here; the option keeps the text as it was typed.
      if (!readDate(value)) return fail("--date takes YYYY-MM-DD HH:MM:SS, as \"2026-12-23 19:30:00\"");
      o.date = value;
    } else if (flag == "--profile") {
      o.profile = value;
    } else if (flag == "--frame-times") {
      o.frameTimes = value;
    } else if (flag == "--export-save" || flag == "--import-save") {
      (flag == "--export-save" ? o.exportSave : o.importSave) = value;
      // Both transfers imply --headless, whether or not it was given.
      o.headless = true;
    } else if (flag == "--resources") {
      o.resources = value;
    } else if (flag == "--seed") {
      unsigned seed = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      // Reading into an unsigned refuses "-1" and numbers too large for it, and the check on `end`
      // refuses "12x", where reading stops before the x.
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
      // Splits at the first '=', so "a=b=c" gives the name "a" and the value "b=c". "a=" is
      // allowed and gives an empty value, but a name is required.
      auto eq = value.find('=');
      if (eq == std::string::npos || eq == 0) return fail("--dev takes NAME=VALUE");
      o.dev.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    }
  }
  // These wait until every argument is read, so the order of the flags makes no difference.
  if (!o.exportSave.empty() && !o.importSave.empty()) return fail("--export-save and --import-save are given one at a time");
  if ((!o.exportSave.empty() || !o.importSave.empty()) && (!o.script.empty() || !o.record.empty()))
    return fail("--export-save and --import-save take no --script or --record");
  return parsed;
}

// Gives the fields as std::tm counts them, years from 1900 and months from 0: "2026-12-23
// 19:30:00" becomes tm_year 126 and tm_mon 11. The weekday, day of the year and daylight saving
// fields stay 0.
std::optional<std::tm> readDate(const std::string& text) {
  std::tm date{};
  int length = 0;
  // %n stores how many characters were read and is not counted among the 6. Comparing it with the
  // text's size refuses anything trailing: "2026-12-23 19:30:00Z" reads 19 of 20 characters.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &date.tm_year, &date.tm_mon, &date.tm_mday,
                  &date.tm_hour, &date.tm_min, &date.tm_sec, &length) != 6 ||
      length != static_cast<int>(text.size()))
    return std::nullopt;
  auto within = [](int value, int low, int high) { return value >= low && value <= high; };
  if (!within(date.tm_year, 1970, 9999) || !within(date.tm_mon, 1, 12) || !within(date.tm_mday, 1, 31) ||
      !within(date.tm_hour, 0, 23) || !within(date.tm_min, 0, 59) || !within(date.tm_sec, 0, 59))
    return std::nullopt;
  // Only after the range checks, which are written for calendar years and months.
  date.tm_year -= 1900;
  date.tm_mon -= 1;
  return date;
}

// The inverse of readDate, adding back the 1900 and the 1. It pads with zeros, so a date read from
// "2026-1-5 9:05:00" comes out as "2026-01-05 09:05:00".
std::string dateText(const std::tm& date) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.tm_year + 1900, date.tm_mon + 1,
                date.tm_mday, date.tm_hour, date.tm_min, date.tm_sec);
  return text;
}

namespace {

// `field` takes the head's value unless the command line set another one.
template <typename T>
bool adopt(T& field, const T& head, const T& unset) {
  // A head that says nothing agrees with everything. With a head seed of 7, an unset field becomes
  // 7, a field of 7 stays, and a field of 8 is a contradiction that leaves the field alone.
  if (head == unset) return true;
  if (field != unset && field != head) return false;
  field = head;
  return true;
}

}  // namespace

// Returns "" when the two agree, else a message about the first difference. Fields adopted before
// that difference stay changed, so the options should not be used after a failure.
std::string adoptScriptHead(Options& options, const Options& head) {
  auto contradiction = [](const std::string& name) {
    return "the script's " + name + " differs from the command line's --" + name;
  };
  if (!adopt(options.seed, head.seed, std::optional<unsigned>{})) return contradiction("seed");
  if (!adopt(options.width, head.width, 0) || !adopt(options.height, head.height, 0)) return contradiction("size");
  if (!adopt(options.lang, head.lang, std::string{})) return contradiction("lang");
  if (!adopt(options.platform, head.platform, std::string{})) return contradiction("platform");
  if (!adopt(options.gyroscope, head.gyroscope, std::optional<bool>{})) return contradiction("gyroscope");
  if (!adopt(options.date, head.date, std::string{})) return contradiction("date");
  // Switches are matched by name: one the command line lacks is added, and one it has must carry
  // the same value.
  for (const auto& [name, value] : head.dev) {
    bool given = false;
    for (const auto& [otherName, otherValue] : options.dev) {
      if (otherName != name) continue;
      if (otherValue != value) return contradiction("dev " + name);
      given = true;
    }
    // Added only once the inner loop is done, because growing options.dev could invalidate the
    // iterators it runs on.
    if (!given) options.dev.emplace_back(name, value);
  }
  return "";
}

}  // namespace engine
