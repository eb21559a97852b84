/*
 * Checks the bounds set on text from outside: how deeply JSON may nest before it is refused, and
 * how control characters and overlong texts are rewritten.
 */
#include "engine/core/outside_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::string nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// The bound counts levels of every kind, so an object around arrays of the full depth is one level
// too deep. Broken input and input nested too deeply are both told by the same discarded value.
TEST(BoundedJsonTest, NestingUpToTheBoundIsReadAndDeeperIsRefused) {
  const struct {
    std::string text;
    bool read;
  } cases[] = {
      {R"({"RESULT": {"AREA": [{"DIR": "AR0001"}]}, "error": "SUCCESS"})", true},
      {nested(kMaxJsonDepth), true},
      {nested(kMaxJsonDepth + 1), false},
      {R"({"a": )" + nested(kMaxJsonDepth) + "}", false},
      {nested(60000), false},
      {"[1, 2", false},
      {"", false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(excerpt(each.text, 60));
    EXPECT_EQ(!parseBoundedJson(each.text).is_discarded(), each.read);
  }
  EXPECT_EQ(parseBoundedJson(R"({"a": [1, {"b": "c"}]})")["a"][1]["b"], "c");
}

TEST(OutsideTextTest, ControlCharactersAreEscapedAndLongTextsCut) {
  EXPECT_EQ(escapeControls("AR0001\nkelpra: forged\r\t\x1b[31m\x7f"),
            "AR0001\\nkelpra: forged\\r\\t\\x1b[31m\\x7f");
  EXPECT_EQ(escapeControls("魚 ok"), "魚 ok");
  EXPECT_EQ(excerpt(std::string(500, 'a'), 10), "aaaaaaaaaa...");
  EXPECT_EQ(excerpt("short"), "short");
}

}  // namespace
}  // namespace engine
