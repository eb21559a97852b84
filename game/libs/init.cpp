/*
 * Reads the server base URLs from the environment and rebuilds the API and download URLs from
 * them.
 */
#include "game/libs/init.h"

#include <cstdlib>

namespace game::init {

namespace {

std::string fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::string(defaultServer);
  // Trailing slashes go, so "host//" plus "/api/" gives "host/api/".
  std::string url = value;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

void load() {
  domain = fromEnvironment("KELPRA_DOMAIN");
  domainStg = fromEnvironment("KELPRA_DOMAIN_STG");
  apiUrl = domain + "/api/";
  apiStgUrl = domainStg + "/api/";
  dlUrl = domainStg + "/dl/";
}

}  // namespace game::init
