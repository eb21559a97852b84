/*
 * Feeds script text to parseScript and checks the commands, the options gathered from the head and
 * the line number reported for bad input. An errorLine of 0 means that the script was read whole.
 * Commands keep the order of the file, while head lines such as the seed fill script.head and add
 * no command. The way back, from a command to its line through scriptLine, is checked against the
 * parser itself.
 */
#include "engine/runtime/script.h"

#include <gtest/gtest.h>

#include <sstream>

using engine::parseScript;
using Kind = engine::ScriptCommand::Kind;

TEST(Script, ReadsEveryCommand) {
  // Seventeen lines, of which the comment and the blank one give no command, which leaves 15.
  std::istringstream in(
      "# a comment\n"
      "\n"
      "wait 1500\n"
      "tap 360 900   # the start button\n"
      "press 10.5 20 2\n"
      "move 10 40\n"
      "release 10 40\n"
      "key back\n"
      "shake\n"
      "gyro -1.5\n"
      "network off\n"
      "goto source.home {\"page\": \"#1\", \"n\": 2}\n"
      "screenshot /tmp/shots/home.png\n"
      "autoplay 5\n"
      "focus gained\n"
      "memory\n"
      "quit\n");
  auto script = parseScript(in);
  // Stops here on failure, as the checks below index into the commands.
  ASSERT_EQ(script.errorLine, 0) << script.error;
  ASSERT_EQ(script.commands.size(), 15u);
  const auto& c = script.commands;
  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_EQ(c[0].ms, 1500);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].kind, Kind::Tap);
  EXPECT_EQ(c[1].x, 360);
  // A line without a finger means finger 1.
  EXPECT_EQ(c[1].finger, 1);
  // The source is the line as written, its comment included.
  EXPECT_EQ(c[1].source, "tap 360 900   # the start button");
  EXPECT_EQ(c[2].x, 10.5f);
  EXPECT_EQ(c[2].finger, 2);
  EXPECT_EQ(c[5].text, "back");
  EXPECT_EQ(c[7].x, -1.5f);
  EXPECT_FALSE(c[8].on);
  EXPECT_EQ(c[9].text, "source.home");
  // A # inside the record's quotes is part of the text and starts no comment.
  EXPECT_EQ(c[9].record["page"], "#1");
  EXPECT_EQ(c[9].record["n"], 2);
  EXPECT_EQ(c[10].text, "/tmp/shots/home.png");
  EXPECT_EQ(c[11].kind, Kind::Autoplay);
  EXPECT_EQ(c[11].count, 5);
  EXPECT_EQ(c[12].kind, Kind::Focus);
  EXPECT_TRUE(c[12].on);
  EXPECT_EQ(c[13].kind, Kind::Memory);
  EXPECT_EQ(c[14].kind, Kind::Quit);
}

// Besides unknown words and wrong argument counts, the cases fix some rules: a finger is at least
// 1, a goto record is an object, the seed stands once and before the first command, and a reply is
// numbered from 1 and needs "replies recorded" ahead of it.
TEST(Script, ABadLineIsNamedByItsNumber) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"wait 10\njump 1 2\n", 2}, {"tap 10\n", 1},          {"wait soon\n", 1}, {"wait -5\n", 1},
      {"key home\n", 1},          {"network maybe\n", 1},   {"goto\n", 1},      {"goto a {broken\n", 1},
      {"goto a [1, 2]\n", 1},     {"screenshot\n", 1},      {"shake now\n", 1}, {"\n# fine\ntap 1 2 0\n", 3},
      {"press 1 2 two\n", 1},     {"release 1 2 3 4\n", 1},
      {"autoplay\n", 1},         {"autoplay 0\n", 1},     {"autoplay 2.5\n", 1},
      {"focus\n", 1},           {"focus away\n", 1},
      {"at soon\n", 1},         {"at -1\n", 1},         {"at nan\n", 1},       {"autoplay 1e30\n", 1},         {"sample 1 2\n", 1},
      {"reply 1\n", 1},         {"replies recorded\nreply 0\n", 2},
      {"wait 1\nseed 2\n", 2},  {"seed 1\nseed 2\n", 2}, {"seed one\n", 1},
      {"date 2026-12-23\n", 1}, {"replies maybe\n", 1},
      // Past a day of the game's clock, however the number is written.
      {"wait 86400001\n", 1},  {"wait 18446744073709551616\n", 1}, {"wait 1e300\n", 1}, {"wait inf\n", 1},
      {"at 86400001\n", 1},    {"at 2147483648\n", 1},
  };
  // Each text is parsed alone and must give a message as well as its line. Among the long waits is
  // 2 to the power of 64, which would wrap round to 0 in a 64-bit integer and pass for a short
  // one.
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    auto script = parseScript(in);
    EXPECT_EQ(script.errorLine, c.line) << c.text;
    EXPECT_FALSE(script.error.empty()) << c.text;
  }
}

TEST(Script, GotoRecordNestedTooDeepIsABadLine) {
  // The record is well formed, 5000 objects one inside the other, so only its depth can be
  // refused. Reading it by recursion without a limit could use up the stack.
  std::string record;
  for (int i = 0; i < 5000; ++i) record += R"({"a": )";
  record += "1" + std::string(5000, '}');
  std::istringstream in("wait 1\ngoto source.home " + record + "\n");
  EXPECT_EQ(parseScript(in).errorLine, 2);
}

TEST(Script, GotoWithoutARecordGivesAnEmptyOne) {
  std::istringstream in("goto source.opening\n");
  auto script = parseScript(in);
  ASSERT_EQ(script.commands.size(), 1u);
  // An object and not null, so a scene can look up its parameters with defaults even when none
  // were given.
  EXPECT_TRUE(script.commands[0].record.is_object());
  EXPECT_TRUE(script.commands[0].record.empty());
}

TEST(Script, ResizeTakesAWidthAndAHeight) {
  std::istringstream good("resize 1440 2560\n");
  auto script = parseScript(good);
  ASSERT_EQ(script.commands.size(), 1u);
  EXPECT_EQ(script.commands[0].kind, Kind::Resize);
  EXPECT_EQ(script.commands[0].width, 1440);
  EXPECT_EQ(script.commands[0].height, 2560);
  // Both numbers are needed, parted by a space, above 0 and below some upper limit that 99999
  // exceeds.
  for (const char* bad : {"resize\n", "resize 800\n", "resize 0 600\n", "resize 800 600 2\n", "resize 800x600\n",
                          "resize 99999 600\n"}) {
    std::istringstream in(bad);
    EXPECT_EQ(parseScript(in).errorLine, 1) << bad;
  }
}

TEST(Script, AHeadFixesTheRunBeforeItsFrames) {
  // The lines from seed to replies make up the head; the five from "at" on are commands.
  std::istringstream in(
      "# A session recorded by kelpra\n"
      "seed 7\n"
      "size 405x720\n"
      "lang ja\n"
      "platform Mac OS X\n"
      "gyroscope yes\n"
      "date 2026-12-23 19:30:00\n"
      "dev skipTutorial=true\n"
      "dev goSceneName=home\n"
      "replies recorded\n"
      "at 4016.667\n"
      "press 360 710\n"
      "flick\n"
      "sample 0.5 -1 2.25\n"
      "reply 3\n");
  auto script = parseScript(in);
  ASSERT_EQ(script.errorLine, 0) << script.error;
  const engine::Options& head = script.head;
  EXPECT_EQ(head.seed, 7u);
  EXPECT_EQ(head.width, 405);
  EXPECT_EQ(head.height, 720);
  EXPECT_EQ(head.lang, "ja");
  // The value runs to the end of the line, spaces included.
  EXPECT_EQ(head.platform, "Mac OS X");
  EXPECT_EQ(head.gyroscope, true);
  EXPECT_EQ(head.date, "2026-12-23 19:30:00");
  // Each dev line is split at its = into a pair, and the pairs keep their order.
  ASSERT_EQ(head.dev.size(), 2u);
  EXPECT_EQ(head.dev[1].second, "home");
  EXPECT_TRUE(script.repliesRecorded);
  const auto& c = script.commands;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].kind, Kind::At);
  EXPECT_DOUBLE_EQ(c[0].ms, 4016.667);
  EXPECT_EQ(c[2].kind, Kind::Flick);
  EXPECT_EQ(c[3].z, 2.25f);
  EXPECT_EQ(c[4].kind, Kind::Reply);
  EXPECT_EQ(c[4].count, 3);
}

TEST(Script, EveryRecordedCommandReadsBackFromItsLine) {
  // Each line is already in the form scriptLine writes: no finger when it is 1, a record without
  // spaces, and no more digits than the float needs, so 0.1 stays 0.1.
  const char* lines[] = {
      "tap 360 710",         "press 10.5 20.25 2", "move 183.33333 640", "release 0.1 1280 9",
      "key back",            "shake",              "gyro -1.5",          "flick",
      "sample 0.5 -1 3.25",  "network off",        "focus lost",         "goto source.home {\"a\":1}",
      "screenshot /tmp/a.png", "autoplay 3",       "at 4016.667",        "at 0",
      "reply 12",            "resize 1440 2560",   "memory",             "quit",
  };
  // Needed for the reply line to be accepted. It adds no command, so command i belongs to line i.
  std::string text = "replies recorded\n";
  for (const char* line : lines) text += std::string(line) + "\n";
  std::istringstream in(text);
  auto script = parseScript(in);
  ASSERT_EQ(script.errorLine, 0) << script.error;
  ASSERT_EQ(script.commands.size(), std::size(lines));
  for (size_t i = 0; i < std::size(lines); ++i) EXPECT_EQ(engine::scriptLine(script.commands[i]), lines[i]);

  // A touch from a window lands anywhere; its line brings back the very same float.
  engine::ScriptCommand move{Kind::Move};
  // Neither fraction ends in decimal or binary, so a line with too few digits would read back as
  // another float. The comparison below is exact.
  move.x = 550.0f / 3;
  move.y = 1280.0f / 7;
  std::istringstream again(engine::scriptLine(move));
  auto read = parseScript(again);
  ASSERT_EQ(read.commands.size(), 1u);
  EXPECT_EQ(read.commands[0].x, move.x);
  EXPECT_EQ(read.commands[0].y, move.y);
}

TEST(Script, TimesRunToADayOfTheClock) {
  // 86400000 is 24 x 60 x 60 x 1000 ms. The limit itself is allowed, one millisecond more is not,
  // and fractions are kept.
  std::istringstream in("wait 86400000\nat 86400000\nwait 0.5\n");
  auto script = parseScript(in);
  ASSERT_EQ(script.errorLine, 0) << script.error;
  ASSERT_EQ(script.commands.size(), 3u);
  EXPECT_EQ(script.commands[0].ms, 86400000);
  EXPECT_EQ(script.commands[1].ms, 86400000);
  EXPECT_EQ(script.commands[2].ms, 0.5);
}
