#pragma once

#include <string>
#include <vector>

#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/source/play/state.h"

// The tackle the player fishes with: the default items, what the equipped
// items give the scene (pictures, line strength, reel, bonuses, the size
// lottery) and the tackle advice.
namespace game::play {

// Equips the default item of every main category that has none equipped,
// giving it to the player first when they no longer hold it.
void ensureDefaultGear();

// The equipment as the save holds it now.
Equipment loadEquipment();

// The same from given inventory rows: the equipped items (one per category)
// and the owned accessories. Unknown items are passed over.
Equipment readEquipment(const std::vector<db::MyItem>& equipped, const std::vector<db::MyItem>& accessories);

// The size classes the equipped main items steer towards, about 100 entries;
// empty (and logged) when none of them carries a size flag.
std::vector<std::string> buildSizeLottery(const std::vector<const data::Row*>& mainItems);

// The classes a line of this strength (g) is made for.
std::vector<std::string> lineSizeSet(double strength);

// Whether an item suits a line's classes, and which way it misses them.
Fit fitOf(const data::Row& item, const std::vector<std::string>& lineSet);

// The advice texts for the rod, the bait and the hook against the line.
TackleAdvice adviseTackle(const data::Row* rod, const data::Row* bait, const data::Row* hook,
                          const std::vector<std::string>& lineSet);

// The size flag of a class on an item (1 = suited).
bool suits(const data::Row& item, const std::string& sizeClass);

inline const std::vector<std::string> kSizeClasses = {"xs", "s", "m", "l", "xl"};

}  // namespace game::play
