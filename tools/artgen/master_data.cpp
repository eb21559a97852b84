/*
 * Loads five tables through one lambda that turns an unreadable file into an empty list, so the
 * others still load; the calls must follow MasterData's field order.
 */
#include "master_data.h"

namespace artgen {

MasterData readMasterData(const std::string& dataDir, std::vector<std::string>& problems) {
  auto table = [&](const char* name) {
    std::string path = dataDir + "/" + name;
    auto rows = tools::readTable(path);
    if (!rows) problems.push_back("cannot read " + path + "; its pictures are not drawn");
    return rows.value_or(std::vector<Row>{});
  };
  return MasterData{table("item.dat"), table("item_category.dat"), table("country.dat"), table("area.dat"),
                    table("miracle.dat")};
}

}  // namespace artgen
