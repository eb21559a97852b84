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
  EXPECT_EQ(o.network, false);
  ASSERT_EQ(o.dev.size(), 2u);
  EXPECT_EQ(o.dev[1].first, "forceFishID");
  EXPECT_EQ(o.dev[1].second, "AR0001:FS0001,FS0002");
  EXPECT_EQ(o.frameTimes, "frames.txt");
}

TEST(Options, DefaultsLeaveTheDeviceToAnswer) {
  auto parsed = parseOptions({});
  EXPECT_EQ(parsed.error, "");
  EXPECT_FALSE(parsed.options.headless);
  EXPECT_FALSE(parsed.options.seed.has_value());
  EXPECT_FALSE(parsed.options.network.has_value());
}

TEST(Options, BadCommandLinesAreNamed) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--script"}, "--script needs a value"},
      {{"--size", "720"}, "--size takes WIDTHxHEIGHT, as 720x1280"},
      {{"--size", "0x10"}, "--size takes WIDTHxHEIGHT, as 720x1280"},
      {{"--seed", "x"}, "--seed takes a whole number"},
      {{"--gyroscope", "maybe"}, "--gyroscope takes yes or no"},
      {{"--network", "yes"}, "--network takes on or off"},
      {{"--dev", "=1"}, "--dev takes NAME=VALUE"},
      {{"--fly", "1"}, "unknown option --fly"},
      {{"--fly"}, "unknown option --fly"},
  };
  for (const auto& [args, message] : cases) {
    EXPECT_EQ(parseOptions(args).error, message) << args[0];
  }
}

TEST(Options, HelpAndVersionAskToStop) {
  EXPECT_TRUE(parseOptions({"--help"}).options.help);
  EXPECT_TRUE(parseOptions({"--version"}).options.version);
  EXPECT_NE(engine::helpText().find("--network on|off"), std::string::npos);
  EXPECT_EQ(engine::versionText().rfind("kelpra ", 0), 0u);
}
