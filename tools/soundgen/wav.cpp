/*
 * Encodes float buffers as 16-bit PCM WAV files. Both writeWav overloads build the whole file in
 * memory, header first and then samples, and hand it to save(), which reports failure as text.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {

// Shifting out the lowest byte first gives the same file on any host: 0x1234 becomes 34 12.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void putSample(std::string& out, float sample) {
  // Clamping comes first, so loud samples flatten at full scale instead of wrapping to the
  // opposite sign: 2.0 gives 32767 and -1.0 gives -32767.
  long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
  putLittleEndian(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xffff, 2);
}

std::string header(std::uint32_t frames, std::uint16_t channels) {
  std::uint32_t dataBytes = frames * channels * 2;
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 is 36.
  putLittleEndian(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  putLittleEndian(out, 16, 4);
  putLittleEndian(out, 1, 2);  // PCM
  putLittleEndian(out, channels, 2);
  putLittleEndian(out, kSampleRate, 4);
  putLittleEndian(out, kSampleRate * channels * 2, 4);
  putLittleEndian(out, channels * 2, 2);
  putLittleEndian(out, 16, 2);
  out += "data";
  putLittleEndian(out, dataBytes, 4);
  return out;
}

std::string save(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return "cannot open " + path.string() + " for writing";
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) return "cannot write " + path.string();
  return "";
}

}  // namespace

std::string writeWav(const std::filesystem::path& path, const Samples& mono) {
  std::string bytes = header(static_cast<std::uint32_t>(mono.size()), 1);
  for (float s : mono) putSample(bytes, s);
  return save(path, bytes);
}

std::string writeWav(const std::filesystem::path& path, const Stereo& stereo) {
  // Checked before anything is opened, so a mismatch leaves an existing file untouched.
  if (stereo.left.size() != stereo.right.size())
    return "the two channels of " + path.string() + " differ in length";
  std::string bytes = header(static_cast<std::uint32_t>(stereo.left.size()), 2);
  // Samples alternate left, right within each frame, matching the 4-byte frame size in the header.
  for (std::size_t i = 0; i < stereo.left.size(); ++i) {
    putSample(bytes, stereo.left[i]);
    putSample(bytes, stereo.right[i]);
  }
  return save(path, bytes);
}

}  // namespace soundgen
