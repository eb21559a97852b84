/*
 * Repacks a Core Audio file held in memory as a WAV file, without resampling. wavFromCaf walks the
 * chunks, keeps the sample description when it meets one, and at the first sample data joins a
 * header built from that description to the converted samples. The description therefore has to
 * come before the data. A failure ends the walk with the reason left in `problem`.
 */
#include "engine/audio/caf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::audio {

namespace {

constexpr std::uint32_t kFloatFlag = 1;
constexpr std::uint32_t kLittleEndianFlag = 2;

// The double whose IEEE 754 bits these are (std::bit_cast, where the library lacks it).
double doubleFromBits(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Puts the most significant byte first whatever the machine's own order: 00 00 01 02 gives 258.
// The cast to unsigned keeps bytes from 0x80 up from being sign-extended over the higher ones. The
// caller checks that the bytes are there.
std::uint64_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct Description {
  double sampleRate = 0;
  std::uint32_t flags = 0;
  std::uint32_t channels = 0;
  std::uint32_t bits = 0;
};

// Lowest byte first: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
void putLittle(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xff));
}

std::string wavHeader(const Description& desc, std::size_t dataBytes) {
  const std::uint32_t bytesPerSample = desc.bits / 8;
  const std::uint32_t rate = static_cast<std::uint32_t>(std::lround(desc.sampleRate));
  std::string out = "RIFF";
  // The RIFF size leaves out its own first eight bytes, so the 44-byte header counts as 36.
  putLittle(out, static_cast<std::uint32_t>(36 + dataBytes), 4);
  out += "WAVEfmt ";
  putLittle(out, 16, 4);
  putLittle(out, (desc.flags & kFloatFlag) != 0 ? 3 : 1, 2);  // IEEE float or PCM
  putLittle(out, desc.channels, 2);
  putLittle(out, rate, 4);
  // Bytes per second, then bytes per frame: 44100 Hz, two channels and 16 bits give 176400 and 4.
  putLittle(out, rate * desc.channels * bytesPerSample, 4);
  putLittle(out, desc.channels * bytesPerSample, 2);
  putLittle(out, desc.bits, 2);
  out += "data";
  putLittle(out, static_cast<std::uint32_t>(dataBytes), 4);
  return out;
}

// WAV wants little-endian samples, and unsigned ones at 8 bits where CAF's are signed.
std::string wavSamples(const Description& desc, std::string_view samples) {
  const std::size_t width = desc.bits / 8;
  // A sample cut short at the end is dropped, so 7 bytes at 16 bits leave 6. The width must not be
  // 0 here, which supported() sees to beforehand.
  std::string out(samples.substr(0, samples.size() - samples.size() % width));
  for (std::size_t at = 0; at < out.size(); at += width) {
    if ((desc.flags & kLittleEndianFlag) == 0) std::reverse(out.begin() + at, out.begin() + at + width);
    // Flipping the top bit adds 128: silence goes from 0 to 128, and the lowest value from -128 to
    // 0.
    if (width == 1) out[at] = static_cast<char>(out[at] ^ 0x80);
  }
  return out;
}

bool supported(const Description& desc) {
  if (desc.channels == 0 || desc.sampleRate <= 0 || desc.sampleRate > 1e6) return false;
  if ((desc.flags & kFloatFlag) != 0) return desc.bits == 32;
  return desc.bits == 8 || desc.bits == 16 || desc.bits == 24 || desc.bits == 32;
}

}  // namespace

bool looksLikeCaf(std::string_view bytes) {
  return bytes.starts_with("caff");
}

std::optional<std::string> wavFromCaf(std::string_view caf, std::string& problem) {
  if (!looksLikeCaf(caf) || caf.size() < 8) {
    problem = "not a Core Audio file";
    return std::nullopt;
  }
  std::optional<Description> desc;
  // A chunk starts with a four-byte type and an eight-byte size; fewer than 12 bytes left cannot
  // hold another. The file's own header takes the first 8.
  for (std::size_t at = 8; at + 12 <= caf.size();) {
    std::string_view type = caf.substr(at, 4);
    const auto size = static_cast<std::int64_t>(bigEndian(caf, at + 4, 8));
    const std::size_t body = at + 12;
    // A chunk that claims more than the file holds is cut to what is left: with 60 bytes
    // remaining, a size of 100 is read as 60.
    const std::size_t left = caf.size() - body;
    // A data chunk of size -1 runs to the end of the file.
    const std::size_t length = size < 0 ? left : std::min<std::size_t>(static_cast<std::size_t>(size), left);
    if (type == "desc" && length >= 32) {
      std::uint64_t rateBits = bigEndian(caf, body, 8);
      if (caf.substr(body + 8, 4) != "lpcm") {
        problem = "its samples are \"" + std::string(caf.substr(body + 8, 4)) + "\", not linear PCM";
        return std::nullopt;
      }
      desc = Description{.sampleRate = doubleFromBits(rateBits),
                         .flags = static_cast<std::uint32_t>(bigEndian(caf, body + 12, 4)),
                         .channels = static_cast<std::uint32_t>(bigEndian(caf, body + 24, 4)),
                         .bits = static_cast<std::uint32_t>(bigEndian(caf, body + 28, 4))};
      if (!supported(*desc)) {
        problem = "its sample layout (" + std::to_string(desc->bits) + " bits, " +
                  std::to_string(desc->channels) + " channels) is not one the game plays";
        return std::nullopt;
      }
    } else if (type == "data" && length >= 4) {
      if (!desc) {
        problem = "its samples come before their description";
        return std::nullopt;
      }
      // The data chunk begins with an edit count.
      std::string samples = wavSamples(*desc, caf.substr(body + 4, length - 4));
      // The header is sized from the converted samples, after any partial one is dropped, so its
      // count matches what follows.
      return wavHeader(*desc, samples.size()) + samples;
    }
    if (size < 0) break;
    // Moves on by at least the 12 header bytes, so even an empty chunk cannot hold the loop in
    // place.
    at = body + length;
  }
  problem = desc ? "it holds no samples" : "it has no description of its samples";
  return std::nullopt;
}

}  // namespace engine::audio
