#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

Scene::Scene() : view_(std::make_shared<Group>()) {}

Scene::~Scene() = default;

SceneEffect sceneEffectByName(const std::string& name) {
  return name == "crossFade" || name == "fade" ? SceneEffect::CrossFade : SceneEffect::None;
}

SceneManager::SceneManager(Group& layer) : layer_(layer) {}

SceneManager::~SceneManager() {
  for (auto& [name, loaded] : loaded_) {
    loaded.scene->destroy();
  }
}

void SceneManager::define(const std::string& name, SceneFactory factory) {
  factories_[name] = std::move(factory);
}

bool SceneManager::isDefined(const std::string& name) const {
  return factories_.count(name) > 0;
}

bool SceneManager::gotoScene(const std::string& name, SceneOptions options) {
  if (!isDefined(name)) {
    log("no scene named \"" + name + "\"");
    return false;
  }
  pending_ = Request{name, std::move(options)};
  if (Scene* leaving = scene(current_)) leaving->view().takesTouches = false;
  return true;
}

Scene* SceneManager::scene(const std::string& name) const {
  auto found = loaded_.find(name);
  return found == loaded_.end() ? nullptr : found->second.scene.get();
}

void SceneManager::removeScene(const std::string& name) {
  removals_.push_back(name);
}

void SceneManager::remove(const std::string& name) {
  auto found = loaded_.find(name);
  if (found == loaded_.end()) return;
  if (fade_ && fade_->from == name) {
    found->second.removeWhenHidden = true;
    return;
  }
  if (name == current_ || (fade_ && fade_->to == name)) {
    log("scene \"" + name + "\" is on screen and stays");
    return;
  }
  destroy(name);
}

void SceneManager::destroy(const std::string& name) {
  auto found = loaded_.find(name);
  if (found == loaded_.end()) return;
  // Out of the map first: destroy() may ask for other scenes.
  std::unique_ptr<Scene> scene = std::move(found->second.scene);
  loaded_.erase(found);
  scene->destroy();
  scene->view().removeSelf();
}

void SceneManager::advance(double now) {
  auto removals = std::move(removals_);
  removals_.clear();
  for (const auto& name : removals) remove(name);
  if (fade_) {
    double progress = fade_->time > 0 ? (now - fade_->start) / fade_->time : 1;
    float t = static_cast<float>(std::clamp(progress, 0.0, 1.0));
    if (Scene* from = scene(fade_->from)) from->view().alpha = 1 - t;
    if (Scene* to = scene(fade_->to)) to->view().alpha = t;
    if (progress >= 1) finish();
  }
  // A change asked for during a fade waits for the fade to end.
  if (!fade_ && pending_ && (!gate_ || gate_(pending_->name))) {
    Request request = std::move(*pending_);
    pending_.reset();
    begin(request, now);
  }
}

void SceneManager::begin(const Request& request, double now) {
  const std::string& name = request.name;
  if (name == current_) {
    log("scene \"" + name + "\" is already on screen");
    if (Scene* staying = scene(current_)) staying->view().takesTouches = true;
    return;
  }
  const nlohmann::json& params = request.options.params;
  // One line per scene entered, so that a run can be followed from outside.
  log("scene " + name + " " + params.dump());
  // The scene we leave lets go of its timers and tweens before the next one
  // is built, so that nothing the next one starts in create is cancelled.
  std::string previous = current_;
  if (Scene* old = scene(previous)) old->willHide();
  // Every entry builds the scene anew: a copy still loaded (hidden, or the
  // one just faded out) would bring back its old parameters and timers.
  destroy(name);
  std::erase(removals_, name);
  auto& loaded = loaded_[name];
  loaded.scene = factories_[name]();
  loaded.scene->name_ = name;
  loaded.scene->create(params);
  Scene* next = loaded.scene.get();
  layer_.insert(next->viewPtr());
  next->view().isVisible = true;
  next->view().takesTouches = true;
  next->willShow(params);
  current_ = name;
  fade_ = Fade{previous, name, params, now, 0};
  if (request.options.effect == SceneEffect::CrossFade && request.options.time > 0) {
    fade_->time = request.options.time;
    next->view().alpha = 0;
  } else {
    next->view().alpha = 1;
    finish();
  }
}

void SceneManager::finish() {
  Fade fade = std::move(*fade_);
  fade_.reset();
  if (Scene* old = scene(fade.from)) {
    old->view().removeSelf();
    old->view().alpha = 1;
    old->didHide();
    auto found = loaded_.find(fade.from);
    if (found != loaded_.end() && found->second.removeWhenHidden) destroy(fade.from);
  }
  if (Scene* next = scene(fade.to)) {
    next->view().alpha = 1;
    next->didShow(fade.params);
  }
}

}  // namespace engine
