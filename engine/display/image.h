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
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/node.h"

namespace engine {

// A picture file as the nodes share it: one per path while any node shows it,
// so that the renderer keeps one texture for it, finds that texture without
// the path, and lets it go with the last node that shows it (with its scene).
struct Picture {
  std::filesystem::path path;
};

// The shared picture of this file.
std::shared_ptr<const Picture> sharedPicture(const std::filesystem::path& path);
// The pictures first asked for since the last call: the renderer loads them
// before the frame is drawn, so that a picture shown later in the scene (the
// success screen at a catch) costs nothing then.
std::vector<std::weak_ptr<const Picture>> takeNewPictures();

class Image : public Node {
 public:
  // `width` and `height` 0: the picture's own size (of its base file).
  Image(std::filesystem::path path, float width = 0, float height = 0);

  const std::filesystem::path& path() const { return picture_->path; }
  const std::shared_ptr<const Picture>& picture() const { return picture_; }
  void draw(Canvas& canvas, const Affine& world, float parentAlpha) const override;

 private:
  std::shared_ptr<const Picture> picture_;
};

// The resource folder: relative image files are found in it, and the fonts the
// game carries in its `fonts/` (the runtime sets it at start).
void setResourceFolder(const std::filesystem::path& folder);
const std::filesystem::path& resourceFolder();

// The placement's width and height 0: the picture's own size.
std::shared_ptr<Image> newImage(const Placement& at, const std::string& file);
std::shared_ptr<Image> newImageIn(const Placement& at, const std::filesystem::path& folder,
                                  const std::string& file);

// The size of a picture file in pixels, or {0, 0} when it cannot be read
// (logged once per path).
Point imageFileSize(const std::filesystem::path& path);

// Logs a picture that cannot be read, once per path. One whose file is there
// but does not decode also goes to the handler below, each time.
void reportMissingPicture(const std::filesystem::path& path);
// The game drops such a file when it is a download, so that it comes again.
void setUndecodablePictureHandler(std::function<void(const std::filesystem::path&)> handler);

// The file to draw at a display scale: "name@3x.png" at 3 or more, "name@2x.png"
// at 2 or more, when they exist; else the file itself.
std::filesystem::path imageVariant(const std::filesystem::path& path, float displayScale);
// The variant a display scale asks for: 3 (@3x) at 3 or more, 2 (@2x) at 2 or more, else 1.
int pictureDensity(float displayScale);

}  // namespace engine
