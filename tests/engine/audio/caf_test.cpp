/*
 * Feeds wavFromCaf with Core Audio files built in memory by cafFile. One test compares the
 * resulting WAV header and samples with a table of expected bytes; the other checks that
 * unsuitable input gives no result and leaves a fitting reason in `problem`.
 */
#include "engine/audio/caf.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/caf_writer.h"

namespace engine::audio {
namespace {

using testing::CafLayout;
using testing::cafFile;

// Reads from the highest byte down, so the bytes 22 56 (hex) give 0x5622, or 22050. The cast to
// unsigned char keeps a byte such as 0x80 from spreading its sign over the upper bits.
std::uint32_t little(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(CafTest, LinearPcmBecomesAWavFileWithLittleEndianSamples) {
  struct Case {
    const char* what;
    CafLayout layout;
    std::string samples;  // as the CAF file holds them
    int wavFormat;
    std::string wavSamples;
  };
  // The strings are given with their lengths because a zero byte would otherwise end them. WAV
  // holds 8-bit samples unsigned, so each moves up by 128: 00, 7f and 80 become 80, ff and 00.
  const Case cases[] = {
      {"16 bits, big-endian", {.channels = 2}, std::string("\x12\x34\x56\x78", 4), 1,
       std::string("\x34\x12\x78\x56", 4)},
      {"16 bits, little-endian", {.flags = 2}, std::string("\x12\x34", 2), 1, std::string("\x12\x34", 2)},
      {"8 bits, signed", {.bits = 8}, std::string("\x00\x7f\x80", 3), 1, std::string("\x80\xff\x00", 3)},
      {"24 bits, big-endian", {.bits = 24}, std::string("\x01\x02\x03", 3), 1, std::string("\x03\x02\x01", 3)},
      {"32-bit float, big-endian", {.flags = 1, .bits = 32}, std::string("\x3f\x80\x00\x00", 4), 3,
       std::string("\x00\x00\x80\x3f", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem;
    std::optional<std::string> wav = wavFromCaf(cafFile(c.layout, c.samples), problem);
    ASSERT_TRUE(wav) << problem;
    // A plain header takes 12 bytes for RIFF, 24 for the format and 8 before the samples: 44 in
    // all, with no further chunk.
    ASSERT_EQ(wav->size(), 44 + c.wavSamples.size());
    EXPECT_EQ(wav->substr(0, 4), "RIFF");
    EXPECT_EQ(wav->substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(little(*wav, 20, 2), static_cast<std::uint32_t>(c.wavFormat));
    EXPECT_EQ(little(*wav, 22, 2), c.layout.channels);
    EXPECT_EQ(little(*wav, 24, 4), 22050u);
    EXPECT_EQ(little(*wav, 34, 2), c.layout.bits);
    EXPECT_EQ(wav->substr(36, 4), "data");
    EXPECT_EQ(little(*wav, 40, 4), c.wavSamples.size());
    EXPECT_EQ(wav->substr(44), c.wavSamples);
  }
}

TEST(CafTest, WhatIsNotLinearPcmIsRefusedWithTheReason) {
  // The last file is cut after 8 header bytes, 12 of chunk header and 32 of description, 52
  // together, which drops the "free" and "data" chunks.
  const std::pair<std::string, const char*> cases[] = {
      {"RIFF....WAVE", "not a Core Audio file"},
      {cafFile({.format = "aac "}, "abcd"), "not linear PCM"},
      {cafFile({.bits = 12}, "abcd"), "not one the game plays"},
      {cafFile({}, "").substr(0, 52), "no samples"},  // cut off after the description
  };
  for (const auto& [file, reason] : cases) {
    std::string problem;
    EXPECT_FALSE(wavFromCaf(file, problem));
    // Only a part of the message has to match, so its wording around the reason may change.
    EXPECT_NE(problem.find(reason), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace engine::audio
