#pragma once

// A picture from a file, drawn at a size given in content units.
//
//   engine::newImage({.x = 360, .y = 1100, .width = 426, .height = 426, .parent = group},
//                    "images/play/btn_throw.png");                         // resource folder
//   engine::newImage({.x = 360, .y = 640, .parent = group}, "images/home/bg.png");  // natural size
//   engine::newImageIn({.width = 300, .height = 120, .parent = group}, cachesFolder / "materials",
//                      "fish/FS0001.png");
//
// The file's "@2x" / "@3x" variant is drawn when the display scale is 2 / 3
// or more. A missing file draws nothing, has size 0 when no size was given,
// and is logged once with its path.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/display/node.h"

namespace engine {

class Image : public Node {
 public:
  // `width` and `height` 0: the picture's own size (of its base file).
  Image(std::filesystem::path path, float width = 0, float height = 0);

  const std::filesystem::path& path() const { return path_; }
  void draw(Canvas& canvas, const Affine& world, float parentAlpha) const override;

 private:
  std::filesystem::path path_;
};

// The folder that relative image files are found in (the runtime sets it at start).
void setResourceFolder(const std::filesystem::path& folder);
const std::filesystem::path& resourceFolder();

// The placement's width and height 0: the picture's own size.
std::shared_ptr<Image> newImage(const Placement& at, const std::string& file);
std::shared_ptr<Image> newImageIn(const Placement& at, const std::filesystem::path& folder,
                                  const std::string& file);

// The size of a picture file in pixels, or {0, 0} when it cannot be read
// (logged once per path).
Point imageFileSize(const std::filesystem::path& path);

// The file to draw at a display scale: "name@3x.png" at 3 or more, "name@2x.png"
// at 2 or more, when they exist; else the file itself.
// Logs a picture that cannot be read, once per path.
void reportMissingPicture(const std::filesystem::path& path);

std::filesystem::path imageVariant(const std::filesystem::path& path, float displayScale);
// The variant a display scale asks for: 3 (@3x) at 3 or more, 2 (@2x) at 2 or more, else 1.
int pictureDensity(float displayScale);

}  // namespace engine
