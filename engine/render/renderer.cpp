#include "engine/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

namespace engine {

std::unique_ptr<Renderer> Renderer::forWindow(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    log(std::string("no renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<Renderer>(new Renderer(renderer, nullptr, PixelBuffer(nullptr, std::free)));
}

namespace {

// Writes the picture as a PNG; "" once every byte is on its way to the disk,
// else why not. The file is closed here, not by SDL, so that a write the
// system refuses at the end (a full disk) is seen.
std::string writePng(SDL_Surface* picture, const std::filesystem::path& file) {
  std::error_code error;
  if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path())) {
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return "cannot make the folder " + file.parent_path().string() + ": " + error.message();
  }
  errno = 0;
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return std::strerror(errno);
  SDL_RWops* stream = SDL_RWFromFP(out, SDL_FALSE);
  std::string reason;
  if (!stream) {
    reason = SDL_GetError();
  } else if (IMG_SavePNG_RW(picture, stream, 1) != 0) {
    reason = IMG_GetError();
  }
  errno = 0;
  if (std::fclose(out) != 0 && reason.empty()) reason = std::strerror(errno);
  return reason;
}

// A software renderer drawing on a surface of its own, or nulls.
struct SoftwareTarget {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;
  Renderer::PixelBuffer pixels{nullptr, std::free};
};

// The pixels come from calloc, which leaves a block this large untouched
// until it is first drawn on: a headless run that takes no screenshot never
// pays for them.
SoftwareTarget softwareTarget(int pixelWidth, int pixelHeight) {
  const int pitch = pixelWidth * 4;
  Renderer::PixelBuffer pixels(std::calloc(static_cast<size_t>(pitch) * std::max(pixelHeight, 0), 1), std::free);
  SDL_Surface* surface = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), pixelWidth, pixelHeight, 32,
                                                                     pitch, SDL_PIXELFORMAT_ARGB8888)
                                : nullptr;
  if (!surface) {
    log("no " + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight) +
        " surface: " + SDL_GetError());
    return {};
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    log(std::string("no software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return {};
  }
  return {renderer, surface, std::move(pixels)};
}

}  // namespace

std::unique_ptr<Renderer> Renderer::software(int pixelWidth, int pixelHeight) {
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SoftwareTarget target = softwareTarget(pixelWidth, pixelHeight);
  if (!target.renderer) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(target.renderer, target.surface, std::move(target.pixels)));
}

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface, PixelBuffer pixels) {
  adopt(renderer, surface, std::move(pixels));
}

void Renderer::adopt(SDL_Renderer* renderer, SDL_Surface* surface, PixelBuffer pixels) {
  renderer_ = renderer;
  surface_ = surface;
  pixels_ = std::move(pixels);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  area_ = letterbox(w, h);
  placeBands();
  // Screen: the result is src + dst * (1 - src). Not every backend can do it;
  // additive blending is the nearest look where it cannot.
  screenBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                            SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                            SDL_BLENDOPERATION_ADD);
  screenSupported_ = SDL_SetRenderDrawBlendMode(renderer_, screenBlend_) == 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
  releaseBands();
  releaseTextures(pictures_);
  releaseTextures(texts_);
  SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

// SDL names its back end only; under OpenGL the driver's own name tells a
// graphics card from Mesa's software rasteriser.
std::string Renderer::name() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  std::string name = info.name;
  if (name.rfind("opengl", 0) != 0 || SDL_GL_GetCurrentContext() == nullptr) return name;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* driver = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (driver != nullptr) name += " (" + std::string(reinterpret_cast<const char*>(driver)) + ")";
  return name;
}

void Renderer::releaseTextures(Textures& textures) {
  for (auto& [key, held] : textures) {
    if (held.texture) SDL_DestroyTexture(held.texture);
  }
  textures.clear();
  // It may be one of the textures just destroyed. Triangles still gathered would lose their
  // texture here, so they have to be flushed beforehand.
  batchTexture_ = nullptr;
}

void Renderer::fitWindow() {
  if (surface_) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  setArea(letterbox(w, h));
}

bool Renderer::resize(int pixelWidth, int pixelHeight) {
  if (!surface_) return false;
  SoftwareTarget target = softwareTarget(pixelWidth, pixelHeight);
  if (!target.renderer) return false;
  flush();
  releaseTextures(pictures_);
  releaseTextures(texts_);
  decoding_.clear();
  releaseBands();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
  adopt(target.renderer, target.surface, std::move(target.pixels));
  return true;
}

// Pictures loaded at another density are let go, to be read again in the
// variant of the new one.
void Renderer::setArea(ContentArea area) {
  if (pictureDensity(area.scale) != pictureDensity(area_.scale)) {
    releaseTextures(pictures_);
    decoding_.clear();
  }
  area_ = area;
  placeBands();
}

void Renderer::drawFrame(const Node& root, Color background) {
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  decodeNewPictures();
  // A software target draws only for a screenshot: it draws the frame once
  // more with the edges just read.
  for (int pass = surface_ && bands_[0].edge ? 2 : 1; pass > 0; --pass) {
    triangles_ = 0;
    batches_ = 0;
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(background.r * 255),
                           static_cast<Uint8>(background.g * 255), static_cast<Uint8>(background.b * 255), 255);
    SDL_RenderClear(renderer_);
    drawBands();
    if (root.isVisible) root.draw(*this, root.localTransform(), 1);
    flush();
    readBandEdges(root);
  }
  SDL_RenderFlush(renderer_);
  releaseDead(pictures_);
  releaseDead(texts_);
}

void Renderer::releaseBands() {
  for (Band& band : bands_) {
    if (band.edge) SDL_DestroyTexture(band.edge);
    band = {};
  }
}

// The bands beyond the content and the content's pixels along them; no
// bands when the window has the content's shape.
void Renderer::placeBands() {
  releaseBands();
  const int w = area_.pixelWidth, h = area_.pixelHeight;
  const int top = std::clamp(static_cast<int>(std::lround(-area_.originY * area_.scale)), 0, h / 2);
  const int left = std::clamp(static_cast<int>(std::lround(-area_.originX * area_.scale)), 0, w / 2);
  if (top > 0) {
    bands_[0] = {nullptr, {0, top, w, 1}, {0, 0, w, top}};
    bands_[1] = {nullptr, {0, h - top - 1, w, 1}, {0, h - top, w, top}};
  } else if (left > 0) {
    bands_[0] = {nullptr, {left, 0, 1, h}, {0, 0, left, h}};
    bands_[1] = {nullptr, {w - left - 1, 0, 1, h}, {w - left, 0, left, h}};
  }
  for (Band& band : bands_) {
    if (band.to.w <= 0) continue;
    band.edge = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, band.from.w,
                                  band.from.h);
    if (!band.edge) SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "no texture for a band: %s", SDL_GetError());
    if (band.edge) SDL_SetTextureBlendMode(band.edge, SDL_BLENDMODE_NONE);
  }
  bandReads_ = {};
}

void Renderer::drawBands() {
  for (const Band& band : bands_)
    if (band.edge) SDL_RenderCopy(renderer_, band.edge, nullptr, &band.to);
}

// Read on a software target every frame, else as bandReads_ says.
void Renderer::readBandEdges(const Node& root) {
  if (!bands_[0].edge) return;
  // The stage's layers and the views in them: a scene change shows here.
  std::vector<const void*> scenes;
  if (const auto* stage = dynamic_cast<const Group*>(&root)) {
    for (const auto& layer : stage->children()) {
      scenes.push_back(layer.get());
      if (const auto* group = dynamic_cast<const Group*>(layer.get()))
        for (const auto& view : group->children()) scenes.push_back(view.get());
    }
  }
  const bool scenesChanged = scenes != bandScenes_;
  if (scenesChanged) bandScenes_ = std::move(scenes);
  if (!bandReads_.due(scenesChanged) && !surface_) return;
  for (Band& band : bands_) {
    std::vector<Uint32> pixels(static_cast<size_t>(band.from.w) * band.from.h);
    const int pitch = band.from.w * 4;
    if (SDL_RenderReadPixels(renderer_, &band.from, SDL_PIXELFORMAT_ARGB8888, pixels.data(), pitch) != 0) continue;
    if (pixels == band.pixels) continue;
    band.pixels = std::move(pixels);
    SDL_UpdateTexture(band.edge, nullptr, band.pixels.data(), band.from.h == 1 ? pitch : 4);
  }
}

void Renderer::present() {
  SDL_RenderPresent(renderer_);
}

bool Renderer::saveScreenshot(const std::filesystem::path& file, std::string* problem) {
  std::string reason;
  SDL_Surface* shot =
      SDL_CreateRGBSurfaceWithFormat(0, area_.pixelWidth, area_.pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    reason = SDL_GetError();
  } else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
    reason = SDL_GetError();
  } else {
    reason = writePng(shot, file);
  }
  if (shot) SDL_FreeSurface(shot);
  if (!reason.empty()) {
    log("screenshot " + file.string() + " not written: " + reason);
    if (problem) *problem = reason;
  }
  return reason.empty();
}

SDL_Color Renderer::pixel(int x, int y) {
  Uint32 value = 0;
  SDL_Rect one{x, y, 1, 1};
  // Read as one ARGB number: 0xFF336699 splits into alpha 255, red 51, green 102 and blue 153. A
  // read that fails leaves 0, transparent black.
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &value, 4);
  return {static_cast<Uint8>(value >> 16), static_cast<Uint8>(value >> 8), static_cast<Uint8>(value),
          static_cast<Uint8>(value >> 24)};
}

SDL_BlendMode Renderer::sdlBlend(BlendMode blend) {
  switch (blend) {
    case BlendMode::Add:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Screen:
      return screenSupported_ ? screenBlend_ : SDL_BLENDMODE_ADD;
    case BlendMode::Normal:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

void Renderer::drawTriangles(SDL_Texture* texture, BlendMode blend, const SDL_Vertex* vertices, int count,
                             const int* indices, int indexCount) {
  if (count <= 0) return;
  // The gathered triangles go out with the texture and blend mode they were drawn with, before
  // those are replaced. Drawing order is kept, so alternating between two textures makes a batch
  // each time.
  if (texture != batchTexture_ || blend != batchBlend_) {
    flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
  }
  // The caller's indices count from its own first vertex, so they are shifted past those already
  // gathered. A second quad after a first has base 4, and its triangle 0, 2, 3 becomes 4, 6, 7.
  int base = static_cast<int>(vertices_.size());
  const float s = area_.scale, ox = area_.originX, oy = area_.originY;
  for (int i = 0; i < count; ++i) {
    SDL_Vertex v = vertices[i];
    // Content to pixels: at scale 1 with originX -40, content x 0 lands on pixel 40.
    v.position.x = (v.position.x - ox) * s;
    v.position.y = (v.position.y - oy) * s;
    vertices_.push_back(v);
  }
  if (indices) {
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    triangles_ += indexCount / 3;
  } else {
    // Without indices, each three vertices in turn form a triangle.
    for (int i = 0; i < count; ++i) indices_.push_back(base + i);
    triangles_ += count / 3;
  }
}

void Renderer::drawQuad(SDL_Texture* texture, BlendMode blend, const Point corners[4], SDL_Color color) {
  if (const int pieces = surface_ && texture ? softwarePieces(texture, corners) : 1; pieces > 1) {
    drawInPieces(texture, blend, corners, color, pieces);
    return;
  }
  drawQuadPart(texture, blend, corners, color, {0, 0}, {1, 1});
}

// SDL's software renderer works a triangle's texture coordinates out in 32
// bits, which overflow, and it reads outside the texture, once the
// triangle's area in pixels times the texture's size passes 2^29. A turned
// quad that large against its texture (a spark grown far past the screen) is
// drawn as pieces of a grid, with room to spare. An upright one is no
// triangle to SDL but a blit, and its pieces would leave seams.
int Renderer::softwarePieces(SDL_Texture* texture, const Point corners[4]) const {
  const bool upright =
      std::abs(corners[1].y - corners[0].y) < 1e-3f && std::abs(corners[3].x - corners[0].x) < 1e-3f;
  if (upright) return 1;
  int width = 0, height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  const double s = area_.scale;
  const double ax = corners[1].x - corners[0].x, ay = corners[1].y - corners[0].y;
  const double bx = corners[3].x - corners[0].x, by = corners[3].y - corners[0].y;
  const double pixels = std::abs(ax * by - ay * bx) * s * s;
  const double load = pixels * std::max(width, height) / double(1 << 28);
  return load <= 1 ? 1 : static_cast<int>(std::ceil(std::sqrt(load)));
}

void Renderer::drawInPieces(SDL_Texture* texture, BlendMode blend, const Point corners[4], SDL_Color color,
                            int pieces) {
  // The point at (u, v) of the quad, each from 0 to 1.
  auto at = [&](float u, float v) {
    const Point top{corners[0].x + (corners[1].x - corners[0].x) * u,
                    corners[0].y + (corners[1].y - corners[0].y) * u};
    const Point bottom{corners[3].x + (corners[2].x - corners[3].x) * u,
                       corners[3].y + (corners[2].y - corners[3].y) * u};
    return Point{top.x + (bottom.x - top.x) * v, top.y + (bottom.y - top.y) * v};
  };
  const float step = 1.0f / static_cast<float>(pieces);
  for (int row = 0; row < pieces; ++row) {
    for (int column = 0; column < pieces; ++column) {
      const Point from{column * step, row * step}, to{(column + 1) * step, (row + 1) * step};
      const Point piece[4] = {at(from.x, from.y), at(to.x, from.y), at(to.x, to.y), at(from.x, to.y)};
      if (outsideTarget(piece)) continue;
      drawQuadPart(texture, blend, piece, color, from, to);
    }
  }
}

bool Renderer::outsideTarget(const Point corners[4]) const {
  Bounds piece = Bounds::empty();
  for (int i = 0; i < 4; ++i) piece.include(corners[i]);
  // The target's pixels, in content coordinates.
  const Bounds target{area_.originX, area_.originY, area_.originX + area_.pixelWidth / area_.scale,
                      area_.originY + area_.pixelHeight / area_.scale};
  return piece.intersect(target).isEmpty();
}

// The part of the texture from `uvFrom` to `uvTo` (0 to 1 across it) on the quad.
void Renderer::drawQuadPart(SDL_Texture* texture, BlendMode blend, const Point corners[4], SDL_Color color,
                            Point uvFrom, Point uvTo) {
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_Vertex v[5] = {
      {{corners[0].x, corners[0].y}, color, {uvFrom.x, uvFrom.y}},
      {{corners[1].x, corners[1].y}, color, {uvTo.x, uvFrom.y}},
      {{corners[2].x, corners[2].y}, color, {uvTo.x, uvTo.y}},
      {{corners[3].x, corners[3].y}, color, {uvFrom.x, uvTo.y}},
  };
  // SDL's software renderer turns an upright quad back into a blit, and gets
  // the picture wrong when that quad is turned a quarter and mirrored. Four
  // triangles around the centre are not taken for a quad.
  bool quarterTurned =
      std::abs(corners[1].x - corners[0].x) < 1e-3f && std::abs(corners[3].y - corners[0].y) < 1e-3f;
  if (surface_ && texture && quarterTurned) {
    static const int kAroundCentre[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    v[4] = {{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2},
            color,
            {(uvFrom.x + uvTo.x) / 2, (uvFrom.y + uvTo.y) / 2}};
    drawTriangles(texture, blend, v, 5, kAroundCentre, 12);
    return;
  }
  drawTriangles(texture, blend, v, 4, kQuad, 6);
}

void Renderer::fillTriangles(BlendMode blend, Color color, std::span<const Point> points,
                             std::span<const int> indices) {
  SDL_Color c = vertexColor(color, 1);
  // Clearing keeps the memory, so later shapes of similar size need no new allocation.
  vertexScratch_.clear();
  for (Point p : points) vertexScratch_.push_back({{p.x, p.y}, c, {0, 0}});
  drawTriangles(nullptr, blend, vertexScratch_.data(), static_cast<int>(vertexScratch_.size()),
                indices.data(), static_cast<int>(indices.size()));
}

void Renderer::drawPicture(const std::shared_ptr<const Picture>& picture, BlendMode blend,
                           const Point (&corners)[4], Color tint) {
  // A missing texture must stop here: drawQuad() would take null as a request for a flat coloured
  // quad.
  if (SDL_Texture* texture = imageTexture(picture)) drawQuad(texture, blend, corners, vertexColor(tint, 1));
}

void Renderer::drawText(const std::shared_ptr<TextRaster>& raster, BlendMode blend, const Point (&corners)[4],
                        Color tint) {
  if (SDL_Texture* texture = textTexture(raster)) drawQuad(texture, blend, corners, vertexColor(tint, 1));
}

void Renderer::flush() {
  // Clip changes flush whether or not anything was drawn; an empty batch makes no SDL call and is
  // not counted.
  if (indices_.empty()) return;
  SDL_BlendMode mode = sdlBlend(batchBlend_);
  // SDL takes the blend mode from the texture when there is one, and from the renderer's draw
  // state otherwise.
  if (batchTexture_) {
    SDL_SetTextureBlendMode(batchTexture_, mode);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  ++batches_;
  vertices_.clear();
  indices_.clear();
}

template <class Make>
SDL_Texture* Renderer::heldTexture(Textures& textures, const std::shared_ptr<const void>& owner, Make make) {
  auto found = textures.find(owner.get());
  if (found != textures.end()) {
    if (!found->second.owner.expired()) return found->second.texture;
    // Something new at the address of one that is gone.
    if (found->second.texture) SDL_DestroyTexture(found->second.texture);
    textures.erase(found);
  }
  SDL_Texture* texture = make();
  // A null texture is stored too, so a failed load is not tried again each frame. The owner is
  // held weakly, so the cache does not keep it alive.
  textures[owner.get()] = {owner, texture};
  return texture;
}

void Renderer::releaseDead(Textures& textures) {
  // Entries whose making failed hold no texture, but they still leave with their owner.
  std::erase_if(textures, [](const auto& entry) {
    if (!entry.second.owner.expired()) return false;
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    return true;
  });
}

// New pictures go to the decoder; those it has finished become textures.
// A finished surface takes a copy to make into a texture, not a decode.
void Renderer::decodeNewPictures() {
  for (const auto& fresh : takeNewPictures()) {
    auto picture = fresh.lock();
    if (!picture || pictures_.contains(picture.get())) continue;
    // Held weakly, so a picture may go away while its file is still being decoded.
    decoding_[picture.get()] = picture;
    decoder_.request(picture.get(), imageVariant(picture->path, area_.scale));
  }
  for (const auto& finished : decoder_.takeFinished()) {
    SDL_Surface* surface = finished.second;
    auto found = decoding_.find(finished.first);
    // Null when the decode was forgotten or the picture has gone; the surface is then freed below
    // without becoming a texture.
    auto picture = found == decoding_.end() ? nullptr : found->second.lock();
    if (found != decoding_.end()) decoding_.erase(found);
    if (picture) heldTexture(pictures_, picture, [&] { return upload(*picture, surface); });
    SDL_FreeSurface(surface);
  }
}

SDL_Texture* Renderer::upload(const Picture& picture, SDL_Surface* surface) {
  if (!surface) {
    reportMissingPicture(imageVariant(picture.path, area_.scale));
    return nullptr;
  }
  // A picture that decoded but found no texture (too large for the device)
  // is no fault of its file, which stays.
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!texture)
    log("picture " + picture.path.string() + " could not be made a texture: " + SDL_GetError());
  return texture;
}

SDL_Texture* Renderer::imageTexture(const std::shared_ptr<const Picture>& picture) {
  if (!picture) return nullptr;
  return heldTexture(pictures_, picture, [&] {
    // Drawn before its decode has finished: wait for it rather than decode twice.
    const bool ahead = decoding_.erase(picture.get()) > 0;
    // take() also removes the surface from the decoder, so takeFinished() will not return it a
    // second time.
    SDL_Surface* surface = ahead ? decoder_.take(picture.get())
                                 : IMG_Load(imageVariant(picture->path, area_.scale).c_str());
    SDL_Texture* texture = upload(*picture, surface);
    SDL_FreeSurface(surface);
    return texture;
  });
}

SDL_Texture* Renderer::textTexture(const std::shared_ptr<TextRaster>& raster) {
  if (!raster || !raster->surface) return nullptr;
  return heldTexture(texts_, raster, [&] { return SDL_CreateTextureFromSurface(renderer_, raster->surface); });
}

void Renderer::pushClip(const Bounds& box) {
  // A nested clip can only narrow the one around it.
  Bounds clip = clips_.empty() ? box : clips_.back().intersect(box);
  // Triangles gathered so far belong to the old clip, so they are sent before it changes.
  flush();
  clips_.push_back(clip);
  applyClip();
}

void Renderer::popClip() {
  flush();
  // A pop without a push is ignored; otherwise the enclosing clip applies again.
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void Renderer::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Bounds& c = clips_.back();
  const float s = area_.scale;
  // Rounded outwards so that partly covered edge pixels stay visible: at scale 1 and origin 0,
  // 10.2 to 20.4 becomes 10 to 21, a width of 11.
  int x0 = static_cast<int>(std::floor((c.xMin - area_.originX) * s));
  int y0 = static_cast<int>(std::floor((c.yMin - area_.originY) * s));
  int x1 = static_cast<int>(std::ceil((c.xMax - area_.originX) * s));
  int y1 = static_cast<int>(std::ceil((c.yMax - area_.originY) * s));
  // A box whose maximum lies below its minimum gets size 0 instead of a negative one.
  SDL_Rect rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  SDL_RenderSetClipRect(renderer_, &rect);
}

}  // namespace engine
