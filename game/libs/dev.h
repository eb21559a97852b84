#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// Developer switches. They hold their release values; `--dev NAME=VALUE` on the
// command line overrides one at start (for testing and QA), and nothing else
// changes them.
namespace game::dev {

inline bool isCreateFish = false;
inline std::string createFishID;
inline bool isShowFishList = false;
inline std::string goSceneName;
inline std::string forceAreaID;
inline std::map<std::string, std::vector<std::string>> forceFishID;  // area id -> fish hooked in turn
inline bool forceKelpra = false;
inline bool skipTutorial = false;
inline bool isShowDebugInfo = false;
inline bool isShowDebugButton = false;
inline bool isOpenDebugWindow = false;
inline bool testHitFish = false;
inline int testHitFishNum = 130;
inline bool forceUseAudio = true;
inline bool muteMusic = false;  // no track starts: what music costs a frame is measured against it
inline int lineStrength = 0;  // g; 0 = the equipped line's strength in the fight
// Each fight's clock at the hook-set and its random draws, logged before its
// cast line, so that the balance tool can play the same fight again.
inline bool traceFight = false;
// Autoplay's player holds the reel from the hook-set to the end, whatever the tension.
inline bool autoplayHoldsReel = false;
// Autoplay holds the throw button this long for every cast (ms); 0: a time
// drawn as a player's would be.
inline int autoplayCastHoldMs = 0;

// Puts every switch back to its release value.
void reset();

// Applies `--dev` overrides in order. Booleans take true/false, yes/no, on/off
// or 1/0; forceFishID takes "AR0001:FS0001,FS0002;AR0002:FS0005". Returns one
// message per override that names no switch or carries a value it cannot take;
// such an override changes nothing.
std::vector<std::string> applyOverrides(const std::vector<std::pair<std::string, std::string>>& overrides);

}  // namespace game::dev
