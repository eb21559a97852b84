#include "engine/motion/tween.h"

#include <algorithm>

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

float& value(Node& node, std::uint8_t property) {
  return node.*kProperties[property];
}

}  // namespace

TweenManager::Tween& TweenManager::add(const std::shared_ptr<Node>& node, const TweenOptions& options) {
  Tween tween;
  tween.handle = TweenHandle(next_++);
  tween.node = node;
  tween.target = node.get();
  tween.startTime = now_ + std::max(0.0, options.delay);
  tween.time = std::max(0.0, options.time);
  tween.easing = options.easing;
  tween.onComplete = options.onComplete;
  tween.firstChannel = static_cast<std::uint32_t>(channels_.size());
  forEachProperty(options, [&](std::uint8_t property, float end) {
    channels_.push_back({&value(*node, property), 0, end});
    ++tween.channelCount;
  });
  auto& list = updating_ ? added_ : tweens_;
  list.push_back(std::move(tween));
  return list.back();
}

TweenHandle TweenManager::to(const std::shared_ptr<Node>& node, TweenOptions options) {
  if (!node) return {};
  return add(node, options).handle;
}

TweenHandle TweenManager::from(const std::shared_ptr<Node>& node, TweenOptions options) {
  if (!node) return {};
  Tween& tween = add(node, options);
  for (size_t i = 0; i < tween.channelCount; ++i) {
    Channel& c = channels_[tween.firstChannel + i];
    float& v = *c.value;
    float present = v;
    v = c.end;
    c.start = c.end;
    c.end = present;
  }
  tween.started = true;  // the start values are set; a delay only holds them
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

void TweenManager::update(double now) {
  now_ = now;
  updating_ = true;
  std::vector<std::pair<TweenHandle, std::function<void()>>> completions;
  bool anyDone = false;
  for (Tween& t : tweens_) {
    if (t.done) {
      anyDone = true;
      continue;
    }
    if (t.node.expired() || t.target->removed()) {
      t.done = anyDone = true;  // the node went away: end without a word
      continue;
    }
    if (now < t.startTime) continue;
    Channel* channels = channels_.data() + t.firstChannel;
    if (!t.started) {
      for (size_t i = 0; i < t.channelCount; ++i) channels[i].start = *channels[i].value;
      t.started = true;
    }
    double progress = t.time > 0 ? (now - t.startTime) / t.time : 1;
    float eased = progress >= 1 ? 1 : ease(t.easing, static_cast<float>(progress));
    for (size_t i = 0; i < t.channelCount; ++i) {
      const Channel& c = channels[i];
      *c.value = c.start + (c.end - c.start) * eased;
    }
    if (progress >= 1) {
      t.done = anyDone = true;
      if (t.onComplete) completions.emplace_back(t.handle, std::move(t.onComplete));
    }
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
  std::erase_if(tweens_, [](const Tween& t) { return t.done; });
  std::vector<Channel> kept;
  kept.reserve(channels_.size());
  for (Tween& t : tweens_) {
    auto first = channels_.begin() + t.firstChannel;
    t.firstChannel = static_cast<std::uint32_t>(kept.size());
    kept.insert(kept.end(), first, first + t.channelCount);
  }
  channels_ = std::move(kept);
}

}  // namespace engine
