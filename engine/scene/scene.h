#pragma once

// Scenes entered by name; one is on screen at a time, there is no stack.
//
//   class Home : public engine::Scene {
//     void create(const nlohmann::json& params) override { engine::newImage(&view(), "images/home/bg.png"); }
//     void didShow(const nlohmann::json&) override { scenes.removeScene("source.opening"); }
//   };
//   runtime.scenes().define("source.home", [] { return std::make_unique<Home>(); });
//   runtime.gotoScene("source.home", {.effect = engine::SceneEffect::CrossFade, .time = 300});
//
// A change takes effect at the next frame boundary. In order: the old scene's
// willHide, create, the new one's willShow, the cross-fade (both drawn), the
// old one's didHide, the new one's didShow. A change asked for during a fade
// waits for its end. A hidden scene stays loaded until removeScene, which
// calls destroy; entering it again destroys it and builds it anew.
// From the moment a change is asked for, the scene on screen takes no touches.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/node.h"

namespace engine {

class Scene {
 public:
  Scene();
  virtual ~Scene();
  Group& view() { return *view_; }
  const std::shared_ptr<Group>& viewPtr() const { return view_; }
  // The name it was defined under; set before create.
  const std::string& name() const { return name_; }

  virtual void create(const nlohmann::json& /*params*/) {}
  virtual void willShow(const nlohmann::json& /*params*/) {}
  virtual void didShow(const nlohmann::json& /*params*/) {}
  virtual void willHide() {}
  virtual void didHide() {}
  virtual void destroy() {}

 private:
  friend class SceneManager;
  std::shared_ptr<Group> view_;
  std::string name_;
};

enum class SceneEffect { None, CrossFade };

struct SceneOptions {
  SceneEffect effect = SceneEffect::None;
  double time = 500;  // ms, for an effect
  nlohmann::json params = nlohmann::json::object();
};

// "crossFade" or "fade" -> CrossFade; anything else -> None.
SceneEffect sceneEffectByName(const std::string& name);

using SceneFactory = std::function<std::unique_ptr<Scene>()>;
// True when the named scene may be built now; false holds the change, which
// is asked again at every frame boundary (the browser fetching its pictures).
using SceneGate = std::function<bool(const std::string& name)>;

class SceneManager {
 public:
  // `layer` is the stage group that scene views are shown in.
  explicit SceneManager(Group& layer);
  ~SceneManager();

  void define(const std::string& name, SceneFactory factory);
  bool isDefined(const std::string& name) const;
  // Records the change; it happens at the next frame boundary (advance()).
  // Returns false, and logs, for a name that is not defined.
  bool gotoScene(const std::string& name, SceneOptions options = {});
  // Destroys a loaded scene that is not on screen, at the next frame boundary
  // (so that a scene may ask for its own removal from its callbacks); a scene
  // fading out is destroyed once hidden.
  void removeScene(const std::string& name);
  void setGate(SceneGate gate) { gate_ = std::move(gate); }

  const std::string& current() const { return current_; }
  Scene* scene(const std::string& name) const;
  bool isChanging() const { return fade_.has_value() || pending_.has_value(); }

  // The frame boundary: runs the removals, a pending change and the cross-fade.
  void advance(double now);

 private:
  struct Loaded {
    std::unique_ptr<Scene> scene{};
    bool removeWhenHidden = false;
  };
  struct Request {
    std::string name{};
    SceneOptions options{};
  };
  struct Fade {
    std::string from{}, to{};
    nlohmann::json params{};
    double start{}, time{};
  };
  void begin(const Request& request, double now);
  void finish();
  void remove(const std::string& name);
  void destroy(const std::string& name);

  Group& layer_;
  std::map<std::string, SceneFactory> factories_;
  std::map<std::string, Loaded> loaded_;
  std::string current_;
  std::optional<Request> pending_;
  std::vector<std::string> removals_;
  std::optional<Fade> fade_;
  SceneGate gate_;
};

}  // namespace engine
