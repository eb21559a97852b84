// Frame time around a music start, as at the hook-set when "battle" starts
// over "sea": frames of 1/60 s, the track asked for on one of them. Read
// `worst_frame_ms` (the longest frame's work, which must stay well inside
// 16.7 ms), `frames_to_sound` (frames until the track is heard) and, for
// comparison, `decode_ms`: decoding the track whole, which a frame used to
// pay for.

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/audio/sdl_mixer.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void MusicStartFrame(benchmark::State& state) {
  const auto music = std::filesystem::path(KELPRA_BINARY_DIR) / "resources" / "music";
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SDL_Init(SDL_INIT_TIMER);
  double worst = 0, framesToSound = 0, decode = 0;
  {
    engine::audio::SdlMixer mixer(engine::audio::SdlMixer::kHeadlessBufferFrames);
    mixer.play(1, mixer.load(music / "sea.mp3"), {.loops = -1, .fadeInMs = 2000});
    for (auto _ : state) {
      engine::audio::SoundId battle = 0;
      int startFrame = 20, heardFrame = -1;
      for (int frame = 0; frame < 120; ++frame) {
        auto due = Clock::now() + std::chrono::microseconds(16667);
        auto start = Clock::now();
        mixer.dispatchFinished();
        if (frame == startFrame) {
          battle = mixer.load(music / "battle.mp3");
          mixer.play(2, battle, {.loops = -1, .fadeInMs = 2000});
        }
        worst = std::max(worst, msSince(start));
        if (heardFrame < 0 && battle != 0 && Mix_Playing(1) != 0) heardFrame = frame;
        std::this_thread::sleep_until(due);
      }
      framesToSound = heardFrame - startFrame;
      mixer.release(battle);
      state.SetIterationTime(worst / 1000);

      auto start = Clock::now();
      Mix_FreeChunk(Mix_LoadWAV((music / "battle.mp3").c_str()));
      decode = msSince(start);
    }
  }
  SDL_Quit();
  state.counters["worst_frame_ms"] = worst;
  state.counters["frames_to_sound"] = framesToSound;
  state.counters["decode_ms"] = decode;
}

}  // namespace

BENCHMARK(MusicStartFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
