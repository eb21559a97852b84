#include "engine/display/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <set>

#include "engine/display/canvas.h"

namespace engine {
namespace {

std::filesystem::path& folderSetting() {
  static std::filesystem::path folder = ".";
  return folder;
}

}  // namespace

void setResourceFolder(const std::filesystem::path& folder) {
  folderSetting() = folder;
}
const std::filesystem::path& resourceFolder() {
  return folderSetting();
}

void reportMissingPicture(const std::filesystem::path& path) {
  static std::set<std::filesystem::path> reported;
  if (reported.insert(path).second) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "picture not found or unreadable: %s", path.c_str());
  }
}

Point imageFileSize(const std::filesystem::path& path) {
  static std::map<std::filesystem::path, Point> sizes;
  auto found = sizes.find(path);
  if (found != sizes.end()) return found->second;
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    reportMissingPicture(path);
    return {};  // not kept: the file may be downloaded later
  }
  Point size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_FreeSurface(surface);
  sizes[path] = size;
  return size;
}

std::filesystem::path imageVariant(const std::filesystem::path& path, float displayScale) {
  auto variant = [&](const char* suffix) {
    std::filesystem::path file = path;
    file.replace_filename(path.stem().string() + suffix + path.extension().string());
    return file;
  };
  std::error_code ignored;
  const int density = pictureDensity(displayScale);
  if (density >= 3) {
    auto file = variant("@3x");
    if (std::filesystem::exists(file, ignored)) return file;
  }
  if (density >= 2) {
    auto file = variant("@2x");
    if (std::filesystem::exists(file, ignored)) return file;
  }
  return path;
}

int pictureDensity(float displayScale) {
  return displayScale >= 3 ? 3 : displayScale >= 2 ? 2 : 1;
}

Image::Image(std::filesystem::path path, float w, float h) : path_(std::move(path)) {
  if (w <= 0 || h <= 0) {
    Point natural = imageFileSize(path_);
    if (w <= 0) w = natural.x;
    if (h <= 0) h = natural.y;
  }
  width = w;
  height = h;
}

void Image::draw(Canvas& canvas, const Affine& world, float parentAlpha) const {
  Bounds box = anchoredBox();
  Point corners[4] = {world.apply({box.xMin, box.yMin}), world.apply({box.xMax, box.yMin}),
                      world.apply({box.xMax, box.yMax}), world.apply({box.xMin, box.yMax})};
  canvas.drawPicture(path_, blendMode, corners, faded(fill, alpha * parentAlpha));
}

std::shared_ptr<Image> newImageIn(const Placement& at, const std::filesystem::path& folder,
                                  const std::string& file) {
  auto image = std::make_shared<Image>(folder / file, at.width, at.height);
  place(image, at);
  return image;
}

std::shared_ptr<Image> newImage(const Placement& at, const std::string& file) {
  return newImageIn(at, resourceFolder(), file);
}

}  // namespace engine
