// Our nodes drawing N rotated, scaled and tinted sprites, against a plain
// SDL_RenderGeometry loop drawing the same quads, both with SDL's batching on.
// The figure to read is `ratio` (nodes / raw); the goal is at most 1.15.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/display/image.h"
#include "engine/render/renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Writes a 32 by 32 picture of one opaque colour under a fixed name in the temporary folder, so
// each call replaces the last one's file. Both sides of the benchmark draw this picture.
std::filesystem::path spritePicture() {
  auto file = std::filesystem::temp_directory_path() / "kelpra-bench-sprite.png";
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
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

void Sprites(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto file = spritePicture();
  auto sprites = layout(n);
  auto renderer = engine::Renderer::software(720, 1280);
  auto root = engine::newGroup(nullptr);
  for (const Sprite& s : sprites) {
    auto image = engine::newImageIn({.width = 32, .height = 32, .parent = root.get()}, file.parent_path(),
                                    file.filename().string());
    image->x = s.x;
    image->y = s.y;
    image->xScale = image->yScale = s.scale;
    image->rotation = s.rotation;
    image->fill = s.tint;
  }
  SDL_Renderer* sdl = renderer->sdl();
  // Fetched before the loop, so that the raw side's time holds no picture loading.
  SDL_Texture* texture = renderer->imageTexture(engine::sharedPicture(file));
  double nodes = 0, raw = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    renderer->drawFrame(*root, {1, 1, 1, 1});
    auto t1 = Clock::now();
    SDL_SetRenderDrawColor(sdl, 255, 255, 255, 255);
    SDL_RenderClear(sdl);
    // The tints have an alpha of 0.8, which shows only when the texture blends.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    drawRaw(sdl, texture, sprites, 32);
    // With batching on, SDL only queues the draws; without the flush, t2 could be taken before
    // they are carried out.
    SDL_RenderFlush(sdl);
    auto t2 = Clock::now();
    nodes += std::chrono::duration<double>(t1 - t0).count();
    raw += std::chrono::duration<double>(t2 - t1).count();
    // Only the nodes' time is reported as the benchmark's own; the raw loop's shows in the
    // counters alone.
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["nodes_ms"] = nodes * 1000 / static_cast<double>(state.iterations());
  state.counters["raw_ms"] = raw * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = nodes / raw;
}

}  // namespace

BENCHMARK(Sprites)->Arg(2000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
