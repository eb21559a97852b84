#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Fixed values of the game. The server base URLs are settings: they come from
// the environment (KELPRA_DOMAIN, KELPRA_DOMAIN_STG; the second takes the
// first's value when unset) and default to the local material server.
namespace game::init {

inline constexpr std::string_view defaultServer = "http://127.0.0.1:8765";

inline std::string domain{defaultServer};
inline std::string domainStg{defaultServer};
inline std::string apiUrl = std::string(defaultServer) + "/api/";
inline std::string apiStgUrl = std::string(defaultServer) + "/api/";
inline std::string dlUrl = std::string(defaultServer) + "/dl/";

// Reads the server settings from the environment and derives the URLs above.
void load();

// How long the save waits for a lock another program holds before a
// statement fails (milliseconds).
inline constexpr int saveBusyTimeOut = 3000;

inline constexpr int downloadSessionNum = 5;
inline constexpr int dlTimeOut = 15;  // seconds
// Bounds on what the game's server may send: an area's list is a few tens of
// kB for about 200 files, a picture well under 1 MB.
inline constexpr std::size_t materialListMaxBytes = 4 << 20;
inline constexpr std::size_t materialListMaxEntries = 1000;  // read and compared within one frame
inline constexpr std::size_t materialFileMaxBytes = 32 << 20;

inline constexpr std::string_view defaultLanguage = "jpn";
inline constexpr std::string_view defaultUnitname = "cm_kg";
inline constexpr std::string_view defaultCountry = "jpn";
inline constexpr std::string_view defaultAreaID = "AR0001";
inline constexpr int defaultMonth = 4;
inline constexpr int defaultWeek = 1;
inline constexpr int defaultWeekStep = 2;  // calendar steps per week

inline constexpr int defaultGold = 1000;  // the tutorial's gifts
inline constexpr int defaultDiamond = 100;
inline constexpr int bonus30Gold = 100;  // daily bonus past the end of the bonus table
inline constexpr int bonus30Diamond = 0;

struct StartingItem {
  std::string_view item_id;
  std::string_view category_id;
  int num;
  int is_equip;
};

inline constexpr std::array<StartingItem, 5> defaultItem{{
    {"IT1001", "IC0001", 1, 1},  // rod
    {"IT2001", "IC0002", 1, 1},  // bait
    {"IT3001", "IC0003", 1, 1},  // line
    {"IT4001", "IC0004", 1, 1},  // reel
    {"IT5001", "IC0005", 1, 1},  // hook
}};

inline constexpr int itemCap = 250;
inline constexpr int defaultHitPer = 80;  // thousandths
inline constexpr int defaultMiracleChanceNum = 10;
inline constexpr int defaultFishPerDay = 30;
inline constexpr std::string_view tutorialFishID = "FS0001";

}  // namespace game::init
