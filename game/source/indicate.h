#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/text.h"
#include "game/source/game_scene.h"
#include "game/source/indicate/material_download.h"

namespace game::source {

// What a scene asks of the loading screen:
//   {"page": "source.home", "text": ["Loading..."], "showtime": 2000, "effecttime": 2000,
//    "stopMusicName": "opening", "load_data": true, "remove_fish": false, "skipBrand": true}
struct LoadingParams {
  std::string page;
  std::vector<std::string> text;
  double showtime = 0;
  double effecttime = 300;
  std::string stopMusicName;
  bool load_data = false;
  bool remove_fish = false;
  std::optional<nlohmann::json> skipBrand;  // handed on to `page` as it was given

  static LoadingParams from(const nlohmann::json& params);
};

// Leaves the scene on screen for the loading screen, with a cross-fade of 300 ms.
void openLoadingScreen(const LoadingParams& loading);

// The last parameters the loading screen was opened with; opened without
// any, it uses these again.
inline nlohmann::json page_params = nlohmann::json::object();

// "source.indicate": a few texts over a sweeping busy bar, then the scene it
// was asked to open. With load_data it first fetches the current area's
// pictures and shows how many of them are on the device.
class Indicate : public GameScene {
 public:
  static constexpr double kReturnToOpeningMs = 3000;

  Indicate() : GameScene("indicate") {}
  void willShow(const nlohmann::json& params) override;

 private:
  void onCreate(const nlohmann::json& params) override;
  void onWillHide() override;
  void buildBusyBar();
  void glide(float target);
  void showTexts();
  void loadMaterials();
  void onMaterialList(const engine::net::Response& response);
  void leaveAfterTexts();
  void leaveLoadingScreen();
  void goOnWithoutServer(const std::string& problem);
  void returnToOpening();
  void logDownload() const;

  LoadingParams params_;
  std::shared_ptr<engine::Text> messageLabel_;
  std::shared_ptr<engine::Text> progressLabel_;
  std::shared_ptr<engine::Group> busyBar_;
  std::shared_ptr<engine::Image> marker_;
  std::shared_ptr<indicate::MaterialDownload> download_;
  std::chrono::steady_clock::time_point listAsked_;
};

}  // namespace game::source
