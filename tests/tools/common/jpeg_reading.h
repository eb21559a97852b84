#pragma once

#include <cstdio>
#include <filesystem>
#include <vector>
// jpeglib.h needs FILE declared before it.
#include <jpeglib.h>

namespace kelpra_test {

// A JPEG file decoded to RGB, three bytes a pixel, row after row; 0 by 0 when
// the file cannot be opened.
struct Jpeg {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

inline Jpeg readJpeg(const std::filesystem::path& file) {
  Jpeg image;
  FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return image;
  jpeg_decompress_struct jpeg{};
  jpeg_error_mgr errors{};
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&jpeg);
  jpeg_stdio_src(&jpeg, in);
  jpeg_read_header(&jpeg, TRUE);
  jpeg.out_color_space = JCS_RGB;
  jpeg_start_decompress(&jpeg);
  image.width = static_cast<int>(jpeg.output_width);
  image.height = static_cast<int>(jpeg.output_height);
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  while (jpeg.output_scanline < jpeg.output_height) {
    JSAMPROW line = image.rgb.data() + static_cast<size_t>(jpeg.output_scanline) * image.width * 3;
    jpeg_read_scanlines(&jpeg, &line, 1);
  }
  jpeg_finish_decompress(&jpeg);
  jpeg_destroy_decompress(&jpeg);
  std::fclose(in);
  return image;
}

}  // namespace kelpra_test
