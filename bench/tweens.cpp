// The tween manager's update against a hand-written loop doing the same work
// on nodes of its own, in turns. Two loads of 10,000 tweens:
// - alike: one easing (outQuad), three properties, all running throughout;
// - mixed: six easings, one to four properties, a third of them delayed, and
//   each started again from where it stopped when its run ends.
// The mark: the manager within 1.5 times the hand-written loop on the mixed load.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/report.h"
#include "engine/display/shapes.h"
#include "engine/motion/tween.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Easing;

constexpr int kTweens = 10000;
constexpr int kFramesPerRun = 300;
constexpr int kRuns = 15;
constexpr double kFrameMs = 1000.0 / 60;
constexpr std::array kEasings = {Easing::Linear,  Easing::OutQuad, Easing::InOutQuad,
                                 Easing::OutBack, Easing::InExpo,  Easing::OutElastic};
using Field = float engine::Node::*;
constexpr std::array<Field, 4> kFields = {&engine::Node::x, &engine::Node::y, &engine::Node::alpha,
                                          &engine::Node::rotation};

// One tween's plan, the same for both sides.
struct Plan {
  Easing easing = Easing::Linear;
  int properties = 1;
  double time = 0, delay = 0;
  bool restarts = false;
};

Plan planFor(int i, bool mixed) {
  if (!mixed) return {.easing = Easing::OutQuad, .properties = 3, .time = 1e12};
  return {.easing = kEasings[i % kEasings.size()],
          .properties = 1 + i % 4,
          .time = 200.0 + (i * 37) % 800,
          .delay = i % 3 == 0 ? 50.0 + (i * 13) % 250 : 0,
          .restarts = true};
}

// Where a run goes: alternately out and back, so that every restart moves.
float targetOf(int property, int run) {
  return run % 2 == 0 ? 100.0f * static_cast<float>(property + 1) : 0.0f;
}

engine::TweenOptions optionsFor(const Plan& plan, int run) {
  engine::TweenOptions options{.time = plan.time, .delay = plan.delay, .easing = plan.easing};
  std::optional<float>* slots[] = {&options.x, &options.y, &options.alpha, &options.rotation};
  for (int p = 0; p < plan.properties; ++p) *slots[p] = targetOf(p, run);
  return options;
}

class Managed {
 public:
  Managed(bool mixed) : root_(engine::newGroup(nullptr)) {
    for (int i = 0; i < kTweens; ++i) {
      nodes_.push_back(engine::newRect({.width = 10, .height = 10, .parent = root_.get()}));
      plans_.push_back(planFor(i, mixed));
      runs_.push_back(0);
      start(i);
    }
  }
  void update(double now) { tweens_.update(now); }
  float sum() const {
    float s = 0;
    for (auto& n : nodes_) s += n->x + n->alpha;
    return s;
  }

 private:
  void start(int i) {
    auto options = optionsFor(plans_[i], runs_[i]);
    if (plans_[i].restarts) options.onComplete = [this, i] {
      ++runs_[i];
      start(i);
    };
    tweens_.to(nodes_[i], std::move(options));
  }

  std::shared_ptr<engine::Group> root_;
  std::vector<std::shared_ptr<engine::Rect>> nodes_;
  std::vector<Plan> plans_;
  std::vector<int> runs_;
  engine::TweenManager tweens_;
};

// The same by hand: a flat record per tween, its start read when its delay ends.
class ByHand {
 public:
  ByHand(bool mixed) : root_(engine::newGroup(nullptr)) {
    for (int i = 0; i < kTweens; ++i) {
      nodes_.push_back(engine::newRect({.width = 10, .height = 10, .parent = root_.get()}));
      Lerp l{.node = nodes_.back().get(), .plan = planFor(i, mixed)};
      begin(l, 0);
      lerps_.push_back(l);
    }
  }
  void update(double now) {
    for (Lerp& l : lerps_) {
      if (now < l.startTime) continue;
      if (l.waiting) {
        for (int p = 0; p < l.plan.properties; ++p) l.from[p] = l.node->*kFields[p];
        l.waiting = false;
      }
      const double progress = (now - l.startTime) / l.plan.time;
      const float eased = progress < 1 ? engine::detail::curve(l.plan.easing, static_cast<float>(progress)) : 1;
      for (int p = 0; p < l.plan.properties; ++p) l.node->*kFields[p] = l.from[p] + (l.to[p] - l.from[p]) * eased;
      if (progress >= 1 && l.plan.restarts) {
        ++l.run;
        begin(l, now);
      }
    }
  }
  float sum() const {
    float s = 0;
    for (auto& n : nodes_) s += n->x + n->alpha;
    return s;
  }

 private:
  struct Lerp {
    engine::Node* node;
    Plan plan;
    int run = 0;
    double startTime = 0;
    bool waiting = true;
    std::array<float, 4> from{}, to{};
  };
  static void begin(Lerp& l, double now) {
    l.startTime = now + l.plan.delay;
    l.waiting = true;
    for (int p = 0; p < l.plan.properties; ++p) l.to[p] = targetOf(p, l.run);
  }

  std::shared_ptr<engine::Group> root_;
  std::vector<std::shared_ptr<engine::Rect>> nodes_;
  std::vector<Lerp> lerps_;
};

// Microseconds a frame, over one run of frames from `now` on.
template <class Side>
double runOf(Side& side, double& now) {
  const auto start = Clock::now();
  for (int f = 0; f < kFramesPerRun; ++f) {
    now += kFrameMs;
    side.update(now);
  }
  benchmark::DoNotOptimize(side.sum());
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFramesPerRun;
}

double compare(const char* load, bool mixed) {
  Managed managed(mixed);
  ByHand hand(mixed);
  double managedNow = 0, handNow = 0;
  runOf(managed, managedNow);  // warm: the first frames read the start values
  runOf(hand, handNow);
  std::vector<double> managedUs, handUs;
  for (int run = 0; run < kRuns; ++run) {
    handUs.push_back(runOf(hand, handNow));
    managedUs.push_back(runOf(managed, managedNow));
  }
  char what[160];
  std::snprintf(what, sizeof what, "%s load, %d tweens, one update a frame of %d frames a run", load, kTweens,
                kFramesPerRun);
  return bench::printComparison(what, "us a frame", "hand-written loop", handUs, managedUs);
}

}  // namespace

int main() {
  bench::begin("bench_tweens (TweenManager::update against a hand-written loop)");
  compare("alike", false);
  const double mixed = compare("mixed", true);
  bench::printMark("mixed load, manager over hand-written loop", mixed, "<=", 1.5);
  bench::printLoad();
  return 0;
}
