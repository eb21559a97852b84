#pragma once

#include <vector>

#include "master_data.h"
#include "output.h"

namespace artgen {

// Every picture the game ships: the fixed ones of each screen, then one per
// item, item category, country, rod, reel picture and sky event of the data.
// Rows the catalog cannot draw as they ask add a line to `problems`.
std::vector<Picture> catalog(const MasterData& data, std::vector<std::string>& problems);

// The reel picture id of a reel item: its parent_id, or its own id.
std::string reelPictureId(const Row& item);

}  // namespace artgen
