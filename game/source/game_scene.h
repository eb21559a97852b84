#pragma once

// The base of every game scene. A screen is a placement table, its handlers
// and its timers, owned by its view:
//
//   const engine::Placement kBack{.x = 360, .y = 640, .width = 1080, .height = 1280};
//   const engine::Placement kGo{.x = 360, .y = 1100, .width = 270, .height = 89, .id = "btn_go"};
//
//   class Harbour : public GameScene {
//    public:
//     Harbour() : GameScene("harbour") {}               // Page = "harbour"
//    private:
//     void onCreate(const nlohmann::json& params) override {
//       engine::newImage(kBack.in(&view()), "images/harbour/bg.jpg");
//       auto go = engine::newImage(kGo.in(&view()), "images/harbour/btn_go.png");
//       go->onTouch = share::buttonListener([this](engine::Node&) { onGo(); });
//       waves_ = valueOr<double>(params, "waves", 3);
//     }
//     void onDidShow(const nlohmann::json&) override {
//       TimerArr["harbour_gull"] = startTimer(800, [this](const engine::TimerEvent&) { gull(); }, 0);
//       App->http().get(request, guard([this](const engine::net::Response& r) { onReply(r); }));
//     }
//     void onGo();                                        // ends in App->gotoScene(...)
//     double waves_ = 0;
//   };
//
// The base sets Page as the scene is built, removes the scene it came from
// once shown, and on leaving cancels every TimerArr and TranArr entry. Timers
// from startTimer end with the view; a callback wrapped by guard() does
// nothing once the scene has begun to leave. From the moment any scene change
// is asked for, the scene takes no touches (the scene manager sees to that).
// willShow, didHide and destroy may be overridden as on any engine scene.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/motion/timer.h"
#include "engine/scene/scene.h"
#include "game/libs/globals.h"

namespace game::source {

class GameScene : public engine::Scene {
 public:
  // `page`: the key this scene's texts are looked up under ("home").
  explicit GameScene(std::string page);

  void create(const nlohmann::json& params) final;
  void didShow(const nlohmann::json& params) final;
  void willHide() final;

  const std::string& page() const { return page_; }
  // The scene on screen when this one was built; empty for the first.
  const std::string& previous() const { return previous_; }

 protected:
  virtual void onCreate(const nlohmann::json& /*params*/) {}
  virtual void onDidShow(const nlohmann::json& /*params*/) {}
  virtual void onWillHide() {}

  // A timer owned by the view: it can never fire after the scene is gone.
  engine::TimerHandle startTimer(double delay, engine::TimerCallback callback, int iterations = 1);

  // Alive from create until the scene begins to leave.
  std::weak_ptr<const void> lifetime() const { return lifetime_; }

  // `callback`, made to do nothing once the lifetime has ended: for replies
  // that may arrive after the scene has gone (HTTP).
  template <class F>
  auto guard(F callback) const {
    return [alive = lifetime(), callback = std::move(callback)](auto&&... args) {
      if (!alive.expired()) callback(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::string page_;
  std::string previous_;
  std::shared_ptr<const void> lifetime_;
};

// Logs a page parameter that is present but of the wrong kind.
void logUnusableParam(const char* name, const nlohmann::json& value);

// A page parameter of the wanted kind (bool, double or std::string), or
// `fallback` when it is absent or of another kind (logged).
template <class T>
T valueOr(const nlohmann::json& params, const char* name, T fallback) {
  if (!params.is_object()) return fallback;
  auto found = params.find(name);
  if (found == params.end()) return fallback;
  if constexpr (std::is_same_v<T, bool>) {
    if (found->is_boolean()) return found->get<bool>();
  } else if constexpr (std::is_same_v<T, double>) {
    if (found->is_number()) return found->get<double>();
  } else {
    static_assert(std::is_same_v<T, std::string>, "a page parameter is a bool, a double or a string");
    if (found->is_string()) return found->get<std::string>();
  }
  logUnusableParam(name, *found);
  return fallback;
}

}  // namespace game::source
