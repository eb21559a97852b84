/*
 * Checks that load works out the server URLs anew from two environment variables at each call, and
 * uses a local server while they are unset.
 */
#include "game/libs/init.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace game::init {
namespace {

TEST(InitTest, ServerUrlsComeFromTheEnvironmentOrTheLocalServer) {
  unsetenv("KELPRA_DOMAIN");
  unsetenv("KELPRA_DOMAIN_STG");
  load();
  EXPECT_EQ(apiUrl, "http://127.0.0.1:8765/api/");
  EXPECT_EQ(apiStgUrl, "http://127.0.0.1:8765/api/");
  EXPECT_EQ(dlUrl, "http://127.0.0.1:8765/dl/");

  setenv("KELPRA_DOMAIN", "https://game.example", 1);
  // One domain ends in a slash and the other does not; both must give a single slash before
  // "api/". The download URL follows this second variable.
  setenv("KELPRA_DOMAIN_STG", "http://127.0.0.1:9000/", 1);
  load();
  EXPECT_EQ(domain, "https://game.example");
  EXPECT_EQ(apiUrl, "https://game.example/api/");
  EXPECT_EQ(apiStgUrl, "http://127.0.0.1:9000/api/");
  EXPECT_EQ(dlUrl, "http://127.0.0.1:9000/dl/");

  // Environment and URLs belong to the whole process, so later tests need the defaults back.
  unsetenv("KELPRA_DOMAIN");
  unsetenv("KELPRA_DOMAIN_STG");
  load();
}

}  // namespace
}  // namespace game::init
