/*
 * Checks how command lines become Options and how a script's head is merged into them.
 * parseOptions returns the options together with an error text, which is empty on success, so the
 * tests look at the error before the values. Options left out stay unset, and adoptScriptHead
 * relies on that: it fills the gaps from the script and refuses values that differ. The last test
 * covers the date format that --date takes.
 */
#include "engine/runtime/options.h"

#include <gtest/gtest.h>

using engine::parseOptions;

TEST(Options, ReadsEveryFlag) {
  auto parsed = parseOptions({"--headless",
                              "--script",
                              "s.txt",
                              "--profile",
                              "p",
                              "--resources",
                              "r",
                              "--seed",
                              "42",
                              "--size",
                              "360x640",
                              "--lang",
                              "ja",
                              "--platform",
                              "Android",
                              "--gyroscope",
                              "no",
                              "--network",
                              "off",
                              "--dev",
                              "goSceneName=home",
                              "--dev",
                              "forceFishID=AR0001:FS0001,FS0002",
                              "--frame-times",
                              "frames.txt"});
  // Stops here on an error, since the values below would mean nothing.
  ASSERT_EQ(parsed.error, "");
  const auto& o = parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.profile, "p");
  EXPECT_EQ(o.resources, "r");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.width, 360);
  EXPECT_EQ(o.height, 640);
  EXPECT_EQ(o.lang, "ja");
  EXPECT_EQ(o.platform, "Android");
  EXPECT_EQ(o.gyroscope, false);
  // An unset network does not equal false, so this passes only if the flag was really read.
  EXPECT_EQ(o.network, false);
  ASSERT_EQ(o.dev.size(), 2u);
  // The entries keep the order of the command line. The name ends at the equals sign, and the
  // colon and comma stay in the value.
  EXPECT_EQ(o.dev[1].first, "forceFishID");
  EXPECT_EQ(o.dev[1].second, "AR0001:FS0001,FS0002");
  EXPECT_EQ(o.frameTimes, "frames.txt");
}

// No seed or network setting is filled in here, so that "not given" can still be told from a value
// that was chosen.
TEST(Options, DefaultsLeaveTheDeviceToAnswer) {
  auto parsed = parseOptions({});
  EXPECT_EQ(parsed.error, "");
  EXPECT_FALSE(parsed.options.headless);
  EXPECT_FALSE(parsed.options.seed.has_value());
  EXPECT_FALSE(parsed.options.network.has_value());
}

// The whole message is compared. --fly fails alike with and without a value, so an unknown name is
// reported before a missing value. Well-formed text can fail as well: 0x10 has no width,
// 2026-13-01 has no such month, and a date may not be followed by anything.
TEST(Options, BadCommandLinesAreNamed) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--script"}, "--script needs a value"},
      {{"--size", "720"}, "--size takes WIDTHxHEIGHT, as 720x1280"},
      {{"--size", "0x10"}, "--size takes WIDTHxHEIGHT, as 720x1280"},
      {{"--seed", "x"}, "--seed takes a whole number"},
      {{"--gyroscope", "maybe"}, "--gyroscope takes yes or no"},
      {{"--network", "yes"}, "--network takes on or off"},
      {{"--dev", "=1"}, "--dev takes NAME=VALUE"},
      {{"--date", "2026-12-23"}, "--date takes YYYY-MM-DD HH:MM:SS, as \"2026-12-23 19:30:00\""},
      {{"--date", "2026-13-01 10:00:00"}, "--date takes YYYY-MM-DD HH:MM:SS, as \"2026-12-23 19:30:00\""},
      {{"--date", "2026-12-23 10:00:00x"}, "--date takes YYYY-MM-DD HH:MM:SS, as \"2026-12-23 19:30:00\""},
      {{"--fly", "1"}, "unknown option --fly"},
      {{"--fly"}, "unknown option --fly"},
      {{"--export-save", "a", "--import-save", "b"}, "--export-save and --import-save are given one at a time"},
      {{"--import-save", "a", "--script", "s"}, "--export-save and --import-save take no --script or --record"},
  };
  for (const auto& [args, message] : cases) {
    EXPECT_EQ(parseOptions(args).error, message) << args[0];
  }
}

// --headless is not on the command line; either flag switches it on by itself.
TEST(Options, MovingTheSaveRunsHeadless) {
  for (const char* flag : {"--export-save", "--import-save"}) {
    auto parsed = parseOptions({"--profile", "p", flag, "save.kelpra"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.headless) << flag;
    // The flag decides which field must hold the file's name.
    EXPECT_EQ(std::string(flag) == "--export-save" ? parsed.options.exportSave : parsed.options.importSave,
              "save.kelpra");
  }
}

TEST(Options, HelpAndVersionAskToStop) {
  EXPECT_TRUE(parseOptions({"--help"}).options.help);
  EXPECT_TRUE(parseOptions({"--version"}).options.version);
  EXPECT_NE(engine::helpText().find("--network on|off"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // and leaves the version itself open.
  EXPECT_EQ(engine::versionText().rfind("kelpra ", 0), 0u);
}

TEST(Options, AScriptsHeadFillsWhatTheCommandLineLeavesAndMayNotContradictIt) {
  auto parsed = parseOptions({"--record", "r.txt", "--date", "2026-12-23 19:30:00", "--seed", "7", "--dev",
                              "skipTutorial=true"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.record, "r.txt");
  // Stands for what a script's head says. The seed and skipTutorial agree with the command line,
  // the size and language are missing there, and the date is missing here.
  engine::Options head;
  head.seed = 7;
  head.width = 720;
  head.height = 1280;
  head.lang = "en";
  head.dev = {{"skipTutorial", "true"}, {"forceAreaID", "AR0002"}};
  // A copy, because adoptScriptHead changes the options it is given and the cases below need them
  // as they were parsed.
  engine::Options options = parsed.options;
  ASSERT_EQ(engine::adoptScriptHead(options, head), "");
  EXPECT_EQ(options.width, 720);
  EXPECT_EQ(options.lang, "en");
  EXPECT_EQ(options.date, "2026-12-23 19:30:00");
  // skipTutorial is given on both sides with the same value and counts once; forceAreaID comes
  // from the head, which makes two.
  EXPECT_EQ(options.dev.size(), 2u);

  // Each case makes one change to a head that would otherwise be accepted, so the message can only
  // come from that change.
  struct Case {
    void (*change)(engine::Options&);
    const char* message;
  };
  const Case cases[] = {
      {[](engine::Options& o) { o.seed = 8; }, "the script's seed differs from the command line's --seed"},
      {[](engine::Options& o) { o.date = "2027-01-01 00:00:00"; },
       "the script's date differs from the command line's --date"},
      {[](engine::Options& o) { o.dev = {{"skipTutorial", "false"}}; },
       "the script's dev skipTutorial differs from the command line's --dev skipTutorial"},
  };
  for (const Case& c : cases) {
    engine::Options contradicting = parsed.options;
    engine::Options h = head;
    c.change(h);
    EXPECT_EQ(engine::adoptScriptHead(contradicting, h), c.message);
  }
}

TEST(Options, DatesReadAndWriteAlike) {
  auto date = engine::readDate("2026-02-03 04:05:06");
  ASSERT_TRUE(date);
  // A tm counts years from 1900 and months from 0: 2026 is 126 and February is 1.
  EXPECT_EQ(date->tm_year, 126);
  EXPECT_EQ(date->tm_mon, 1);
  EXPECT_EQ(date->tm_hour, 4);
  EXPECT_EQ(engine::dateText(*date), "2026-02-03 04:05:06");
  // Hours end at 23, so 24:00:00 is refused instead of being carried over to the next day.
  EXPECT_FALSE(engine::readDate("2026-02-03 24:00:00"));
}
