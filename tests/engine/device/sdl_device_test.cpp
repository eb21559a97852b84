/*
 * Checks what SdlDevice tells the game about its machine. The platform names, the folder layout
 * and the network test are static functions fed with made-up input, so they run without a device
 * or the real environment. The remaining tests build a device on a profile folder of their own and
 * look at overrides, language, vibration and exit requests. Some of these read or change the state
 * of the whole process, such as environment variables and SDL's subsystems, and so depend on it
 * being left as it was found.
 */
#include "engine/device/sdl_device.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <deque>
#include <map>
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace engine::device {
namespace {

struct PlatformCase {
  const char* sdl;
  const char* game;
};

class GamePlatformName : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(GamePlatformName, MapsSdlNamesToTheGameFlagsNames) {
  EXPECT_EQ(SdlDevice::gamePlatformName(GetParam().sdl), GetParam().game);
}

// Three names change: iOS becomes "iPhone OS", Windows becomes "Win", and macOS joins the older
// "Mac OS X", so that both spellings give the game one name. Android and Linux pass through.
INSTANTIATE_TEST_SUITE_P(Cases, GamePlatformName,
                         ::testing::Values(PlatformCase{"Android", "Android"},
                                           PlatformCase{"iOS", "iPhone OS"}, PlatformCase{"Windows", "Win"},
                                           PlatformCase{"Mac OS X", "Mac OS X"},
                                           PlatformCase{"macOS", "Mac OS X"},
                                           PlatformCase{"Linux", "Linux"}));

using kelpra_test::environment;

// One row of the folder table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores. Rows that override nothing leave out the last two paths.
struct FolderCase {
  const char* name;
  std::map<std::string, std::string> env;
  SdlDevice::Folders expected;
  std::filesystem::path profile{};
  std::filesystem::path resources{};
};

class FolderLayout : public ::testing::TestWithParam<FolderCase> {};

// For caches a profile comes first, then XDG_CACHE_HOME, then .cache under HOME, and last a caches
// folder beside the documents. Documents follow the profile or the given data folder, not HOME:
// the row without HOME still has them in the same place.
TEST_P(FolderLayout, PlacesResourcesDocumentsAndCaches) {
  DeviceOverrides options;
  options.profile = GetParam().profile;
  options.resources = GetParam().resources;
  auto folders = SdlDevice::folderLayout(options, "/opt/kelpra/", "/home/ann/.local/share/kelpra/",
                                         environment(GetParam().env));
  EXPECT_EQ(folders.resources, GetParam().expected.resources);
  EXPECT_EQ(folders.documents, GetParam().expected.documents);
  EXPECT_EQ(folders.caches, GetParam().expected.caches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderLayout,
    ::testing::Values(FolderCase{"home",
                                 {{"HOME", "/home/ann"}},
                                 {"/opt/kelpra/resources", "/home/ann/.local/share/kelpra/documents",
                                  "/home/ann/.cache/kelpra"}},
                      FolderCase{"xdgCache",
                                 {{"HOME", "/home/ann"}, {"XDG_CACHE_HOME", "/var/cache/ann"}},
                                 {"/opt/kelpra/resources", "/home/ann/.local/share/kelpra/documents",
                                  "/var/cache/ann/kelpra"}},
                      FolderCase{"noHome",
                                 {},
                                 {"/opt/kelpra/resources", "/home/ann/.local/share/kelpra/documents",
                                  "/home/ann/.local/share/kelpra/caches"}},
                      FolderCase{"profileAndResources",
                                 {{"HOME", "/home/ann"}, {"XDG_CACHE_HOME", "/var/cache/ann"}},
                                 {"/src/build/resources", "/tmp/run1/documents", "/tmp/run1/caches"},
                                 "/tmp/run1",
                                 "/src/build/resources"}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds a list of interfaces as getifaddrs gives it.
class InterfaceList {
 public:
  // An IPv6 address structure serves both families, since just the family is filled in for IPv4.
  // AF_UNSPEC stands for an interface without an address and gives a null ifa_addr, as getifaddrs
  // may do.
  void add(const char* name, unsigned flags, int family, bool linkLocal = false) {
    auto& address = addresses_.emplace_back();
    address.sin6_family = static_cast<sa_family_t>(family);
    if (linkLocal) {
      address.sin6_addr.s6_addr[0] = 0xfe;  // fe80::/10
      address.sin6_addr.s6_addr[1] = 0x80;
    }
    ifaddrs& entry = entries_.emplace_back();
    entry.ifa_name = const_cast<char*>(name);
    entry.ifa_flags = flags;
    entry.ifa_addr = family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&address);
  }
  const ifaddrs* head() {
    // Links the entries in the order they were added. New entries start zeroed, so the last one
    // keeps a null ifa_next and ends the list. Writing i + 1 < size avoids the wrap-around that
    // size - 1 would have on an empty list.
    for (std::size_t i = 0; i + 1 < entries_.size(); ++i) entries_[i].ifa_next = &entries_[i + 1];
    return entries_.empty() ? nullptr : &entries_[0];
  }

 private:
  // Deques, because adding at the end does not move the elements already there. The entries keep
  // pointers to the addresses and to each other, which a growing vector would leave dangling.
  std::deque<sockaddr_in6> addresses_;
  std::deque<ifaddrs> entries_;
};

TEST(AnyConnectedInterface, NeedsAnInterfaceUpRunningAndBeyondLoopbackWithAnAddress) {
  // Each idle entry lacks just one condition, so an answer of true here points to the one
  // condition that was not tested.
  constexpr unsigned live = IFF_UP | IFF_RUNNING;
  InterfaceList idle;
  idle.add("lo", live | IFF_LOOPBACK, AF_INET);
  idle.add("eth0", IFF_UP, AF_INET);        // cable out
  idle.add("wlan0", live, AF_UNSPEC);       // no address yet
  idle.add("wlan0", live, AF_INET6, true);  // only the link's own address
  idle.add("eth1", IFF_RUNNING, AF_INET);   // switched off
  EXPECT_FALSE(SdlDevice::anyConnectedInterface(idle.head()));
  EXPECT_FALSE(SdlDevice::anyConnectedInterface(nullptr));

  // The same interface must count with either family alone; its IPv6 address is not link-local,
  // unlike the one in the idle list.
  for (int family : {AF_INET, AF_INET6}) {
    InterfaceList connected;
    connected.add("lo", live | IFF_LOOPBACK, AF_INET);
    connected.add("wlan0", live, family);
    EXPECT_TRUE(SdlDevice::anyConnectedInterface(connected.head())) << family;
  }
}

class SdlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The profile folder is named but not created here, so the folders found in it later were made
    // by the device.
    profile = kelpra_test::freshTempFolder("device") / "profile";
  }
  void TearDown() override { std::filesystem::remove_all(profile.parent_path()); }
  DeviceOverrides withProfile() const {
    DeviceOverrides options;
    options.profile = profile;
    return options;
  }
  std::filesystem::path profile;
};

TEST_F(SdlDeviceTest, CommandLineOverridesWhatTheMachineSays) {
  DeviceOverrides options = withProfile();
  options.resources = "/somewhere/resources";
  options.lang = "ja-JP";
  options.platform = "iPhone OS";
  options.gyroscope = true;
  options.network = false;
  SdlDevice device(options);
  EXPECT_EQ(device.platformName(), "iPhone OS");
  EXPECT_EQ(device.languageCode(), "ja-JP");
  EXPECT_TRUE(device.hasGyroscope());
  EXPECT_FALSE(device.isNetworkOn());
  EXPECT_EQ(device.resourceFolder(), "/somewhere/resources");
  // Making the device creates its two writable folders, while the resource folder is returned as
  // given although it need not exist.
  EXPECT_TRUE(std::filesystem::is_directory(profile / "documents"));
  EXPECT_TRUE(std::filesystem::is_directory(profile / "caches"));

  // The command line sets just the starting state of the network; later calls switch it both ways.
  device.setNetworkOn(true);
  EXPECT_TRUE(device.isNetworkOn());
  device.setNetworkOn(false);
  EXPECT_FALSE(device.isNetworkOn());
}

TEST_F(SdlDeviceTest, LanguageIsTheFirstPreferredLocalesLanguagePart) {
  std::map<std::string, std::string> saved;
  // All four variables can influence the preferred locale, so they are saved and cleared, leaving
  // LANG as the one source. From "ja_JP.UTF-8" the country and the encoding are dropped, which
  // leaves "ja".
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name)) saved[name] = value;
    unsetenv(name);
  }
  setenv("LANG", "ja_JP.UTF-8", 1);
  SdlDevice device(withProfile());
  EXPECT_EQ(device.languageCode(), "ja");

  // LANG is removed before the saved values go back, because it is not among them if it was unset
  // at the start.
  unsetenv("LANG");
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
}

// Finding a rumble device scans the machine's input devices: a start that
// never vibrates must not pay for it.
TEST_F(SdlDeviceTest, HapticsStartOnlyAtTheFirstVibration) {
  // The later checks mean something only if no earlier test in this process has left haptics
  // started.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_HAPTIC), 0u);
  {
    SdlDevice device(withProfile());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC), 0u);
    device.vibrate(100);
    device.vibrate(100);  // the second one neither opens again nor fails
  }
  // Whether or not the machine could rumble, nothing is left started.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC), 0u);
}

TEST_F(SdlDeviceTest, WithoutOverridesAnswersFromTheMachineAndVibrationIsHarmless) {
  SdlDevice device(withProfile());
  EXPECT_EQ(device.platformName(), "Linux");
  device.isNetworkOn();  // whatever the machine has; it must only answer
  device.vibrate(100);
  EXPECT_FALSE(device.exitRequested());
  // A request merely sets what exitRequested answers; the process runs on, and ending is left to
  // the caller.
  device.requestExit();
  EXPECT_TRUE(device.exitRequested());
}

}  // namespace
}  // namespace engine::device
