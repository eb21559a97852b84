#pragma once

#include <string>
#include <vector>

#include "output.h"

namespace artgen {

// Where the n-th picture is shown on the sheet: the square it is fitted in,
// with its path and size printed below.
struct SheetCell {
  double x = 0;
  double y = 0;
  double size = 0;
};
SheetCell sheetCell(std::size_t index);

// One sheet showing every picture in a cell, over a checkerboard so that
// transparency shows; tiny pictures are shown up to twice their size.
cairo_surface_t* contactSheet(const std::vector<Picture>& pictures);

}  // namespace artgen
