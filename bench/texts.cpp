// A frame of 50 unchanged texts: how many texts are rendered into glyphs
// again per frame (the figure `rendered_per_frame` should be 0), and what the
// frame costs.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/render/renderer.h"

namespace {

void UnchangedTexts(benchmark::State& state) {
  engine::setResourceFolder(std::filesystem::path(KELPRA_BINARY_DIR) / "resources");  // the game's fonts
  auto renderer = engine::Renderer::software(720, 1280);
  auto root = engine::newGroup(nullptr);
  for (int i = 0; i < 50; ++i) {
    auto text =
        engine::newText({.x = 360, .y = 20.0f + i * 25, .parent = root.get()},
                        {.text = "Gold " + std::to_string(i * 1000), .font = "Eras Demi ITC", .size = 40});
    text->fill = {1, 0.75f, 0, 1};
  }
  renderer->drawFrame(*root, {1, 1, 1, 1});
  auto before = engine::Text::rasterCount();
  for (auto _ : state) renderer->drawFrame(*root, {1, 1, 1, 1});
  state.counters["rendered_per_frame"] =
      static_cast<double>(engine::Text::rasterCount() - before) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(UnchangedTexts)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
