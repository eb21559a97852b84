/*
 * Checks the step from a WAV file to the compressed formats. encoderCommand() picks a program by
 * the extension of the output, and encode() runs it, returning an empty string on success or a
 * message on failure. Sox reads the results back, so the encoders and sox must be installed where
 * the tests run.
 */
#include "encode.h"

#include <gtest/gtest.h>

#include "sox_stat.h"
#include "wav.h"

namespace soundgen {
namespace {

TEST(Encode, PicksTheEncoderByExtension) {
  EXPECT_EQ(encoderCommand("a.wav", "x/a.ogg").front(), "oggenc");
  EXPECT_EQ(encoderCommand("a.wav", "x/a.caf").front(), "sox");
  EXPECT_EQ(encoderCommand("a.wav", "x/a.mp3").front(), "lame");
  EXPECT_TRUE(encoderCommand("a.wav", "x/a.flac").empty());
}

TEST(Encode, MakesFilesSoxReadsBackAtTheSameLengthAndLevel) {
  auto folder = kelpra_test::freshTempFolder("encode");
  Samples tone = synthesize(0.5, [](double t) { return 0.5f * sine(440.0 * t); });
  ASSERT_EQ(writeWav(folder / "tone.wav", tone), "");
  for (const char* name : {"tone.ogg", "tone.caf", "tone.mp3"}) {
    ASSERT_EQ(encode(folder / "tone.wav", folder / name), "") << name;
    auto figures = soxStat(folder / name);
    // mp3 pads the end with a frame or two of silence
    EXPECT_NEAR(figures["Length (seconds)"], 0.5, name == std::string("tone.mp3") ? 0.06 : 0.001) << name;
    // The tone was made at half of full scale; the margin is wide because lossy coding shifts
    // single samples.
    EXPECT_NEAR(figures["Maximum amplitude"], 0.5, 0.05) << name;
  }
}

TEST(Encode, ReportsWhatItCouldNotMake) {
  auto folder = kelpra_test::freshTempFolder("encode-fail");
  EXPECT_NE(encode(folder / "none.wav", folder / "none.ogg").find("no sound to encode"), std::string::npos);
  // A valid WAV, though silent, so the next failure can only come from the extension.
  ASSERT_EQ(writeWav(folder / "tone.wav", Samples(100)), "");
  EXPECT_NE(encode(folder / "tone.wav", folder / "tone.flac").find("no encoder"), std::string::npos);
  // The output would lie beneath tone.wav, which is a file and not a folder.
  std::string failure = encode(folder / "tone.wav", folder / "tone.wav" / "tone.ogg");
  EXPECT_NE(failure.find("cannot make"), std::string::npos) << failure;
}

}  // namespace
}  // namespace soundgen
