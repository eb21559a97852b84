/*
 * Answers the game's questions about the machine through SDL and the system's interface list,
 * unless an override has answered them first. The constructor settles platform, language,
 * gyroscope and folders once. The network is looked at anew on each call until a value is pinned,
 * and the rumble device is opened at the first vibration and held until destruction. The rules for
 * folders, platform names and interfaces take their input as arguments and touch no member.
 */
#include "engine/device/sdl_device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine::device {

namespace {

constexpr const char* kAppName = "kelpra";

std::string preferredLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string language = locales != nullptr && locales[0].language != nullptr ? locales[0].language : "";
  // One SDL_free releases the list together with its strings, so the language has to be copied out
  // before it.
  SDL_free(locales);
  return language;
}

// Starts the sensor subsystem only for the scan and balances it with a quit; a subsystem that
// cannot start counts as no gyroscope.
bool gyroscopePresent() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
  bool found = false;
  for (int i = 0; i < SDL_NumSensors() && !found; ++i) found = SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO;
  SDL_QuitSubSystem(SDL_INIT_SENSOR);
  return found;
}

// The first haptic device that can rumble, with SDL's haptic subsystem kept
// started for it; nullptr (and the subsystem stopped) when there is none.
_SDL_Haptic* openRumble() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  SDL_Haptic* haptic = SDL_NumHaptics() > 0 ? SDL_HapticOpen(0) : nullptr;
  if (haptic != nullptr && SDL_HapticRumbleInit(haptic) != 0) {
    SDL_HapticClose(haptic);
    haptic = nullptr;
  }
  if (haptic == nullptr) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return haptic;
}

// SDL's string is freed here; "" when SDL cannot say.
std::filesystem::path takeSdlPath(char* path) {
  std::filesystem::path result = path != nullptr ? path : "";
  SDL_free(path);
  return result;
}

std::string readEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A failure is logged rather than thrown, so the device is still built without the folder. A
// folder that already exists is no error.
void makeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) log("cannot make the folder " + folder.string() + ": " + error.message());
}

// The caller must have seen AF_INET6 first, because the cast reads the address as a sockaddr_in6.
bool isLinkLocal(const sockaddr* address) {
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
  return IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);
}

}  // namespace

SdlDevice::SdlDevice(const DeviceOverrides& options)
    : platform_(!options.platform.empty() ? options.platform : gamePlatformName(SDL_GetPlatform())),
      language_(!options.lang.empty() ? options.lang : preferredLanguage()),
      gyroscope_(options.gyroscope ? *options.gyroscope : gyroscopePresent()),
      network_(options.network) {
  // SDL_GetPrefPath makes its folder, so it is asked only when no profile
  // folder takes its place.
  std::filesystem::path prefPath = options.profile.empty() ? takeSdlPath(SDL_GetPrefPath("", kAppName)) : "";
  folders_ = folderLayout(options, takeSdlPath(SDL_GetBasePath()), prefPath, readEnvironment);
  makeFolder(folders_.documents);
  makeFolder(folders_.caches);
}

SdlDevice::~SdlDevice() {
  // A non-null haptic_ also means that openRumble left the subsystem started, so this one test
  // covers both the close and the quit.
  if (haptic_ == nullptr) return;
  SDL_HapticClose(haptic_);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlDevice::isNetworkOn() const {
  // Set by the override or by setNetworkOn, and it wins over the interfaces from then on.
  if (network_) return *network_;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool connected = anyConnectedInterface(interfaces);
  freeifaddrs(interfaces);
  return connected;
}

void SdlDevice::vibrate(int ms) {
  // Opened at the first vibration, not at start: finding a rumble device
  // scans the machine's input devices, and most runs never vibrate.
  if (!hapticTried_) {
    // Set whatever openRumble returns, so a machine without rumble is scanned once and not at each
    // vibration.
    hapticTried_ = true;
    haptic_ = openRumble();
  }
  if (haptic_ != nullptr) SDL_HapticRumblePlay(haptic_, 0.75f, static_cast<Uint32>(ms));
}

std::string SdlDevice::gamePlatformName(const std::string& sdlPlatform) {
  if (sdlPlatform == "iOS") return "iPhone OS";
  if (sdlPlatform == "Windows") return "Win";
  if (sdlPlatform == "macOS") return "Mac OS X";
  return sdlPlatform;  // "Android" and "Mac OS X" are already the game's names
}

SdlDevice::Folders SdlDevice::folderLayout(const DeviceOverrides& options,
                                           const std::filesystem::path& programFolder,
                                           const std::filesystem::path& prefPath, const Environment& env) {
  Folders folders;
  // Settled before the profile's early return, so a profile moves documents and caches but not the
  // resources.
  folders.resources = !options.resources.empty() ? options.resources : programFolder / "resources";
  if (!options.profile.empty()) {
    folders.documents = options.profile / "documents";
    folders.caches = options.profile / "caches";
    return folders;
  }
  folders.documents = prefPath / "documents";
  // An empty variable counts as unset. With XDG_CACHE_HOME empty and HOME=/home/u the caches go to
  // /home/u/.cache/kelpra; with both empty they sit beside documents under prefPath.
  if (std::string cacheHome = env("XDG_CACHE_HOME"); !cacheHome.empty()) {
    folders.caches = std::filesystem::path(cacheHome) / kAppName;
  } else if (std::string home = env("HOME"); !home.empty()) {
    folders.caches = std::filesystem::path(home) / ".cache" / kAppName;
  } else {
    folders.caches = prefPath / "caches";
  }
  return folders;
}

bool SdlDevice::anyConnectedInterface(const ifaddrs* interfaces) {
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    // An interface can be enabled yet have no working link, as with an unplugged cable, so both
    // flags are required.
    bool up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
    // An entry may carry no address, so the null test has to come before sa_family is read.
    if (!up || (entry->ifa_flags & IFF_LOOPBACK) != 0 || entry->ifa_addr == nullptr) continue;
    int family = entry->ifa_addr->sa_family;
    // An IPv6 link-local address is assigned without a router, so it proves no network; an entry
    // with one is passed over and the search goes on.
    if (family == AF_INET || (family == AF_INET6 && !isLinkLocal(entry->ifa_addr))) return true;
  }
  return false;
}

}  // namespace engine::device
