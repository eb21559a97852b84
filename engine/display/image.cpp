#include "engine/display/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/display/canvas.h"

namespace engine {
namespace {

std::filesystem::path& folderSetting() {
  static std::filesystem::path folder = ".";
  return folder;
}

}  // namespace

namespace {

struct PictureTable {
  std::unordered_map<std::string, std::weak_ptr<const Picture>> byPath;
  std::vector<std::weak_ptr<const Picture>> fresh;
};

PictureTable& pictures() {
  static PictureTable table;
  return table;
}

}  // namespace

std::shared_ptr<const Picture> sharedPicture(const std::filesystem::path& path) {
  auto& table = pictures();
  std::weak_ptr<const Picture>& slot = table.byPath[path.native()];
  if (auto alive = slot.lock()) return alive;
  auto picture = std::make_shared<const Picture>(Picture{path});
  slot = picture;
  // Without a renderer (tests of the nodes alone) nobody takes them.
  if (table.fresh.size() >= 1024) std::erase_if(table.fresh, [](const auto& p) { return p.expired(); });
  table.fresh.push_back(picture);
  return picture;
}

std::vector<std::weak_ptr<const Picture>> takeNewPictures() {
  return std::exchange(pictures().fresh, {});
}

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
  if (displayScale >= 3) {
    auto file = variant("@3x");
    if (std::filesystem::exists(file, ignored)) return file;
  }
  if (displayScale >= 2) {
    auto file = variant("@2x");
    if (std::filesystem::exists(file, ignored)) return file;
  }
  return path;
}

Image::Image(std::filesystem::path path, float w, float h) : picture_(sharedPicture(path)) {
  if (w <= 0 || h <= 0) {
    Point natural = imageFileSize(picture_->path);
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
  canvas.drawPicture(picture_, blendMode, corners, faded(fill, alpha * parentAlpha));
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
