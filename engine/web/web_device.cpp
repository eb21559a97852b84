/*
 * Answers the engine's device questions for a browser page from three sources: command-line
 * overrides first, then SDL and the web helpers, then fixed defaults. The choices are made once in
 * the constructor, which also creates the save and cache folders under the lasting folder.
 */
#include "engine/web/web_device.h"

#include <SDL.h>

#include <system_error>

#include "engine/web/browser.h"

namespace engine::device {

namespace {

std::string preferredLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string language = locales != nullptr && locales[0].language != nullptr ? locales[0].language : "";
  SDL_free(locales);
  return language;
}

std::filesystem::path madeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A failure is only logged and the path is still returned, so construction goes on and a later
  // write may fail instead.
  if (error)
    SDL_LogWarn(SDL_LOG_CATEGORY_SYSTEM, "Cannot make the folder %s: %s", folder.c_str(),
                error.message().c_str());
  return folder;
}

}  // namespace

WebDevice::WebDevice(const DeviceOverrides& options)
    : platform_(!options.platform.empty() ? options.platform : "Web"),
      language_(!options.lang.empty() ? options.lang : preferredLanguage()),
      gyroscope_(options.gyroscope),
      network_(options.network),
      resources_(!options.resources.empty() ? options.resources : "/resources"),
      documents_(madeFolder(std::filesystem::path(web::kLastingFolder) / "documents")),
      caches_(madeFolder(std::filesystem::path(web::kLastingFolder) / "caches")) {}

// A value from the options or setNetworkOn() hides the browser's status from then on.
bool WebDevice::isNetworkOn() const { return network_ ? *network_ : web::online(); }

void WebDevice::vibrate(int ms) { web::vibrate(ms); }

void WebDevice::showFault(const std::string&, const std::string& message) { web::showFault(message); }

}  // namespace engine::device
