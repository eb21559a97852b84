#include "engine/core/sha256.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.h"

namespace engine {
namespace {

// The digests the standard gives for its examples, and the two paddings: one
// that fits the last block (3 bytes) and one that needs a block more (56).
TEST(Sha256, KnownDigests) {
  struct Case {
    std::string bytes;
    const char* hex;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(sha256Hex(c.bytes), c.hex) << c.bytes.size() << " bytes";
}

TEST(Sha256, ChunksGiveTheDigestOfTheWhole) {
  const std::string bytes(200, 'k');
  for (std::size_t cut : {1u, 55u, 63u, 64u, 65u, 199u}) {
    Sha256 digest;
    digest.update(std::string_view(bytes).substr(0, cut));
    digest.update(std::string_view(bytes).substr(cut));
    EXPECT_EQ(digest.hex(), sha256Hex(bytes)) << cut;
  }
}

TEST(Sha256, OfAFile) {
  const auto folder = kelpra_test::freshTempFolder("sha256");
  std::ofstream(folder / "abc", std::ios::binary) << "abc";
  EXPECT_EQ(fileSha256Hex(folder / "abc"), sha256Hex("abc"));
  EXPECT_EQ(fileSha256Hex(folder / "none"), std::nullopt);
}

}  // namespace
}  // namespace engine
