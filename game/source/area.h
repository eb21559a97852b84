#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/motion/tween.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/utils.h"
#include "game/source/game_scene.h"
#include "game/source/home.h"

// The world map's rules: what a flight costs, who can pay it, and the one
// change of the save that a flight is.
namespace game::area {

using home::Currency;
// An amount in each currency, as home's fishing fee is. An amount absent
// beside a present one means that currency does not pay for it.
using Price = home::Fees;
using home::canPay;

// The row's two money columns; both absent count as 0 each.
Price priceOf(const data::Row& row, std::string_view gold_column, std::string_view diamond_column);
// The fare from one area to another; a route the fare table lacks is free.
Price tripFare(std::string_view from_area_id, std::string_view to_area_id);

// The area's or fish's name in the player's language.
std::string nameOf(const data::Row& row);

// How far the map may be dragged either way from the centre.
float dragLimit(float mapWidth, float screenWidth);

// A line of the ticket's fish list, placed from the list's first line.
struct FishLine {
  std::string text;
  float x = 0, y = 0;
};
inline constexpr float kFishLineGap = 26, kFishColumnGap = 220;
inline constexpr int kFishPerColumn = 12;
// The area's fish that are not secret, in file order, then one line telling
// of the secret ones when there are any.
std::vector<FishLine> fishLines(std::string_view area_id);

// What the pay window pays for: the destination and the fare as they stood
// when the window opened.
struct Flight {
  std::string destination;
  Price fare;
};

// Pays the fare, moves the player to the destination and steps the calendar,
// all in one change of the save. Anything but Done writes nothing: the save
// holds too little (Short), or there is no destination, the currency does not
// pay for it or the save refused the change (Refused).
wallet::Outcome payFlight(const Flight& flight, Currency currency);
// The forced return: to the starting area free of charge, with the calendar
// step, in one change. False when nothing was written.
bool flyToStart();

}  // namespace game::area

namespace game::source {

// "source.area": the world map. Cards of every area over a map that drags
// sideways; a card's ticket leads to the pay window and the flight, which
// goes through the loading screen to home. Entered with isForceReturn, it
// offers only the free flight back to the starting area.
class Area : public GameScene {
 public:
  Area() : GameScene("area") {}

  float offset() const { return offset_; }
  const std::string& selectedArea() const { return selected_; }
  bool isFlying() const { return flying_; }

 private:
  struct Card {
    std::string area_id;
    std::shared_ptr<engine::Group> group;
    float restX = 0, restY = 0, restScale = 1;
    engine::TweenHandle drift{};
  };
  struct PayLine {
    utils::ShadowLabel amount, label, shortage;
    std::shared_ptr<engine::Image> icon, button;
  };

  void onCreate(const nlohmann::json& params) override;
  void onDidShow(const nlohmann::json& params) override;

  void buildMap();
  void buildMarker(const data::Row& area, bool current);
  void buildCard(const data::Row& area, bool current);
  void buildBackButton();
  void buildPayWindow();
  void buildPayLine(PayLine& line, area::Currency currency, float y);
  void buildReturnWindow();
  void buildFlight();

  bool dragMap(const engine::TouchEvent& event);
  void setOffset(float offset);
  void glowCurrentCard();
  void driftCards();

  void openTicket(const data::Row& area);
  void closeTicket();
  void openPayWindow();
  void showPayLine(PayLine& line, area::Currency currency);
  void closePayWindow();
  void pay(area::Currency currency);
  void returnToStart();
  void takeOff();
  void onBack();

  bool forceReturn_ = false;
  float offset_ = 0, limit_ = 0, dragX_ = 0;
  std::shared_ptr<engine::Group> map_;
  std::vector<Card> cards_;
  std::shared_ptr<engine::Group> currentCard_;
  std::shared_ptr<engine::Image> glow_;
  std::shared_ptr<engine::Image> back_;
  std::shared_ptr<engine::Rect> dim_;
  std::shared_ptr<engine::Group> ticketLayer_, ticket_;
  std::string selected_;
  bool ticketClosing_ = false;
  std::shared_ptr<engine::Group> payWindow_;
  PayLine goldLine_, diamondLine_;
  std::optional<area::Flight> flight_;
  std::shared_ptr<engine::Group> returnWindow_;
  std::shared_ptr<engine::Rect> flash_;
  std::shared_ptr<engine::Group> airplane_;
  bool flying_ = false;
};

}  // namespace game::source
