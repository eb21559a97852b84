#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

// One picture of the game: where it goes below images/, its base size in
// pixels, and how it is drawn in base units.
struct Picture {
  std::string path;
  int width = 0;
  int height = 0;
  std::function<void(cairo_t*)> paint;
};

// Draws the picture at `scale` times its base size. JPEG pictures are opaque.
cairo_surface_t* render(const Picture& picture, int scale);

// "area/x.jpg" with scale 2 gives "area/x@2x.jpg".
std::string scaledPath(const std::string& path, int scale);

// Writes the base picture and its @2x twin below `outDir`, as PNG or JPEG
// by the path's extension. Returns false, with a message, when a file
// cannot be written.
bool writePicture(const Picture& picture, const std::string& outDir, std::string& problem);

// Writes every picture as writePicture does, spread over the machine's cores.
// Returns what could not be written; empty when all went well.
std::vector<std::string> writePictures(const std::vector<Picture>& pictures, const std::string& outDir);

bool writeSurface(cairo_surface_t* surface, const std::string& file, std::string& problem);

}  // namespace artgen
