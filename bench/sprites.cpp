// Our nodes drawing N rotated, scaled and tinted sprites, against a plain
// SDL_RenderGeometry loop drawing the same quads, both with SDL's batching
// on, on the renderer the game draws headless with (SDL's software one,
// named as SDL names it), in runs of ten frames taken in turns. With 32-pixel
// sprites filling pixels is nearly all the cost; 2-pixel sprites leave the
// engine's own cost (the walk, the transforms, the vertices) to show.
// The mark: nodes within 1.15 times the plain loop.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "bench/report.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/display/image.h"
#include "engine/render/renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path spritePicture(int size) {
  auto file = std::filesystem::temp_directory_path() / ("kelpra-bench-sprite-" + std::to_string(size) + ".png");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 200, 80, 255));
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  return file;
}

struct Sprite {
  float x, y, scale, rotation;
  engine::Color tint;
};

// Everything comes from the index, with no random numbers, so each run draws the same scene.
// Sprite 100 lands at x = 3700 % 720 = 100 and y = 9100 % 1280 = 140, with scale 0.5, rotation 100
// and a green of about 0.63.
std::vector<Sprite> layout(int n) {
  std::vector<Sprite> sprites;
  for (int i = 0; i < n; ++i) {
    sprites.push_back({static_cast<float>((i * 37) % 720),
                       static_cast<float>((i * 91) % 1280),
                       0.5f + (i % 5) * 0.25f,
                       static_cast<float>(i % 360),
                       {1, (i % 3) / 3.0f + 0.3f, 0.5f, 0.8f}});
  }
  return sprites;
}

// The same quads by hand: corners around the centre, turned and scaled.
void drawRaw(SDL_Renderer* sdl, SDL_Texture* texture, const std::vector<Sprite>& sprites, float size) {
  // Two triangles that share the diagonal from corner 0 to corner 2.
  static const int quad[6] = {0, 1, 2, 0, 2, 3};
  for (const Sprite& s : sprites) {
    // The scale is folded into the cosine and sine, so one multiplication both turns and scales.
    // At 90 degrees, scale 0.5 and size 32, the corner (-16, -16) ends at (x + 8, y - 8).
    float r = s.rotation * 3.14159265f / 180, cs = std::cos(r) * s.scale, sn = std::sin(r) * s.scale;
    float h = size / 2;
    const float corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Color color = engine::vertexColor(s.tint, 1);
    SDL_Vertex v[4];
    for (int k = 0; k < 4; ++k) {
      v[k] = {{s.x + cs * corners[k][0] - sn * corners[k][1], s.y + sn * corners[k][0] + cs * corners[k][1]},
              color,
              {uv[k][0], uv[k][1]}};
    }
    SDL_RenderGeometry(sdl, texture, v, 4, quad, 6);
  }
}

constexpr int kFramesPerRun = 10;
constexpr int kRuns = 7;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void compare(int n, int size) {
  auto file = spritePicture(size);
  auto sprites = layout(n);
  auto renderer = engine::Renderer::software(720, 1280);
  auto root = engine::newGroup(nullptr);
  for (const Sprite& s : sprites) {
    auto image = engine::newImageIn({.width = static_cast<float>(size), .height = static_cast<float>(size),
                                     .parent = root.get()},
                                    file.parent_path(), file.filename().string());
    image->x = s.x;
    image->y = s.y;
    image->xScale = image->yScale = s.scale;
    image->rotation = s.rotation;
    image->fill = s.tint;
  }
  SDL_Renderer* sdl = renderer->sdl();
  SDL_Texture* texture = renderer->imageTexture(engine::sharedPicture(file));
  auto byNodes = [&] {
    const auto start = Clock::now();
    for (int f = 0; f < kFramesPerRun; ++f) renderer->drawFrame(*root, {1, 1, 1, 1});
    return msSince(start) / kFramesPerRun;
  };
  auto byHand = [&] {
    const auto start = Clock::now();
    for (int f = 0; f < kFramesPerRun; ++f) {
      SDL_SetRenderDrawColor(sdl, 255, 255, 255, 255);
      SDL_RenderClear(sdl);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      drawRaw(sdl, texture, sprites, static_cast<float>(size));
      SDL_RenderFlush(sdl);
    }
    return msSince(start) / kFramesPerRun;
  };
  byNodes();  // the textures are made on the first frame
  std::vector<double> nodes, raw;
  for (int run = 0; run < kRuns; ++run) {
    if (run % 2 == 0) {
      nodes.push_back(byNodes());
      raw.push_back(byHand());
    } else {
      raw.push_back(byHand());
      nodes.push_back(byNodes());
    }
  }
  char what[160];
  std::snprintf(what, sizeof what, "%d sprites of %d px on %s, 720 x 1280, %d frames a run", n, size,
                renderer->name().c_str(), kFramesPerRun);
  const double ratio = bench::printComparison(what, "ms a frame", "plain SDL_RenderGeometry loop", raw, nodes);
  bench::printMark("nodes over the plain loop", ratio, "<=", 1.15);
}

}  // namespace

int main() {
  bench::begin("bench_sprites");
  compare(2000, 32);
  compare(10000, 32);
  compare(10000, 2);
  bench::printLoad();
  return 0;
}
