/*
 * Saves cairo surfaces as PNG or JPEG files. Both writers flush the surface first, so that pending
 * drawing reaches the pixels, and then create the parent folder. PNG encoding is left to cairo,
 * while JPEG rows are repacked to plain RGB and handed to libjpeg one at a time.
 */
#include "image_file.h"

#include <cstdint>
#include <cstdio>
#include <vector>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace tools {
namespace {

// A bare file name has no parent and passes; a folder that already exists is no error.
bool makeParent(const std::filesystem::path& file) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  return !error;
}

}  // namespace

bool writePng(cairo_surface_t* surface, const std::filesystem::path& file) {
  cairo_surface_flush(surface);
  return makeParent(file) && cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool writeJpeg(cairo_surface_t* surface, const std::filesystem::path& file, int quality) {
  cairo_surface_flush(surface);
  // The row loop reads 32-bit pixels with red, green and blue in the low 24 bits, which only these
  // two formats have. Checking before the file is opened leaves no empty file behind.
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 &&
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24)
    return false;
  if (!makeParent(file)) return false;
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;

  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);

  jpeg_compress_struct jpeg{};
  jpeg_error_mgr errors{};
  // libjpeg needs the error handler in place before the compressor is created, and the input
  // colour space before the defaults are set.
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  jpeg_stdio_dest(&jpeg, out);
  jpeg.image_width = width;
  jpeg.image_height = height;
  jpeg.input_components = 3;
  jpeg.in_color_space = JCS_RGB;
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, quality, TRUE);
  jpeg_start_compress(&jpeg, TRUE);

  std::vector<JSAMPLE> rgb(static_cast<size_t>(width) * 3);
  while (jpeg.next_scanline < jpeg.image_height) {
    // Rows are stepped by the stride, which may be more than width * 4. A pixel 0xff336699 becomes
    // the bytes 33, 66, 99.
    auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(jpeg.next_scanline) * stride);
    for (int x = 0; x < width; ++x) {
      rgb[x * 3 + 0] = (row[x] >> 16) & 0xff;
      rgb[x * 3 + 1] = (row[x] >> 8) & 0xff;
      rgb[x * 3 + 2] = row[x] & 0xff;
    }
    JSAMPROW line = rgb.data();
    jpeg_write_scanlines(&jpeg, &line, 1);
  }
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  // Closing flushes the last buffered bytes, so a full disk can still show up here.
  return std::fclose(out) == 0;
}

}  // namespace tools
