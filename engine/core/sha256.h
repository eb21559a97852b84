#pragma once

// SHA-256 digests, which the material lists carry so that the game keeps a
// downloaded file only when it is the one the server meant.
//
//   engine::Sha256 digest;
//   digest.update(chunk);            // as many times as there are chunks
//   std::string hex = digest.hex();  // "ba7816bf8f01cfea..."

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest as 64 lowercase hexadecimal digits; ends the digest.
  std::string hex();

 private:
  void compress(const unsigned char* block);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> block_{};
  std::size_t filled_ = 0;
  std::uint64_t length_ = 0;  // bytes taken so far
};

std::string sha256Hex(std::string_view bytes);
// The digest of a file's bytes; nothing when it cannot be read.
std::optional<std::string> fileSha256Hex(const std::filesystem::path& file);

}  // namespace engine
