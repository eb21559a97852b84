#include "material_list.h"

#include "material_tree.h"

namespace materials {
namespace {

void addEntries(nlohmann::json& list, const std::filesystem::path& root, const std::string& baseUrl,
                const std::string& folder, const std::string& dir, const std::vector<std::string>& names,
                std::ostream& log) {
  for (const std::string& name : names) {
    std::string relative = folder + "/" + dir + "/" + name;
    if (!std::filesystem::is_regular_file(root / relative)) {
      log << "materials: " << (root / relative).string() << " is missing; left out of the list\n";
      continue;
    }
    list.push_back({{"DIR", dir}, {"NAME", name}, {"URL", baseUrl + "/dl/" + relative}});
  }
}

}  // namespace

nlohmann::json materialList(const Catalog& catalog, const std::filesystem::path& root,
                            const std::string& baseUrl, const std::string& areaId, std::ostream& log) {
  if (!catalog.findArea(areaId)) return {{"error", kUnknownArea}};
  nlohmann::json area = nlohmann::json::array(), thumb = nlohmann::json::array(),
                 fish = nlohmann::json::array();
  addEntries(area, root, baseUrl, "area", areaId, areaFileNames(), log);
  auto species = catalog.speciesByArea.find(areaId);
  if (species != catalog.speciesByArea.end())
    for (const std::string& fishId : species->second) {
      addEntries(thumb, root, baseUrl, "thumb", fishId, thumbFileNames(), log);
      addEntries(fish, root, baseUrl, "fish", fishId, fishFileNames(), log);
    }
  size_t total = area.size() + thumb.size() + fish.size();
  return {{"error", kSuccess},
          {"RESULT", {{"TOTAL", total}, {"AREA", area}, {"THUMB", thumb}, {"FISH", fish}}}};
}

}  // namespace materials
