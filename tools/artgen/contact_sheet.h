#pragma once

#include <string>
#include <vector>

#include "output.h"

namespace artgen {

// One sheet showing every picture shrunk into a cell, with its path and size,
// over a checkerboard so that transparency shows.
cairo_surface_t* contactSheet(const std::vector<Picture>& pictures);

}  // namespace artgen
