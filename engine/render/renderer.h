#pragma once

// Draws the node tree with SDL_RenderGeometry, in a window or, for headless
// runs and screenshots, on a software surface.
//
//   auto renderer = engine::Renderer::software(720, 1280);
//   renderer->drawFrame(runtime.stage(), engine::Color{1, 1, 1, 1});
//   renderer->saveScreenshot("shot.png");
//
// Nodes call the drawing functions in content coordinates; the renderer maps
// them into pixels through the content area, and joins consecutive triangles
// that share a texture and blend mode into one SDL call.

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/canvas.h"
#include "engine/display/node.h"
#include "engine/render/content_area.h"
#include "engine/render/edge_reads.h"
#include "engine/render/picture_decoder.h"

namespace engine {

struct Picture;
struct TextRaster;

// A node's colour at an alpha, as SDL vertices take it.
inline SDL_Color vertexColor(const Color& c, float alpha) {
  auto byte = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

class Renderer final : public Canvas {
 public:
  static std::unique_ptr<Renderer> forWindow(SDL_Window* window);
  static std::unique_ptr<Renderer> software(int pixelWidth, int pixelHeight);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // A software target's pixels, which its surface does not own.
  using PixelBuffer = std::unique_ptr<void, void (*)(void*)>;

  SDL_Renderer* sdl() const { return renderer_; }
  // The name SDL gives its drawing backend ("opengl", "software").
  std::string name() const;
  const ContentArea& area() const { return area_; }
  // The window was resized: its pixels, not its points (a HiDPI screen has
  // more pixels than points), give the scale and so the pictures' variant.
  void fitWindow();
  // A software target made anew at this pixel size; false (and the old one
  // kept) when it cannot be made.
  bool resize(int pixelWidth, int pixelHeight);

  // Clears to `background` and draws the tree; a window then presents it.
  // Where the window is taller or wider than the content area, what the tree
  // leaves empty beyond the content's edges takes the colours of the edge
  // itself, stretched out, so that no scene shows bands of background. The
  // edges are read back from the drawn frame now and then (every frame on a
  // software target; on a GPU soon after the scenes change, see EdgeReads).
  void drawFrame(const Node& root, Color background);
  void present();
  // A PNG of the whole target at its pixel size, in a folder made when
  // missing. False, with the reason in `problem` when given, when the file
  // could not be written whole.
  bool saveScreenshot(const std::filesystem::path& file, std::string* problem = nullptr);
  // The colour of one pixel of the last frame (tests and screenshots).
  SDL_Color pixel(int x, int y);

  void fillTriangles(BlendMode blend, Color color, std::span<const Point> points,
                     std::span<const int> indices) override;
  void drawPicture(const std::shared_ptr<const Picture>& picture, BlendMode blend, const Point (&corners)[4],
                   Color tint) override;
  void drawText(const std::shared_ptr<TextRaster>& raster, BlendMode blend, const Point (&corners)[4],
                Color tint) override;
  void pushClip(const Bounds& box) override;
  void popClip() override;

  // Triangles in content coordinates; `texture` may be null (flat colour).
  void drawTriangles(SDL_Texture* texture, BlendMode blend, const SDL_Vertex* vertices, int count,
                     const int* indices, int indexCount);
  // A textured quad: `corners` in content coordinates, clockwise from top-left.
  void drawQuad(SDL_Texture* texture, BlendMode blend, const Point corners[4], SDL_Color color);
  // The picture's texture, loaded once while any node shows the picture (null
  // when it cannot be read: logged once, and not looked for again until the
  // picture is asked for anew). It goes with the last node.
  SDL_Texture* imageTexture(const std::shared_ptr<const Picture>& picture);
  SDL_Texture* textTexture(const std::shared_ptr<TextRaster>& raster);

  size_t loadedPictures() const { return pictures_.size(); }
  // Triangles handed to SDL since the frame began, and SDL calls made.
  int trianglesThisFrame() const { return triangles_; }
  int batchesThisFrame() const { return batches_; }

 private:
  int softwarePieces(SDL_Texture* texture, const Point corners[4]) const;
  void drawInPieces(SDL_Texture* texture, BlendMode blend, const Point corners[4], SDL_Color color,
                    int pieces);
  bool outsideTarget(const Point corners[4]) const;
  void drawQuadPart(SDL_Texture* texture, BlendMode blend, const Point corners[4], SDL_Color color,
                    Point uvFrom, Point uvTo);
  Renderer(SDL_Renderer* renderer, SDL_Surface* surface, PixelBuffer pixels);
  void adopt(SDL_Renderer* renderer, SDL_Surface* surface, PixelBuffer pixels);
  void setArea(ContentArea area);
  void flush();
  void applyClip();
  // A texture kept for as long as what it shows lives.
  struct HeldTexture {
    std::weak_ptr<const void> owner{};
    SDL_Texture* texture = nullptr;
  };
  using Textures = std::unordered_map<const void*, HeldTexture>;
  // The texture held for `owner`, made by `make` when there is none yet.
  template <class Make>
  SDL_Texture* heldTexture(Textures& textures, const std::shared_ptr<const void>& owner, Make make);
  static void releaseDead(Textures& textures);
  void releaseTextures(Textures& textures);
  SDL_BlendMode sdlBlend(BlendMode blend);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // software target, or null
  PixelBuffer pixels_{nullptr, std::free};
  ContentArea area_;
  Textures pictures_;
  Textures texts_;
  // Pictures whose files are being decoded ahead of their first draw.
  PictureDecoder decoder_;
  std::unordered_map<const void*, std::weak_ptr<const Picture>> decoding_;
  void decodeNewPictures();
  SDL_Texture* upload(const Picture& picture, SDL_Surface* surface);
  std::vector<Bounds> clips_;
  // the batch being gathered
  SDL_Texture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Normal;
  std::vector<SDL_Vertex> vertices_;
  std::vector<SDL_Vertex> vertexScratch_;  // a shape's vertices on their way into vertices_
  std::vector<int> indices_;
  int triangles_ = 0, batches_ = 0;
  SDL_BlendMode screenBlend_;
  bool screenSupported_ = false;
  // The content's two outer rows (or columns) as last read, drawn stretched
  // across the bands beyond them before each frame.
  struct Band {
    SDL_Texture* edge = nullptr;
    SDL_Rect from{}, to{};  // the edge's pixels in the frame, the band's
    std::vector<Uint32> pixels{};  // as last read
  };
  Band bands_[2];
  EdgeReads bandReads_;
  std::vector<const void*> bandScenes_;  // what the tree showed when the bands were last read
  void placeBands();
  void drawBands();
  void readBandEdges(const Node& root);
  void releaseBands();
};

}  // namespace engine
