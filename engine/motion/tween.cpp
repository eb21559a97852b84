#include "engine/motion/tween.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace engine {
namespace {

using Field = float Node::*;

// The properties a tween can move, in the order of TweenOptions.
constexpr Field kProperties[] = {&Node::x,        &Node::y,     &Node::xScale, &Node::yScale,
                                 &Node::rotation, &Node::alpha, &Node::width,  &Node::height};

template <class F>
void forEachProperty(const TweenOptions& o, F&& f) {
  const std::optional<float>* values[] = {&o.x,        &o.y,     &o.xScale, &o.yScale,
                                          &o.rotation, &o.alpha, &o.width,  &o.height};
  for (std::uint8_t i = 0; i < std::size(values); ++i) {
    if (values[i]->has_value()) f(i, **values[i]);
  }
}

float& field(Node& node, std::uint8_t property) {
  return node.*kProperties[property];
}

std::uint32_t offsetIn(Node& node, const float& value) {
  return static_cast<std::uint32_t>(reinterpret_cast<const char*>(&value) -
                                    reinterpret_cast<const char*>(&node));
}

float& at(Node* node, std::uint32_t offset) {
  return *reinterpret_cast<float*>(reinterpret_cast<char*>(node) + offset);
}

// Inline, so that with a known count the plain walk gets it unrolled.
template <class Channel>
[[gnu::always_inline]] inline void lerp(Node* target, const Channel* c, std::uint8_t count, float eased) {
  for (std::uint8_t i = 0; i < count; ++i) at(target, c[i].offset) = c[i].valueAt(eased);
}

constexpr std::size_t kEasings = static_cast<std::size_t>(Easing::OutElastic) + 1;

}  // namespace

std::uint64_t TweenManager::shapeKey(const Shape& shape) {
  std::uint64_t key;
  std::memcpy(&key, &shape, sizeof key);
  return key;
}

TweenManager::Tween& TweenManager::add(Node& node, double time, double delay, Easing easing, int iterations,
                                       bool yoyo, std::function<void()> onComplete) {
  Tween tween;
  tween.handle = TweenHandle(next_++);
  tween.target = &node;
  tween.id = node.nodeId();
  tween.startTime = now_ + std::max(0.0, delay);
  tween.time = std::max(0.0, time);
  tween.shape.easing = easing;
  // A run of no time cannot repeat: it would never let the clock move on.
  tween.runsLeft = tween.time > 0 ? iterations : 1;
  tween.yoyo = yoyo;
  if (onComplete) tween.callbacks = std::make_unique<Callbacks>(Callbacks{std::move(onComplete)});
  tween.firstChannel = static_cast<std::uint32_t>(channels_.size());
  tween.shape.done = node.removed();  // update() looks again only after a removal
  auto& list = updating_ ? added_ : tweens_;
  list.push_back(std::move(tween));
  return list.back();
}

TweenHandle TweenManager::to(const std::shared_ptr<Node>& node, TweenOptions options) {
  if (!node) return {};
  Tween& tween = add(*node, options.time, options.delay, options.easing, options.iterations, options.yoyo,
                     std::move(options.onComplete));
  forEachProperty(options, [&](std::uint8_t property, float end) {
    channels_.push_back(Channel::between(offsetIn(*node, field(*node, property)), 0, end));
    ++tween.shape.channelCount;
  });
  return tween.handle;
}

TweenHandle TweenManager::from(const std::shared_ptr<Node>& node, TweenOptions options) {
  if (!node) return {};
  Tween& tween = add(*node, options.time, options.delay, options.easing, options.iterations, options.yoyo,
                     std::move(options.onComplete));
  forEachProperty(options, [&](std::uint8_t property, float start) {
    float& v = field(*node, property);
    channels_.push_back(Channel::between(offsetIn(*node, v), start, v));
    v = start;
    ++tween.shape.channelCount;
  });
  tween.shape.waiting = false;  // the start values are set; a delay only holds them
  return tween.handle;
}

TweenHandle TweenManager::value(Node& owner, ValueTweenOptions options) {
  Tween& tween = add(owner, options.time, options.delay, options.easing, options.iterations, options.yoyo,
                     std::move(options.onComplete));
  channels_.push_back(Channel::between(0, options.from, options.to));
  tween.shape.channelCount = 1;
  tween.shape.waiting = false;
  tween.shape.isValue = true;
  if (options.onStep) {
    if (!tween.callbacks) tween.callbacks = std::make_unique<Callbacks>();
    tween.callbacks->onStep = std::move(options.onStep);
  }
  return tween.handle;
}

TweenManager::Tween* TweenManager::find(TweenHandle handle) {
  // Both lists are in handle order: handles only grow and tweens are appended.
  for (auto* list : {&tweens_, &added_}) {
    auto it = std::lower_bound(list->begin(), list->end(), handle,
                               [](const Tween& t, TweenHandle h) { return t.handle < h; });
    if (it != list->end() && it->handle == handle) return &*it;
  }
  return nullptr;
}

void TweenManager::cancel(TweenHandle handle) {
  if (Tween* tween = find(handle)) tween->shape.done = true;
  if (updating_) cancelledWhileUpdating_.push_back(handle);
}

void TweenManager::cancelAll() {
  for (auto* list : {&tweens_, &added_}) {
    for (Tween& t : *list) cancel(t.handle);
  }
}

bool TweenManager::isRunning(TweenHandle handle) const {
  auto* tween = const_cast<TweenManager*>(this)->find(handle);
  return tween && !tween->shape.done;
}

template <Easing E, int N>
TweenManager::Tween* TweenManager::stepPlainly(Tween* it, Tween* end, Channel* channels,
                                               const std::uint32_t* generations, double now) {
  const std::uint64_t plain = shapeKey(Shape{.channelCount = N, .easing = E, .waiting = false});
  for (; it != end; ++it) {
    Tween& t = *it;
    if (shapeKey(t.shape) != plain || generations[t.id.index] != t.id.generation || now < t.startTime) break;
    const double progress = (now - t.startTime) / t.time;
    if (!(progress < 1)) break;
    const float eased = detail::curve(E, static_cast<float>(progress));
    lerp(t.target, channels + t.firstChannel, N, eased);
  }
  return it;
}

TweenManager::Tween* TweenManager::stepPlainRun(Tween* it, Tween* end, Channel* channels,
                                                const std::uint32_t* generations, double now) {
  using Step = Tween* (*)(Tween*, Tween*, Channel*, const std::uint32_t*, double);
  constexpr std::size_t kMostChannels = 3;  // the usual tweens; those of more take the full step
  // One walk for each easing and count, picked once for a run of like tweens.
  static constexpr auto steps = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Step, sizeof...(I)>{
        &stepPlainly<static_cast<Easing>(I / kMostChannels), static_cast<int>(I % kMostChannels) + 1>...};
  }
  (std::make_index_sequence<kEasings * kMostChannels>{});
  const Shape& shape = it->shape;
  if (shape.done || shape.waiting || shape.isValue || shape.channelCount == 0 ||
      shape.channelCount > kMostChannels)
    return it;
  return steps[static_cast<std::size_t>(shape.easing) * kMostChannels + shape.channelCount - 1](
      it, end, channels, generations, now);
}

bool TweenManager::finishRun(Tween& t, Channel* channels) {
  if (t.runsLeft > 0 && --t.runsLeft == 0) return true;
  // The next run is due from where this one was due to end, so the rhythm
  // does not drift with the frames.
  t.startTime += t.time;
  if (t.yoyo) {
    for (size_t i = 0; i < t.shape.channelCount; ++i) {
      Channel& c = channels[i];
      c = Channel::between(c.offset, c.end, c.start);
    }
  }
  return false;
}

bool TweenManager::stepSlowly(Tween& t, Channel* channels, double progress, Completions& completions) {
  const bool runEnds = !(progress < 1);
  const float eased = runEnds ? 1 : detail::curve(t.shape.easing, static_cast<float>(progress));
  if (t.shape.isValue) {
    if (t.callbacks && t.callbacks->onStep) t.callbacks->onStep(channels[0].valueAt(eased));
    // The step may have started tweens, which moves the channels.
    channels = channels_.data() + t.firstChannel;
  } else {
    lerp(t.target, channels, t.shape.channelCount, eased);
  }
  if (!runEnds || t.shape.done || !finishRun(t, channels)) return false;
  t.shape.done = true;
  if (t.callbacks && t.callbacks->onComplete)
    completions.emplace_back(t.handle, std::move(t.callbacks->onComplete));
  return true;
}

void TweenManager::update(double now) {
  now_ = now;
  updating_ = true;
  Completions completions;
  bool anyDone = false;
  const bool anyRemoved = detail::treeRemovals != removalsSeen_;
  removalsSeen_ = detail::treeRemovals;
  // The list does not change size while it is walked: tweens started now wait in added_.
  Channel* channelsAt = channels_.data();
  const std::uint32_t* generations = detail::nodeGenerations.data();
  for (Tween *it = tweens_.data(), *end = it + tweens_.size(); it != end;) {
    // After a removal every tween checks its node's place in the tree.
    if (!anyRemoved) {
      it = stepPlainRun(it, end, channelsAt, generations, now);
      if (it == end) break;
    }
    Tween& t = *it++;
    // The generations only ever grow, so a node's index is always in range.
    if (t.shape.done || generations[t.id.index] != t.id.generation || (anyRemoved && t.target->removed())) {
      t.shape.done = anyDone = true;  // cancelled, or the node went away: end without a word
      continue;
    }
    if (now < t.startTime) continue;
    Channel* channels = channelsAt + t.firstChannel;
    if (t.shape.waiting) {
      for (size_t i = 0; i < t.shape.channelCount; ++i) {
        Channel& c = channels[i];
        c = Channel::between(c.offset, at(t.target, c.offset), c.end);
      }
      t.shape.waiting = false;
    }
    // A tween of no time gives infinity or NaN here, and takes the slow way.
    const double progress = (now - t.startTime) / t.time;
    if (progress < 1 && !t.shape.isValue) {
      lerp(t.target, channels, t.shape.channelCount,
           detail::curve(t.shape.easing, static_cast<float>(progress)));
      continue;
    }
    anyDone |= stepSlowly(t, channels, progress, completions);
    // Its callback may have started tweens or made nodes, which moves both.
    channelsAt = channels_.data();
    generations = detail::nodeGenerations.data();
  }
  // Completions run in start order; one may cancel a later one that ended in
  // the same update, which then stays silent.
  for (auto& [handle, onComplete] : completions) {
    auto& cancelled = cancelledWhileUpdating_;
    if (std::find(cancelled.begin(), cancelled.end(), handle) != cancelled.end()) continue;
    onComplete();
  }
  updating_ = false;
  bool cancelled = !cancelledWhileUpdating_.empty();
  cancelledWhileUpdating_.clear();
  for (Tween& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
  if (anyDone || cancelled) dropFinished();
}

void TweenManager::dropFinished() {
  std::erase_if(tweens_, [](const Tween& t) { return t.shape.done; });
  std::vector<Channel> kept;
  kept.reserve(channels_.size());
  for (Tween& t : tweens_) {
    auto first = channels_.begin() + t.firstChannel;
    t.firstChannel = static_cast<std::uint32_t>(kept.size());
    kept.insert(kept.end(), first, first + t.shape.channelCount);
  }
  channels_ = std::move(kept);
}

}  // namespace engine
