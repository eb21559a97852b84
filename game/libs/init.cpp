#include "game/libs/init.h"

#include <cstdlib>

namespace game::init {

namespace {

std::string fromEnvironment(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::string(fallback);
  std::string url = value;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

void load() {
  domain = fromEnvironment("KELPRA_DOMAIN", defaultServer);
  // The list and the files come from the staging address; one server named
  // alone serves both.
  domainStg = fromEnvironment("KELPRA_DOMAIN_STG", domain);
  apiUrl = domain + "/api/";
  apiStgUrl = domainStg + "/api/";
  dlUrl = domainStg + "/dl/";
}

}  // namespace game::init
