// The update cost of 10,000 running tweens against a hand-written lerp loop
// over the same nodes. The figure to read is `ratio`; the goal is at most 1.5.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/display/shapes.h"
#include "engine/motion/tween.h"

namespace {

constexpr int kTweens = 10000;
using Clock = std::chrono::steady_clock;

void Tweens(benchmark::State& state) {
  auto root = engine::newGroup(nullptr);
  std::vector<std::shared_ptr<engine::Rect>> nodes;
  for (int i = 0; i < kTweens; ++i)
    nodes.push_back(engine::newRect({.width = 10, .height = 10, .parent = root.get()}));
  engine::TweenManager tweens;
  // Long tweens, so that every one of them is running throughout.
  for (auto& node : nodes) {
    tweens.to(node, {.time = 1e12, .easing = engine::Easing::OutQuad, .x = 700, .y = 1200, .alpha = 0});
  }
  // The same work by hand: each node has its own start and length, eased and
  // lerped on three properties.
  struct Lerp {
    engine::Node* node;
    double start, time;
    float x0, y0, a0, x1, y1, a1;
  };
  std::vector<Lerp> lerps;
  for (auto& node : nodes) lerps.push_back({node.get(), 0, 1e12, 0, 0, 1, 700, 1200, 0});

  double now = 0, managed = 0, hand = 0;
  for (auto _ : state) {
    now += 16.67;
    auto t0 = Clock::now();
    tweens.update(now);
    auto t1 = Clock::now();
    for (Lerp& l : lerps) {
      float t = engine::ease(engine::Easing::OutQuad, static_cast<float>((now - l.start) / l.time));
      l.node->x = l.x0 + (l.x1 - l.x0) * t;
      l.node->y = l.y0 + (l.y1 - l.y0) * t;
      l.node->alpha = l.a0 + (l.a1 - l.a0) * t;
    }
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    managed += std::chrono::duration<double>(t1 - t0).count();
    hand += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["tweens_us"] = managed * 1e6 / static_cast<double>(state.iterations());
  state.counters["lerp_us"] = hand * 1e6 / static_cast<double>(state.iterations());
  state.counters["ratio"] = managed / hand;
}

}  // namespace

BENCHMARK(Tweens)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
