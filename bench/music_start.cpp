// What a music start costs the frames, measured two ways.
//
// 1. The mixer alone, in this process, on SDL's silent ("dummy") audio driver
//    with the buffer of a window (1024 frames) and of a headless run (64):
//    "sea" plays, and on frame 20 of 90 (60 a second) "battle" is asked for,
//    as at the hook-set. Every call into the mixer on the main thread is timed
//    (load, play, dispatchFinished, isPlaying), and the audio callback's
//    intervals are logged while the track decodes. The game's mixer
//    (engine::audio::SdlMixer) runs in turns with the reference: SDL_mixer's
//    own loader (Mix_LoadWAV) on a worker thread, the chunk then played on
//    the main thread, with Mix_Playing asked each frame.
//    Marks: no call waits over 1 ms; no callback interval over two buffers.
// 2. The real game, headless and in a window: the same trip to the water with
//    three casts (same seed and script), with its music and with none
//    (--dev muteMusic=true), in turns. Frames are matched by the game's clock
//    from --frame-times; the figure is each frame's shortest over the runs with
//    music less its shortest without (on a shared machine other work only ever
//    lengthens a frame; the medians are printed beside). Mark (headless): no
//    frame over 2 ms more.

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "bench/display.h"
#include "bench/fishing_trip.h"
#include "bench/frame_times.h"
#include "bench/report.h"
#include "engine/audio/sdl_mixer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Times every call into the mixer made through it.
struct CallTimer {
  double longestMs = 0;
  template <class F>
  auto operator()(F&& call) {
    const auto start = Clock::now();
    if constexpr (std::is_void_v<decltype(call())>) {
      call();
      longestMs = std::max(longestMs, msBetween(start, Clock::now()));
    } else {
      auto result = call();
      longestMs = std::max(longestMs, msBetween(start, Clock::now()));
      return result;
    }
  }
};

// The audio callback's times, written on SDL's audio thread.
struct Callbacks {
  static constexpr int kMost = 1 << 16;
  std::vector<Clock::time_point> at = std::vector<Clock::time_point>(kMost);
  std::atomic<int> count = 0;
  static void record(void* self, Uint8*, int) {
    auto* callbacks = static_cast<Callbacks*>(self);
    const int i = callbacks->count.load(std::memory_order_relaxed);
    if (i >= kMost) return;
    callbacks->at[i] = Clock::now();
    callbacks->count.store(i + 1, std::memory_order_release);
  }
  // The longest interval between callbacks of which one fell in [from, to].
  double longestGapMs(Clock::time_point from, Clock::time_point to) const {
    double longest = 0;
    const int n = count.load(std::memory_order_acquire);
    for (int i = 1; i < n; ++i)
      if (at[i] >= from && at[i - 1] <= to) longest = std::max(longest, msBetween(at[i - 1], at[i]));
    return longest;
  }
};

struct StartFigures {
  double longestCallMs = 0;   // on the main thread, from the request to 30 frames after the track sounds
  double longestGapMs = 0;    // between audio callbacks while the track decoded
  double quietGapMs = 0;      // the same over the frames before it was asked for
  double decodeMs = 0;        // from the request to the track sounding
};

constexpr int kStartFrame = 20, kFrames = 90;
// Halted on every frame, as an effect's channel is during a fight (the reel's
// ticks): a call that takes the mixer's lock.
constexpr int kEffectChannel = 5;
const auto kNever = Clock::time_point{};

// Waits for "sea" to sound, so that the frames before the start have nothing to decode.
void seaPlaying(engine::audio::SdlMixer& mixer) {
  for (int i = 0; i < 500 && Mix_Playing(0) == 0; ++i) {
    mixer.dispatchFinished();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// One music start with the game's mixer.
StartFigures gameStart(const fs::path& music, int bufferFrames) {
  engine::audio::SdlMixer mixer(bufferFrames);
  Callbacks callbacks;
  Mix_SetPostMix(&Callbacks::record, &callbacks);
  StartFigures figures;
  CallTimer timed;
  mixer.play(1, mixer.load(music / "sea.mp3"), {.loops = -1, .fadeInMs = 2000});
  seaPlaying(mixer);
  engine::audio::SoundId battle = 0;
  Clock::time_point begun = Clock::now(), asked{}, sounding{};
  for (int frame = 0; frame < kFrames; ++frame) {
    const auto due = Clock::now() + std::chrono::microseconds(16667);
    if (frame < kStartFrame) timed.longestMs = 0;  // "sea" is still settling in
    timed([&] { mixer.dispatchFinished(); });
    timed([&] { mixer.stop(kEffectChannel); });
    if (frame == kStartFrame) {
      asked = Clock::now();
      battle = timed([&] { return mixer.load(music / "battle.mp3"); });
      timed([&] { return mixer.play(2, battle, {.loops = -1, .fadeInMs = 2000}); });
    }
    const bool playing = timed([&] { return mixer.isPlaying(2); });
    if (frame > kStartFrame && playing && sounding == kNever && Mix_Playing(1) != 0) sounding = Clock::now();
    std::this_thread::sleep_until(due);
  }
  figures.longestCallMs = timed.longestMs;
  figures.decodeMs = sounding == kNever ? -1 : msBetween(asked, sounding);
  figures.longestGapMs = callbacks.longestGapMs(asked, sounding == kNever ? Clock::now() : sounding);
  figures.quietGapMs = callbacks.longestGapMs(begun, asked);
  Mix_SetPostMix(nullptr, nullptr);
  mixer.release(battle);
  return figures;
}

// The same start with SDL_mixer decoding the track on a worker thread.
StartFigures referenceStart(const fs::path& music, int bufferFrames) {
  engine::audio::SdlMixer device(bufferFrames);  // opens the device the same way
  Callbacks callbacks;
  Mix_SetPostMix(&Callbacks::record, &callbacks);
  StartFigures figures;
  CallTimer timed;
  device.play(1, device.load(music / "sea.mp3"), {.loops = -1, .fadeInMs = 2000});
  seaPlaying(device);
  std::atomic<Mix_Chunk*> decoded = nullptr;
  std::thread worker;
  Mix_Chunk* battle = nullptr;
  Clock::time_point begun = Clock::now(), asked{}, sounding{};
  for (int frame = 0; frame < kFrames; ++frame) {
    const auto due = Clock::now() + std::chrono::microseconds(16667);
    if (frame < kStartFrame) timed.longestMs = 0;
    timed([&] { device.dispatchFinished(); });
    timed([&] { return Mix_HaltChannel(kEffectChannel - 1); });
    if (frame == kStartFrame) {
      asked = Clock::now();
      worker = std::thread([&] { decoded = Mix_LoadWAV((music / "battle.mp3").c_str()); });
    }
    if (battle == nullptr && decoded != nullptr) {
      battle = decoded;
      timed([&] { return Mix_FadeInChannel(1, battle, -1, 2000); });
      sounding = Clock::now();
    }
    timed([&] { return Mix_Playing(1); });
    std::this_thread::sleep_until(due);
  }
  if (worker.joinable()) worker.join();
  figures.longestCallMs = timed.longestMs;
  figures.decodeMs = sounding == kNever ? -1 : msBetween(asked, sounding);
  figures.longestGapMs = callbacks.longestGapMs(asked, sounding == kNever ? Clock::now() : sounding);
  figures.quietGapMs = callbacks.longestGapMs(begun, asked);
  Mix_SetPostMix(nullptr, nullptr);
  if (battle == nullptr) battle = decoded;
  if (battle != nullptr) Mix_FreeChunk(battle);
  return figures;
}

bool mixerAlone(const fs::path& music) {
  std::printf("1. the mixer alone, SDL's dummy audio driver, 44.1 kHz\n");
  bool holds = true;
  for (int bufferFrames : {engine::audio::SdlMixer::kWindowBufferFrames, engine::audio::SdlMixer::kHeadlessBufferFrames}) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_Init(SDL_INIT_TIMER);
    std::vector<double> gameCall, referenceCall, gameGap, referenceGap, gameQuiet, referenceQuiet, gameDecode,
        referenceDecode;
    constexpr int kRuns = 5;
    for (int run = 0; run < kRuns; ++run) {
      auto one = [&](bool game) {
        StartFigures f = game ? gameStart(music, bufferFrames) : referenceStart(music, bufferFrames);
        (game ? gameCall : referenceCall).push_back(f.longestCallMs);
        (game ? gameGap : referenceGap).push_back(f.longestGapMs);
        (game ? gameQuiet : referenceQuiet).push_back(f.quietGapMs);
        (game ? gameDecode : referenceDecode).push_back(f.decodeMs);
      };
      if (run % 2 == 0) {
        one(true);
        one(false);
      } else {
        one(false);
        one(true);
      }
    }
    SDL_Quit();
    const double bufferMs = 1000.0 * bufferFrames / 44100;
    char what[160];
    std::snprintf(what, sizeof what, "buffer of %d frames (%.2f ms): longest main-thread call into the mixer",
                  bufferFrames, bufferMs);
    bench::printComparison(what, "ms", "SDL_mixer decoding on a worker", referenceCall, gameCall);
    bench::printComparison("longest interval between audio callbacks while the track decodes", "ms",
                           "SDL_mixer decoding on a worker", referenceGap, gameGap);
    bench::printComparison("the same over the frames before the request, nothing decoding", "ms",
                           "SDL_mixer decoding on a worker", referenceQuiet, gameQuiet);
    bench::printComparison("from the request to the track playing", "ms", "SDL_mixer decoding on a worker",
                           referenceDecode, gameDecode);
    holds &= bench::printMark("longest main-thread call into the mixer, worst run, ms",
                              *std::max_element(gameCall.begin(), gameCall.end()), "<=", 1);
    holds &= bench::printMark("longest audio callback interval over its buffer, worst run",
                              *std::max_element(gameGap.begin(), gameGap.end()) / bufferMs, "<=", 2);
  }
  return holds;
}

// The game's trip to the water and three casts, with its music or without.
bench::FrameTimes trip(const bench::TripBench& trips, bool music, bool headless, int run) {
  const std::string name = std::string(headless ? "headless" : "window") + (music ? "-music-" : "-muted-") +
                           std::to_string(run);
  const std::string script = bench::writeScript((trips.work / "trip.txt").string(), bench::kToTheWater + "autoplay 3\nquit\n");
  const std::string frames = (trips.work / (name + "-frames.txt")).string();
  const fs::path profile = trips.work / (name + "-profile");
  fs::remove_all(profile);
  std::vector<std::string> argv = bench::gameCommand(trips.build, profile.string(), script);
  argv.insert(argv.end(), {"--frame-times", frames});
  if (headless) argv.push_back("--headless");
  if (!music) argv.insert(argv.end(), {"--dev", "muteMusic=true"});
  // A window keeps to the wall clock: three casts take a minute or two.
  bench::runAtMost(argv, (trips.work / (name + ".log")).string(), bench::kToTheWaterMs + 240000);
  return bench::readFrameTimes(frames);
}

// Frames matched by the game's clock: each one's shortest, or median, over the runs.
// Frames that waited for the network in any run are left out: their time is
// the network's.
std::map<double, double> byClock(const std::vector<bench::FrameTimes>& runs, bool shortest,
                                 std::map<double, std::string>& scenes, std::set<double>& waited) {
  std::map<double, std::vector<double>> all;
  for (const auto& run : runs)
    for (const auto& frame : run.frames) {
      all[frame.clock].push_back(frame.ms);
      if (frame.entersScene) scenes[frame.clock] = frame.scene;
      if (frame.waitedOnNetwork) waited.insert(frame.clock);
    }
  for (double clock : waited) all.erase(clock);
  std::map<double, double> figures;
  for (auto& [clock, ms] : all) {
    if (ms.size() != runs.size()) continue;
    const bench::Spread spread = bench::spreadOf(ms);
    figures[clock] = shortest ? spread.low : spread.median;
  }
  return figures;
}

bool headlessGame(const bench::TripBench& trips) {
  constexpr int kRuns = 5;
  std::vector<bench::FrameTimes> withMusic, muted;
  for (int run = 0; run < kRuns; ++run) {
    withMusic.push_back(trip(trips, true, true, run));
    muted.push_back(trip(trips, false, true, run));
  }
  std::map<double, std::string> entries;
  std::set<double> waited;
  const auto on = byClock(withMusic, true, entries, waited), off = byClock(muted, true, entries, waited);
  const auto onMedian = byClock(withMusic, false, entries, waited), offMedian = byClock(muted, false, entries, waited);
  double worst = -1e9, worstClock = 0;
  size_t matched = 0;
  for (const auto& [clock, ms] : on) {
    auto other = off.find(clock);
    if (other == off.end() || waited.contains(clock)) continue;
    ++matched;
    if (ms - other->second > worst) {
      worst = ms - other->second;
      worstClock = clock;
    }
  }
  if (matched == 0) {
    std::printf("cannot run: the game wrote no frames (see %s)\n", trips.work.c_str());
    return false;
  }
  std::printf("2. the game headless (renderer %s), the trip to the water and three casts, %d runs each in turns,\n"
              "   frames matched by the game's clock (%zu of them; %zu that waited for the network left out),\n"
              "   each frame's shortest over the runs (median in brackets):\n",
              withMusic.front().renderer.c_str(), kRuns, matched, waited.size());
  for (const auto& [clock, scene] : entries) {
    auto a = on.find(clock), b = off.find(clock);
    if (a == on.end() || b == off.end() || waited.contains(clock)) continue;
    std::printf("    first frame of %s at %.0f ms: %.2f ms with music, %.2f ms without, %+.2f ms (%.2f, %.2f)\n",
                scene.c_str(), clock, a->second, b->second, a->second - b->second, onMedian.at(clock),
                offMedian.at(clock));
  }
  std::printf("    the frame that music costs most: at %.0f ms, %+.2f ms (%.2f with, %.2f without; medians %.2f, %.2f)\n",
              worstClock, worst, on.at(worstClock), off.at(worstClock), onMedian.at(worstClock),
              offMedian.at(worstClock));
  bench::printMark("headless, a frame with music over the same frame without, ms", worst, "<=", 2);
  return true;
}

// In a window the clock keeps to the wall clock, so frames do not match one
// for one: each scene's first second (where its music starts) is compared by
// its longest frame, and the whole trip by its longest and 99th percentile.
bool windowGame(const bench::TripBench& trips) {
  bench::Display display;
  if (display.name().empty()) {
    std::printf("cannot run: no display, and Xvfb did not start\n");
    return false;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card here: the mixer still decodes and mixes
  constexpr int kRuns = 2;
  std::vector<double> longestOn, longestOff, p99On, p99Off;
  std::map<std::string, std::vector<double>> entryOn, entryOff;  // by "N. scene", in the order they came
  std::string renderer;
  for (int run = 0; run < kRuns; ++run) {
    for (bool music : {true, false}) {
      bench::FrameTimes times = trip(trips, music, false, run);
      renderer = times.renderer;
      std::vector<double> ms;
      for (const auto& frame : times.frames) ms.push_back(frame.ms);
      (music ? longestOn : longestOff).push_back(bench::percentile(ms, 1));
      (music ? p99On : p99Off).push_back(bench::percentile(ms, 0.99));
      int entries = 0;
      for (size_t i = 0; i < times.frames.size(); ++i) {
        if (!times.frames[i].entersScene) continue;
        double longest = 0;
        for (size_t k = i; k < std::min(times.frames.size(), i + 60); ++k) longest = std::max(longest, times.frames[k].ms);
        const std::string key = std::to_string(++entries) + ". " + times.frames[i].scene;
        (music ? entryOn : entryOff)[key].push_back(longest);
      }
    }
  }
  std::printf("3. the game in a window on %s, renderer %s, SDL's dummy audio driver, the same trip:\n",
              display.described().c_str(), renderer.c_str());
  for (const auto& [key, on] : entryOn) {
    auto off = entryOff.find(key);
    if (off == entryOff.end() || off->second.size() != on.size()) continue;
    bench::printComparison("longest of the first 60 frames of scene " + key, "ms", "muted (--dev muteMusic=true)",
                           off->second, on);
  }
  bench::printComparison("longest frame of the trip", "ms", "muted (--dev muteMusic=true)", longestOff, longestOn);
  bench::printComparison("99th percentile frame of the trip", "ms", "muted (--dev muteMusic=true)", p99Off, p99On);
  return true;
}

}  // namespace

int main() {
  bench::begin("bench_music_start");
  const fs::path music = fs::path(KELPRA_BINARY_DIR) / "resources" / "music";
  if (!fs::exists(music / "sea.mp3") || !fs::exists(music / "battle.mp3")) {
    std::printf("cannot run: no music in %s (build the game first)\n", music.c_str());
    return 1;
  }
  mixerAlone(music);
  bench::printLoad();
  const bench::TripBench trips("music");
  bool ran = headlessGame(trips);
  bench::printLoad();
  ran &= windowGame(trips);
  bench::printLoad();
  std::printf("work folder: %s\n", trips.work.c_str());
  return ran ? 0 : 1;
}
