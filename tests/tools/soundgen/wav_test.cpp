/*
 * Writes short sounds with writeWav and lets sox read them back, so the files are judged by an
 * independent reader. The failing cases look at the returned message, which is empty on success.
 */
#include "wav.h"

#include <gtest/gtest.h>

#include "sox_stat.h"

namespace soundgen {
namespace {

TEST(Wav, SoxReadsTheLengthAndLevelsWeWrote) {
  auto folder = kelpra_test::freshTempFolder("wav");
  Samples ramp(kSampleRate / 2);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.5f * sine(440.0 * secondsAt(i));
  ASSERT_EQ(writeWav(folder / "mono.wav", ramp), "");
  ASSERT_EQ(writeWav(folder / "stereo.wav", Stereo{ramp, ramp}), "");

  for (const char* name : {"mono.wav", "stereo.wav"}) {
    auto figures = soxStat(folder / name);
    EXPECT_NEAR(figures["Length (seconds)"], 0.5, 1e-6) << name;
    EXPECT_NEAR(figures["Maximum amplitude"], 0.5, 1e-3) << name;
    EXPECT_NEAR(figures["Minimum amplitude"], -0.5, 1e-3) << name;
  }
}

// The sound is a constant 2.0, so its minimum is also the clamped value, 1.0. A sample that
// wrapped round would show up as a lower minimum.
TEST(Wav, ClampsOverloadsInsteadOfWrappingRound) {
  auto folder = kelpra_test::freshTempFolder("wav-clamp");
  ASSERT_EQ(writeWav(folder / "loud.wav", Samples(1000, 2.0f)), "");
  auto figures = soxStat(folder / "loud.wav");
  EXPECT_NEAR(figures["Minimum amplitude"], 1.0, 1e-3);
}

TEST(Wav, ReportsWhatItCouldNotWrite) {
  auto folder = kelpra_test::freshTempFolder("wav-fail");
  EXPECT_NE(writeWav(folder / "missing" / "x.wav", Samples(10)).find("missing/x.wav"), std::string::npos);
  // Channels of 10 and 9 samples cannot be interleaved; they are refused without leaving a file
  // behind.
  EXPECT_NE(writeWav(folder / "odd.wav", Stereo{Samples(10), Samples(9)}), "");
  EXPECT_FALSE(std::filesystem::exists(folder / "odd.wav"));
}

}  // namespace
}  // namespace soundgen
