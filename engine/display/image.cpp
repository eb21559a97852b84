/*
 * Gives image nodes shared handles to picture files and works out what size to draw them at. An
 * Image gets its Picture from a table keyed by path, takes a missing width or height from the
 * file's pixel size, and when drawn passes the canvas that handle with four transformed corners.
 * Each newly made Picture also waits in a list until takeNewPictures empties it. The folder
 * setting, the tables and the size cache are function-local statics, built at first use and shared
 * by every caller.
 */
#include "engine/display/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/display/canvas.h"

namespace engine {
namespace {

std::filesystem::path& folderSetting() {
  static std::filesystem::path folder = ".";
  return folder;
}

}  // namespace

namespace {

// Both members hold weak pointers, so the table never keeps a picture alive: the nodes that show
// it do.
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
  // A path not seen before gets an empty slot here, whose lock() fails just as an expired one
  // does, so both cases go on to make a new picture. The key is the path as spelled: two spellings
  // of one file give two pictures.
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
  // The list is left empty, so each entry is handed out once. An entry may have expired by then
  // and has to be locked before use.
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
    log("picture not found or unreadable: " + path.string());
  }
}

namespace {

// The size a PNG or a baseline or progressive JPEG gives in its header, so
// that a node made at the picture's own size (at a hook-set, a landing) does
// not decode the whole picture a second time.
std::optional<Point> headerSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Just enough for a PNG: 8 bytes of signature, 4 of chunk length, 4 of "IHDR", then width and
  // height at offsets 16 and 20. A shorter file counts as having no readable header.
  unsigned char head[24];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  // Both formats store numbers with the high byte first: 00 00 02 D0 gives 2 * 256 + 208 = 720.
  auto big = [](const unsigned char* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
    return static_cast<float>(value);
  };
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(head, kPng, sizeof kPng) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0)
    return Point{big(head + 16, 4), big(head + 20, 4)};
  if (head[0] != 0xFF || head[1] != 0xD8) return std::nullopt;
  // Back to just after the two-byte start marker, where the first JPEG segment begins.
  in.seekg(2);
  unsigned char segment[9];
  while (in.read(reinterpret_cast<char*>(segment), 4) && segment[0] == 0xFF) {
    const int marker = segment[1];
    // C0 to CF are frame headers, except these three, which carry tables or are reserved.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (!in.read(reinterpret_cast<char*>(segment + 4), 5)) return std::nullopt;
      // After the length come one byte of precision, then the height, then the width, so the two
      // are swapped to make x and y.
      return Point{big(segment + 7, 2), big(segment + 5, 2)};
    }
    if (marker == 0xDA) return std::nullopt;  // the picture's data before any frame header
    // The length counts its own two bytes, which are already read: a length of 16 skips 14 more.
    in.seekg(static_cast<std::streamoff>(big(segment + 2, 2)) - 2, std::ios::cur);
  }
  return std::nullopt;
}

}  // namespace

Point imageFileSize(const std::filesystem::path& path) {
  static std::map<std::filesystem::path, Point> sizes;
  auto found = sizes.find(path);
  if (found != sizes.end()) return found->second;
  // Decoding the whole file is the fallback for other formats and for headers that give no size.
  std::optional<Point> size = headerSize(path);
  if (!size) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
      reportMissingPicture(path);
      return {};  // not kept: the file may be downloaded later
    }
    size = Point{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
  }
  sizes[path] = *size;
  return *size;
}

std::filesystem::path imageVariant(const std::filesystem::path& path, float displayScale) {
  auto variant = [&](const char* suffix) {
    std::filesystem::path file = path;
    file.replace_filename(path.stem().string() + suffix + path.extension().string());
    return file;
  };
  std::error_code ignored;
  const int density = pictureDensity(displayScale);
  // Density 3 without an "@3x" file falls through to "@2x", then to the base file.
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

Image::Image(std::filesystem::path path, float w, float h) : picture_(sharedPicture(path)) {
  // Each side is filled in by itself, without keeping proportions: width 100 and height 0 for a
  // 200 x 50 picture gives 100 x 50. With both sides given the file is not opened here.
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
  // Clockwise from the top left before the transform; rotation and mirroring reach the canvas only
  // through these points.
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
