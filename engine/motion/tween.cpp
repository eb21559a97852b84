#include "engine/motion/tween.h"

#include <algorithm>
#include <iterator>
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

template <class Channel>
void lerp(Node& target, const Channel* c, std::uint8_t count, float eased) {
  for (std::uint8_t i = 0; i < count; ++i) field(target, c[i].property) = c[i].valueAt(eased);
}

}  // namespace

TweenManager::Tween& TweenManager::add(Node& node, double time, double delay, Easing easing, int iterations,
                                       bool yoyo, std::function<void()> onComplete) {
  Tween tween;
  tween.handle = TweenHandle(next_++);
  tween.target = &node;
  tween.id = node.nodeId();
  tween.startTime = now_ + std::max(0.0, delay);
  tween.time = std::max(0.0, time);
  tween.easing = easing;
  // A run of no time cannot repeat: it would never let the clock move on.
  tween.runsLeft = tween.time > 0 ? iterations : 1;
  tween.yoyo = yoyo;
  if (onComplete) {
    tween.callbacks = newCallbacks();
    tween.callbacks->onComplete = std::move(onComplete);
  }
  tween.firstChannel = static_cast<std::uint32_t>(channels_.size());
  tween.done = node.removed();  // update() looks again only after a removal
  auto& list = updating_ ? added_ : tweens_;
  list.push_back(std::move(tween));
  return list.back();
}

TweenHandle TweenManager::to(const std::shared_ptr<Node>& node, TweenOptions options) {
  if (!node) return {};
  Tween& tween = add(*node, options.time, options.delay, options.easing, options.iterations, options.yoyo,
                     std::move(options.onComplete));
  forEachProperty(options, [&](std::uint8_t property, float end) {
    channels_.push_back(Channel::between(property, 0, end));
    ++tween.channelCount;
  });
  return tween.handle;
}

TweenHandle TweenManager::from(const std::shared_ptr<Node>& node, TweenOptions options) {
  if (!node) return {};
  Tween& tween = add(*node, options.time, options.delay, options.easing, options.iterations, options.yoyo,
                     std::move(options.onComplete));
  forEachProperty(options, [&](std::uint8_t property, float start) {
    float& v = field(*node, property);
    channels_.push_back(Channel::between(property, start, v));
    v = start;
    ++tween.channelCount;
  });
  tween.waiting = false;  // the start values are set; a delay only holds them
  return tween.handle;
}

TweenHandle TweenManager::value(Node& owner, ValueTweenOptions options) {
  Tween& tween = add(owner, options.time, options.delay, options.easing, options.iterations, options.yoyo,
                     std::move(options.onComplete));
  channels_.push_back(Channel::between(0, options.from, options.to));
  tween.channelCount = 1;
  tween.waiting = false;
  tween.isValue = true;
  if (options.onStep) {
    if (!tween.callbacks) tween.callbacks = newCallbacks();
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
  if (Tween* tween = find(handle)) tween->done = true;
  if (updating_) cancelledWhileUpdating_.push_back(handle);
}

void TweenManager::cancelAll() {
  for (auto* list : {&tweens_, &added_}) {
    for (Tween& t : *list) cancel(t.handle);
  }
}

bool TweenManager::isRunning(TweenHandle handle) const {
  auto* tween = const_cast<TweenManager*>(this)->find(handle);
  return tween && !tween->done;
}

bool TweenManager::finishRun(Tween& t, Channel* channels) {
  if (t.runsLeft > 0 && --t.runsLeft == 0) return true;
  // The next run is due from where this one was due to end, so the rhythm
  // does not drift with the frames.
  t.startTime += t.time;
  if (t.yoyo) {
    for (size_t i = 0; i < t.channelCount; ++i) {
      Channel& c = channels[i];
      c = Channel::between(c.property, c.end, c.start);
    }
  }
  return false;
}

bool TweenManager::stepSlowly(Tween& t, Channel* channels, double progress, Completions& completions) {
  const bool runEnds = !(progress < 1);
  const float eased = runEnds ? 1 : detail::curve(t.easing, static_cast<float>(progress));
  if (t.isValue) {
    if (t.callbacks && t.callbacks->onStep) t.callbacks->onStep(channels[0].valueAt(eased));
    // The step may have started tweens, which moves the channels.
    channels = channels_.data() + t.firstChannel;
  } else {
    lerp(*t.target, channels, t.channelCount, eased);
  }
  if (!runEnds || t.done || !finishRun(t, channels)) return false;
  t.done = true;
  if (t.callbacks && t.callbacks->onComplete)
    completions.emplace_back(t.handle, std::move(t.callbacks->onComplete));
  return true;
}

// Tweens that end and start again every few frames would otherwise allocate
// their callbacks anew each time.
std::unique_ptr<TweenManager::Callbacks> TweenManager::newCallbacks() {
  if (spareCallbacks_.empty()) return std::make_unique<Callbacks>();
  std::unique_ptr<Callbacks> spare = std::move(spareCallbacks_.back());
  spareCallbacks_.pop_back();
  return spare;
}

void TweenManager::update(double now) {
  now_ = now;
  updating_ = true;
  Completions& completions = completions_;
  const auto retire = [&](Tween& t) {
    t.done = true;
    t.target = nullptr;
    if (t.callbacks) released_.push_back(std::move(t.callbacks));
    ++retired_;
  };
  const bool anyRemoved = detail::treeRemovals != removalsSeen_;
  removalsSeen_ = detail::treeRemovals;
  // The list does not change size while it is walked: tweens started now wait in added_.
  Channel* channelsAt = channels_.data();
  const std::uint32_t* generations = detail::nodeGenerations.data();
  for (Tween *it = tweens_.data(), *end = it + tweens_.size(); it != end;) {
    Tween& t = *it++;
    if (t.target == nullptr) continue;  // ended earlier, not yet dropped
    // The generations only ever grow, so a node's index is always in range.
    // After a removal every tween checks its node's place in the tree.
    if (t.done || generations[t.id.index] != t.id.generation || (anyRemoved && t.target->removed())) {
      retire(t);  // cancelled, or the node went away: end without a word
      continue;
    }
    if (now < t.startTime) continue;
    Channel* channels = channelsAt + t.firstChannel;
    if (t.waiting) {
      for (size_t i = 0; i < t.channelCount; ++i) {
        Channel& c = channels[i];
        c = Channel::between(c.property, field(*t.target, c.property), c.end);
      }
      t.waiting = false;
    }
    // A tween of no time gives infinity or NaN here, and takes the slow way.
    const double progress = (now - t.startTime) / t.time;
    if (progress < 1 && !t.isValue) {
      lerp(*t.target, channels, t.channelCount, detail::curve(t.easing, static_cast<float>(progress)));
      continue;
    }
    if (stepSlowly(t, channels, progress, completions)) retire(t);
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
  completions.clear();
  // What the ended tweens' callbacks hold goes now, once the walk is over.
  constexpr size_t kMostSpare = 4096;
  for (auto& callbacks : released_) {
    *callbacks = {};
    if (spareCallbacks_.size() < kMostSpare) spareCallbacks_.push_back(std::move(callbacks));
  }
  released_.clear();
  updating_ = false;
  cancelledWhileUpdating_.clear();
  for (Tween& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
  // Ended tweens are dropped in batches, so that a frame in which a few end
  // does not move the whole list.
  if (retired_ > 0 && retired_ * 8 >= tweens_.size()) dropFinished();
}

size_t TweenManager::size() const {
  size_t running = 0;
  for (auto* list : {&tweens_, &added_})
    running += static_cast<size_t>(std::count_if(list->begin(), list->end(), [](const Tween& t) { return !t.done; }));
  return running;
}

// In place: a tween's channels only ever move towards the front.
void TweenManager::dropFinished() {
  size_t kept = 0;
  std::uint32_t keptChannels = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = tweens_[i];
    if (t.done) continue;
    auto first = channels_.begin() + t.firstChannel;
    std::copy(first, first + t.channelCount, channels_.begin() + keptChannels);
    t.firstChannel = keptChannels;
    keptChannels += t.channelCount;
    if (i != kept) tweens_[kept] = std::move(t);
    ++kept;
  }
  tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.end());
  channels_.resize(keptChannels);
  retired_ = 0;
}

}  // namespace engine
