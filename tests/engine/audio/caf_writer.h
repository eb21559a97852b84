#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace engine::audio::testing {

struct CafLayout {
  std::string format = "lpcm";
  std::uint32_t flags = 0;  // 1 float, 2 little-endian
  std::uint32_t channels = 1;
  std::uint32_t bits = 16;
  double sampleRate = 22050;
};

inline void putBig(std::string& out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i) & 0xff));
}

// A Core Audio file: the header, a description, a "free" chunk to step over
// and the samples, which are given already in the file's own layout.
inline std::string cafFile(const CafLayout& layout, const std::string& samples) {
  std::string out = "caff";
  putBig(out, 1, 2);
  putBig(out, 0, 2);
  out += "desc";
  putBig(out, 32, 8);
  putBig(out, std::bit_cast<std::uint64_t>(layout.sampleRate), 8);
  out += layout.format;
  putBig(out, layout.flags, 4);
  putBig(out, layout.channels * layout.bits / 8, 4);
  putBig(out, 1, 4);
  putBig(out, layout.channels, 4);
  putBig(out, layout.bits, 4);
  out += "free";
  putBig(out, 6, 8);
  out += std::string(6, '\0');
  out += "data";
  putBig(out, 4 + samples.size(), 8);
  putBig(out, 0, 4);  // edit count
  return out + samples;
}

// `count` big-endian 16-bit samples of a sawtooth.
inline std::string sawtooth16(std::uint32_t count) {
  std::string samples;
  for (std::uint32_t i = 0; i < count; ++i) putBig(samples, static_cast<std::uint16_t>((i % 50) * 600), 2);
  return samples;
}

}  // namespace engine::audio::testing
