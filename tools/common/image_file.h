#pragma once

#include <cairo.h>

#include <filesystem>

// Writing drawn pictures to disk. Both writers create the missing folders and
// report failure instead of throwing; the output depends on the pixels alone.
namespace tools {

bool writePng(cairo_surface_t* surface, const std::filesystem::path& file);

// The surface is taken as opaque; alpha is ignored.
bool writeJpeg(cairo_surface_t* surface, const std::filesystem::path& file, int quality = 90);

}  // namespace tools
