#include "engine/motion/tween.h"

#include <algorithm>

namespace engine {
namespace {

using Field = float Node::*;

template <class F>
void forEachProperty(const TweenOptions& o, F&& f) {
  const std::pair<const std::optional<float>*, Field> properties[] = {
      {&o.x, &Node::x},
      {&o.y, &Node::y},
      {&o.xScale, &Node::xScale},
      {&o.yScale, &Node::yScale},
      {&o.rotation, &Node::rotation},
      {&o.alpha, &Node::alpha},
      {&o.width, &Node::width},
      {&o.height, &Node::height},
  };
  for (const auto& [value, field] : properties) {
    if (value->has_value()) f(field, **value);
  }
}

}  // namespace

TweenManager::Tween& TweenManager::add(const std::shared_ptr<Node>& node, const TweenOptions& options) {
  Tween tween;
  tween.handle = next_++;
  tween.node = node;
  tween.target = node.get();
  tween.startTime = now_ + std::max(0.0, options.delay);
  tween.time = std::max(0.0, options.time);
  tween.easing = options.easing;
  tween.onComplete = options.onComplete;
  forEachProperty(options, [&](Field field, float value) {
    tween.channels[tween.channelCount++] = {field, 0, value};
  });
  auto& list = updating_ ? added_ : tweens_;
  list.push_back(std::move(tween));
  return list.back();
}

TweenHandle TweenManager::to(const std::shared_ptr<Node>& node, TweenOptions options) {
  if (!node) return 0;
  return add(node, options).handle;
}

TweenHandle TweenManager::from(const std::shared_ptr<Node>& node, TweenOptions options) {
  if (!node) return 0;
  Tween& tween = add(node, options);
  for (size_t i = 0; i < tween.channelCount; ++i) {
    Channel& c = tween.channels[i];
    float present = node.get()->*c.field;
    node.get()->*c.field = c.end;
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

void TweenManager::cancelFor(const Node& node) {
  for (auto* list : {&tweens_, &added_}) {
    for (Tween& t : *list) {
      if (t.target == &node && !t.node.expired()) cancel(t.handle);
    }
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
  for (Tween& t : tweens_) {
    if (t.done) continue;
    if (t.node.expired() || t.target->removed()) {
      t.done = true;  // the node went away: end without a word
      continue;
    }
    if (now < t.startTime) continue;
    Node& node = *t.target;
    if (!t.started) {
      for (size_t i = 0; i < t.channelCount; ++i) t.channels[i].start = node.*t.channels[i].field;
      t.started = true;
    }
    double progress = t.time > 0 ? (now - t.startTime) / t.time : 1;
    float eased = progress >= 1 ? 1 : ease(t.easing, static_cast<float>(progress));
    for (size_t i = 0; i < t.channelCount; ++i) {
      const Channel& c = t.channels[i];
      node.*c.field = c.start + (c.end - c.start) * eased;
    }
    if (progress >= 1) {
      t.done = true;
      if (t.onComplete) completions.emplace_back(t.handle, std::move(t.onComplete));
    }
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.done; });
  // Completions run in start order; one may cancel a later one that ended in
  // the same update, which then stays silent.
  for (auto& [handle, onComplete] : completions) {
    auto& cancelled = cancelledWhileUpdating_;
    if (std::find(cancelled.begin(), cancelled.end(), handle) != cancelled.end()) continue;
    onComplete();
  }
  updating_ = false;
  cancelledWhileUpdating_.clear();
  for (Tween& t : added_) {
    if (!t.done) tweens_.push_back(std::move(t));
  }
  added_.clear();
}

}  // namespace engine
