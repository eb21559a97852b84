#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"

#include "game/libs/db.h"
#include "game/libs/utils.h"
#include "game/source/play/result.h"
#include "game/source/play/state.h"

// The texts and decisions of the footer's windows: today's catches and the
// hint window's switch.
namespace game::play {

// One row of today's catches as it is shown.
struct TodayRowTexts {
  std::string badge;  // without the plus form
  std::string count;
  std::string name;
  std::string sizeLabel;
  std::string length;
  std::string weight;
  FightTime time;
};
TodayRowTexts todayRowTexts(const db::TodayFish& row);

std::string thumbPath(std::string_view fish_id);
std::string thumbShadowPath(std::string_view fish_id);

// The scale that fits a thumbnail into 500 x 150 without enlarging it; none
// for a picture that has no size.
std::optional<float> thumbScale(float width, float height);

// The hint window's switch: only hints that are on can be switched off, so a
// second tap on a closing window changes nothing. True when it switched.
bool switchHintsOff();

// Whether the hint window may open: hints on and neither the advice window
// nor the empty-tackle notice showing.
bool mayShowHint(bool adviceShowing, bool noticeShowing);

}  // namespace game::play

namespace game::source::play {

// What the footer asks of the fishing scene.
struct FooterHost {
  std::function<bool()> tutorialDone;
  std::function<bool()> tackleBoxUp;
  std::function<void()> openTackleBox;  // filled for its current category
  std::function<void()> closeTackleBox;
  std::function<void()> goHome;  // the go-home window
  std::function<void()> loadEquipment;
  std::function<game::play::TackleAdvice()> advice;
};

// The footer with its three buttons, the hint window, the tackle advice
// window, the empty-tackle notice and today's catches, built hidden into the
// given layer; the touch area over the equipment column that opens the
// advice goes into `column`.
//
//   footer_ = std::make_unique<Footer>(*windows, *column, FooterHost{...});
//   footer_->slideIn();                       // 1500 ms after the start
//   footer_->showHint(120);                   // only while hints are on
class Footer {
 public:
  Footer(engine::Group& layer, engine::Group& column, FooterHost host);

  // A control that must show over the footer's bar but under its windows
  // (the rise lever, pulled down, reaches over the bar).
  void holdAboveBar(std::shared_ptr<engine::Node> node);

  void slideIn();
  // Slides away while the success screen shows; its guard swallows touches.
  void slideAway();

  void showHint(std::optional<double> text = std::nullopt);
  void hideHint();
  void showAdvice(const game::play::TackleAdvice& advice);
  void hideAdvice();
  // The caller clears isEquipChange: the notice is the one it was due for.
  void showChangeEquip();
  void hideChangeEquip();

  void buildTodayList();
  void openToday();
  void closeToday();

  bool todayUp() const { return todayUp_; }
  bool adviceShowing() const;
  bool noticeShowing() const;
  bool hintShowing() const;

 private:
  void buildFooter();
  void buildHint();
  void buildAdvice(engine::Group& column);
  void buildNotice();
  void buildToday();
  void addTodayRow(engine::Group& row, const db::TodayFish& fish);
  void onFooterButton(engine::Node& button);
  // The 150 ms in which one sliding window leaves before the other comes.
  void afterTheOtherLeaves(std::function<void()> open);

  engine::Group& layer_;
  FooterHost host_;
  std::shared_ptr<engine::Group> footer_;
  std::shared_ptr<engine::Rect> guard_;
  std::shared_ptr<engine::Group> hint_;
  utils::ShadowLabel hintLabel_;
  double hintText_ = 90;
  std::shared_ptr<engine::Group> advice_;
  std::shared_ptr<engine::RoundedRect> adviceFrame_;
  std::shared_ptr<engine::Image> adviceIcon_;
  std::shared_ptr<engine::Image> adviceClose_;
  std::shared_ptr<engine::Image> adviceYes_;
  utils::ShadowLabel adviceTitle_, adviceSizeList_, adviceLine1_, adviceLine2_, adviceLine3_;
  std::shared_ptr<engine::Group> notice_;
  std::shared_ptr<engine::Group> today_;
  std::shared_ptr<engine::Group> todayRows_;
  // A window counts as up from the moment it starts to open until it starts to close.
  bool todayUp_ = false;
  bool adviceOpen_ = false;
  bool noticeOpen_ = false;
};

}  // namespace game::source::play
