// Headless virtual time: ten minutes of a busy scene (tweens restarting,
// timers at the fishing scene's rhythms, sparks, a counter text changing),
// run frame by frame as the headless loop runs it. The figure to read is
// `times_real_time`; the goal is at least 100 (ten minutes in under six seconds).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/audio/fake_mixer.h"
#include "engine/device/fake_device.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/net/fake_http_client.h"
#include "engine/runtime/runtime.h"

namespace {

using namespace engine;

// A scene that keeps itself busy after create: tweens restart themselves through swim, while
// timers change the text, draw random numbers and start the sparks. Its callbacks capture this and
// use rt_, so the Runtime must outlive the scene.
class Busy : public Scene {
 public:
  explicit Busy(Runtime& rt) : rt_(rt) {}
  void create(const nlohmann::json&) override {
    for (int i = 0; i < 300; ++i) {
      auto fish = newRect({.x = static_cast<float>(i * 2),
                           .y = static_cast<float>(i * 4),
                           .width = 20,
                           .height = 10,
                           .parent = &view()});
      swim(fish, i);
    }
    counter_ =
        newText({.x = 360, .y = 60, .parent = &view()}, {.text = "0", .font = "Eras Demi ITC", .size = 40});
    rt_.timers().start(
        500, [this](const TimerEvent& e) { counter_->setText(std::to_string(e.count * 10)); }, 0);
    rt_.timers().start(
        33, [this](const TimerEvent&) { line_ = rt_.random().range(0, 1000); }, 0);
    // The drawn number is dropped, but the draw still advances the generator that swim takes its
    // targets from.
    rt_.timers().start(
        100, [this](const TimerEvent&) { rt_.random().range(0, 100); }, 0);
    ParticleKind spark{.image = "images/particle/fireball_red.png",
                       .imageWidth = 64,
                       .imageHeight = 64,
                       .speed = 80,
                       .speedVariation = 360,
                       .scaleGrowth = 0.5f,
                       .life = 1500,
                       .rate = 30,
                       .duration = 400};
    sparks_ = rt_.newEmitter(&view(), {spark, spark});
    rt_.timers().start(
        3000, [this](const TimerEvent&) { sparks_->start(rt_.now()); }, 0);
  }

 private:
  // Each finished tween calls swim again with the same fish and i, so a fish keeps its pace but
  // gets a new target and angle. The remainder is taken before the multiplication: i = 0 gives
  // 400, i = 6 gives 1000 and i = 7 is back at 400. The callback holds a shared_ptr to the fish.
  void swim(const std::shared_ptr<Rect>& fish, int i) {
    rt_.tweens().to(fish, {.time = 400.0 + i % 7 * 100,
                           .easing = Easing::InOutQuad,
                           .x = static_cast<float>(rt_.random().range(0, 720)),
                           .rotation = static_cast<float>(rt_.random().range(-30, 30)),
                           .onComplete = [this, fish, i] { swim(fish, i); }});
  }
  Runtime& rt_;
  std::shared_ptr<Text> counter_;
  std::shared_ptr<Emitter> sparks_;
  int line_ = 0;
};

void TenMinutes(benchmark::State& state) {
  constexpr double kMinutes = 10;
  for (auto _ : state) {
    Options options;
    options.headless = true;
    auto device = std::make_unique<device::FakeDevice>();
    // Must be set before the device is moved into the Runtime below.
    device->resources = std::filesystem::path(KELPRA_BINARY_DIR) / "resources";  // the counter's font
    Runtime rt(options,
               Devices{std::make_unique<audio::FakeMixer>(), std::make_unique<net::FakeHttpClient>(),
                       std::move(device)},
               720, 1280);
    rt.scenes().define("busy", [&rt] { return std::make_unique<Busy>(rt); });
    rt.gotoScene("busy");
    // Timing starts here, so building the Runtime and the gotoScene call are left out. The loop
    // ends on the Runtime's own clock, at 10 * 60 * 1000 = 600000 ms.
    auto start = std::chrono::steady_clock::now();
    while (rt.now() < kMinutes * 60 * 1000) rt.advance(Runtime::kFrameMs);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["wall_s"] = wall;
    // Simulated seconds over wall seconds: 600 / 6 gives 100.
    state.counters["times_real_time"] = kMinutes * 60 / wall;
  }
}

}  // namespace

// Manual time reports what SetIterationTime was given, not the set-up around it.
BENCHMARK(TenMinutes)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
