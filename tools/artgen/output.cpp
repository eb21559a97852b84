#include "output.h"

#include <jpeglib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace artgen {
namespace {

bool isJpeg(const std::string& path) {
  return path.ends_with(".jpg");
}

bool writeJpeg(cairo_surface_t* surface, const std::string& file) {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  cairo_surface_flush(surface);
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);

  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    // Cairo keeps RGB24 pixels as native-endian 32-bit words: 0x00RRGGBB.
    auto* words = reinterpret_cast<const std::uint32_t*>(pixels + info.next_scanline * stride);
    for (int x = 0; x < width; ++x) {
      row[x * 3] = (words[x] >> 16) & 0xff;
      row[x * 3 + 1] = (words[x] >> 8) & 0xff;
      row[x * 3 + 2] = words[x] & 0xff;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(out) == 0;
}

}  // namespace

cairo_surface_t* render(const Picture& picture, int scale) {
  cairo_format_t format = isJpeg(picture.path) ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  cairo_surface_t* surface =
      cairo_image_surface_create(format, picture.width * scale, picture.height * scale);
  cairo_t* cr = cairo_create(surface);
  if (format == CAIRO_FORMAT_RGB24) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  cairo_scale(cr, scale, scale);
  picture.paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

std::string scaledPath(const std::string& path, int scale) {
  if (scale == 1) return path;
  auto dot = path.rfind('.');
  return path.substr(0, dot) + "@" + std::to_string(scale) + "x" + path.substr(dot);
}

bool writeSurface(cairo_surface_t* surface, const std::string& file, std::string& problem) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
  bool written = isJpeg(file) ? writeJpeg(surface, file)
                              : cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  if (!written) problem = "cannot write " + file;
  return written;
}

bool writePicture(const Picture& picture, const std::string& outDir, std::string& problem) {
  for (int scale : {1, 2}) {
    cairo_surface_t* surface = render(picture, scale);
    bool written = writeSurface(surface, outDir + "/" + scaledPath(picture.path, scale), problem);
    cairo_surface_destroy(surface);
    if (!written) return false;
  }
  return true;
}

std::vector<std::string> writePictures(const std::vector<Picture>& pictures, const std::string& outDir) {
  std::atomic<std::size_t> next = 0;
  std::mutex guard;
  std::vector<std::string> problems;
  auto work = [&] {
    for (std::size_t i = next++; i < pictures.size(); i = next++) {
      std::string problem;
      if (writePicture(pictures[i], outDir, problem)) continue;
      std::lock_guard lock(guard);
      problems.push_back(problem);
    }
  };
  {
    std::vector<std::jthread> workers(std::max(1u, std::thread::hardware_concurrency()));
    for (auto& worker : workers) worker = std::jthread(work);
  }
  return problems;
}

}  // namespace artgen
