#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

#include "catalog.h"

// The pictures of one fishing area: the home backdrop and its map card, the
// sky in fair and cloudy weather, and the sea the fishing scene stacks from a
// backdrop, five wave strips (far to near: sea05 .. sea01) and a shimmer.
namespace materials {

enum class Scenery { Tropical, Coast, Northern, River };

// Taken from the area's name when it says (reef, fjord, river...), else from
// its mean temperature over the year.
Scenery sceneryOf(const Area& area);

struct AreaPicture {
  const char* name;
  int width, height;
};

// Every picture of an area with its size, in the order the list names them.
const std::vector<AreaPicture>& areaPictures();

// The picture `name` of the area; the caller destroys the surface.
cairo_surface_t* drawAreaPicture(const Area& area, const std::string& name);

bool writeAreaPictures(const Area& area, const std::filesystem::path& dir);

}  // namespace materials
