#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "game/libs/db.h"
#include "game/libs/utils.h"
#include "game/libs/wallet.h"
#include "game/source/game_scene.h"

// The hub: the world map, the store, the library, the settings, the way back
// to the title, and going fishing for the current area's fee. Once a day it
// pays the daily bonus; a player who can pay the fee neither in gold nor in
// diamonds is sent to the world map for a free flight home.
namespace game::home {

using wallet::Currency;

// The fishing fee of an area. A currency without a cell is not offered; an
// area the data does not know costs nothing.
struct Fees {
  std::optional<std::int64_t> gold;
  std::optional<std::int64_t> diamond;

  std::optional<std::int64_t> in(Currency currency) const {
    return currency == Currency::Gold ? gold : diamond;
  }
  // Nothing to pay in any currency offered.
  bool isFree() const;
};
Fees fishingFees(std::string_view area_id);

// Whether the player holds enough of the currency, which must be offered.
bool canPay(const Fees& fees, Currency currency, const db::Udb& player);
// Neither fee can be paid: home sends the player to the world map.
bool mustReturnToMap(const Fees& fees, const db::Udb& player);

// Charges the fee and empties today's catches as one change of the save
// (a free area only empties them). Anything but Done leaves the save as it
// was: the save holds too little (Short), or the currency is not offered or
// the save refused the change (Refused).
wallet::Outcome payFishingFee(const Fees& fees, Currency currency);

// The bonus day due today, or none: after the tutorial, once per local date.
// A save without any bonus row offers day 1.
std::optional<int> bonusDayDue(const std::optional<db::Bonus>& last, std::string_view today,
                               int is_tutorial_done);

// What the bonus of a day pays, and the line that announces it (empty when it
// pays nothing).
struct Present {
  std::int64_t gold = 0;
  std::int64_t diamond = 0;
  std::string text;
};
Present presentFor(int day);

// The greeting of the bonus window for a draw from 1 to 5.
std::string greeting(int draw, int day);

// Pays the present and records the day as one change of the save. Returns
// false when the save refused it (nothing paid, nothing recorded).
bool claimBonus(int day, const Present& present);

}  // namespace game::home

namespace game::source {

class Home : public GameScene {
 public:
  static constexpr double kForcedReturnMs = 4000;

  Home() : GameScene("home") {}

 private:
  void onCreate(const nlohmann::json& params) override;
  // A picture with its button (the fishing button has no picture).
  struct Destination {
    std::shared_ptr<engine::Image> picture;
    std::shared_ptr<engine::Image> button;
    float tilt = 0;  // degrees while pressed
  };
  struct FeeLine {
    utils::ShadowLabel label, amount, shortage;
    std::shared_ptr<engine::Image> icon, pay;
  };

  void buildDestinations();
  void buildCorners();
  void buildConfirmation();
  FeeLine buildFeeLine(home::Currency currency, float y);
  void buildBonusWindow();
  void enter();
  bool tutorialDone() const;
  bool fishingAllowed() const;
  void onButton(engine::Node& button);
  void leaveFor(const std::string& scene);
  void openConfirmation();
  void closeConfirmation();
  void payAndGo(home::Currency currency);
  void openBonus(int day);
  void claim();
  void cancelForcedReturn();

  home::Fees fees_;
  bool forcedReturn_ = false;

  Destination area_, store_, library_, fishing_;
  std::shared_ptr<engine::Image> config_, back_;
  std::shared_ptr<engine::Rect> dim_;

  std::shared_ptr<engine::Group> confirmation_;
  FeeLine goldLine_, diamondLine_;
  bool confirmationOpen_ = false;
  bool feePaid_ = false;  // one payment per build, whichever button

  std::shared_ptr<engine::Group> bonusWindow_;
  utils::ShadowLabel greeting_, present_;
  std::shared_ptr<engine::Image> bonusGold_, bonusDiamond_;
  int bonusDay_ = 0;
  home::Present bonusPresent_;
  bool bonusOpen_ = false;  // until the first claim
};

}  // namespace game::source
