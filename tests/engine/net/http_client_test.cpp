/*
 * Checks two small pieces without a network: pathBelow(), which joins a relative path to a folder
 * or refuses it, and Response::ok().
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

namespace engine::net {
namespace {

struct BelowCase {
  const char* relative;
  const char* expected;  // nullptr: refused
};

class PathBelow : public ::testing::TestWithParam<BelowCase> {};

TEST_P(PathBelow, KeepsTheFileInsideTheFolder) {
  auto path = pathBelow("/data", GetParam().relative);
  if (GetParam().expected == nullptr) {
    // The message is built only when the check fails, and then the path has a value to print.
    EXPECT_FALSE(path.has_value()) << path->string();
  } else {
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->string(), GetParam().expected);
  }
}

// The third case goes two folders down and three up, so it leaves /data. A path that ends in a
// slash, a lone dot and an empty string are refused because they name no file.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathBelow,
    ::testing::Values(BelowCase{"materials/fish/FS0001/01.png", "/data/materials/fish/FS0001/01.png"},
                      BelowCase{"materials/./area/AR0001/sky.jpg", "/data/materials/area/AR0001/sky.jpg"},
                      BelowCase{"materials/fish/../../../etc/passwd", nullptr},
                      BelowCase{"../outside.png", nullptr}, BelowCase{"/etc/passwd", nullptr},
                      BelowCase{"materials/fish/", nullptr}, BelowCase{".", nullptr},
                      BelowCase{"", nullptr}));

TEST(Response, OnlyAWholeTransferWithA2xxStatusIsOk) {
  EXPECT_TRUE((Response{.status = 200}).ok());
  EXPECT_TRUE((Response{.status = 204}).ok());
  EXPECT_FALSE((Response{.status = 404}).ok());
  // A redirect that reaches the caller is not a success, even though the transfer itself was
  // complete.
  EXPECT_FALSE((Response{.status = 301}).ok());
  EXPECT_FALSE((Response{.failed = true}).ok());
}

}  // namespace
}  // namespace engine::net
