#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "catalog.h"

// The layout of the materials tree, shared by the generator and the server:
//   area/<area id>/   the area's pictures
//   thumb/<fish id>/  thumb.png, shadow.png
//   fish/<fish id>/   00_head.png, 00_mouth.png, 01.png .. 10.png
namespace materials {

std::vector<std::string> areaFileNames();
inline constexpr const char* kAreaThumbName = "thumb.jpg";  // one of them: the area's photo
std::vector<std::string> thumbFileNames();
std::vector<std::string> fishFileNames();

// Draws every area and species of the catalog below root. False when a file
// could not be written (each one is named on log).
bool writeMaterialTree(const Catalog& catalog, const std::filesystem::path& root, std::ostream& log);

// The copy shipped with the game: the pictures the fish previews read, with
// each species' thumbnail and shadow also beside its pieces in
// fish/<fish id>/, and of the lists only those of shippedListArea (the list
// a first start without a server goes by; none when empty).
bool writeResourcesCopy(const std::filesystem::path& root, const std::filesystem::path& copy,
                        const std::string& shippedListArea, std::ostream& log);

}  // namespace materials
