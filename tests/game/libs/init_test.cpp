/*
 * Checks how load() turns two environment variables into the three server addresses kept as
 * globals. Each table row sets or removes both variables, calls load() and compares what it left
 * in apiUrl, apiStgUrl and dlUrl. Addresses are given with and without a final slash, and the
 * results have exactly one before the path.
 */
#include "game/libs/init.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace game::init {
namespace {

// A null value removes the variable, while "" sets it to an empty string. The table uses both, and
// expects an empty second domain to count as not set.
void setOrUnset(const char* name, const char* value) {
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

TEST(InitTest, ServerUrlsComeFromTheEnvironmentOrTheLocalServer) {
  struct Case {
    const char* domain;
    const char* domainStg;
    const char* apiUrl;
    const char* apiStgUrl;
    const char* dlUrl;
  } cases[] = {
      {nullptr, nullptr, "http://127.0.0.1:8765/api/", "http://127.0.0.1:8765/api/", "http://127.0.0.1:8765/dl/"},
      {"https://game.example", "http://127.0.0.1:9000/", "https://game.example/api/", "http://127.0.0.1:9000/api/",
       "http://127.0.0.1:9000/dl/"},
      // One server named alone serves the list and the files too.
      {"https://game.example/", nullptr, "https://game.example/api/", "https://game.example/api/",
       "https://game.example/dl/"},
      {"https://game.example", "", "https://game.example/api/", "https://game.example/api/",
       "https://game.example/dl/"},
      {nullptr, "http://127.0.0.1:9000", "http://127.0.0.1:8765/api/", "http://127.0.0.1:9000/api/",
       "http://127.0.0.1:9000/dl/"},
  };
  for (const Case& c : cases) {
    setOrUnset("KELPRA_DOMAIN", c.domain);
    setOrUnset("KELPRA_DOMAIN_STG", c.domainStg);
    load();
    SCOPED_TRACE(std::string(c.domain ? c.domain : "(unset)") + " / " + (c.domainStg ? c.domainStg : "(unset)"));
    EXPECT_EQ(apiUrl, c.apiUrl);
    EXPECT_EQ(apiStgUrl, c.apiStgUrl);
    EXPECT_EQ(dlUrl, c.dlUrl);
  }
  // Loading again with both variables removed puts the globals back on the local server for tests
  // that run later in this process.
  unsetenv("KELPRA_DOMAIN");
  unsetenv("KELPRA_DOMAIN_STG");
  load();
}

}  // namespace
}  // namespace game::init
