/*
 * Renders Picture records at base and double size and writes them as PNG or JPEG on several
 * threads. writePictures shares out indexes among its workers; each runs writePicture, which
 * renders, writes and frees one surface per scale. Paint functions therefore run concurrently and
 * must not share unguarded mutable state.
 */
#include "output.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "image_file.h"

namespace artgen {
namespace {

bool isJpeg(const std::string& path) {
  return path.ends_with(".jpg");
}

}  // namespace

// The caller owns the returned surface and must destroy it. JPEG has no alpha, so its surface
// starts out white, while a PNG starts transparent.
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
  bool written = isJpeg(file) ? tools::writeJpeg(surface, file) : tools::writePng(surface, file);
  if (!written) problem = "cannot write " + file;
  return written;
}

// The first failure ends the picture: if the base size fails, @2x is not tried, so a picture
// yields at most one message.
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
    // The atomic increment gives each index to exactly one worker.
    for (std::size_t i = next++; i < pictures.size(); i = next++) {
      std::string problem;
      if (writePicture(pictures[i], outDir, problem)) continue;
      std::lock_guard lock(guard);
      problems.push_back(problem);
    }
  };
  {
    // hardware_concurrency may return 0, hence the minimum of one. Leaving the block joins the
    // threads before problems is returned.
    std::vector<std::jthread> workers(std::max(1u, std::thread::hardware_concurrency()));
    for (auto& worker : workers) worker = std::jthread(work);
  }
  return problems;
}

}  // namespace artgen
