#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/libs/data.h"
#include "game/libs/db.h"

// The fishing scene's state: what one trip and one cast know. Lengths of line,
// slack and rise stock are whole centimetres, so that repeated steps reach the
// 1.5 m landing mark exactly.
namespace game::play {

using Centimetres = int;

inline constexpr Centimetres kCastStart = 550;
inline constexpr Centimetres kCastStep = 25;
inline constexpr Centimetres kCastMax = 2000;
inline constexpr double kCastReadyMs = 1000;  // a finger on the throw button this long makes the cast
inline constexpr double kCastStepMs = 66;     // then the line runs out a step this often while it stays
inline constexpr Centimetres kBiteMin = 500;     // no fish comes to a line this short or shorter
inline constexpr Centimetres kLandedAt = 150;    // a fish this close is landed
inline constexpr Centimetres kRiseStockMax = 150;

// Metres for display and logs.
inline double metres(Centimetres cm) { return cm / 100.0; }
// The nearest whole centimetre of a length in metres (item speeds are metres).
inline Centimetres centimetres(double metres) { return static_cast<Centimetres>(std::lround(metres * 100)); }

enum class ThrowPhase { Sleep, Ready, Playing };

struct PlayFlags {
  bool isThrow = false;           // a cast has been made
  bool isFishing = false;         // the line is out
  bool isPermitBtnThrow = false;  // the throw button takes a new press
  bool isChance = false;          // a fish is at the hook and can be hooked
  bool isHit = false;             // a fish is hooked
  bool isRequestRod = false;      // a nibble dip of the rod tip is under way
  bool isRise = false;            // the rod is being raised
  bool isReel = false;            // the reel is being turned
  bool isRiseThuru = false;       // rise stock waits to be given back as slack
  bool isGyroHook = false;        // the last gyroscope sample set the hook
  bool isGameBreak = false;       // the cast is over; its end has run
  bool isTouchBtnThrow = false;   // a finger is on the throw button
  bool isActiveTentionGroup = false;
  bool isReelLineRight = false;
  bool isEquipChange = false;     // a bait or hook ran out; the notice is due at the reset
  bool isMiraclePlay = false;     // a miracle flight is crossing the sky
};

// The fish at the hook: a copy of its species row and the figures of this one
// fish. Before the hook-set the scaled fields hold the species' own values.
struct HookedFish {
  data::Row row;  // every column of the species, never written
  std::string id, size, rank;
  int size_s = 0;
  int swim_speed = 0;
  int degree_n = 0, degree_e = 0, degree_s = 0, degree_w = 0;
  // Set by the catch-size roll:
  int fishPer = 0;  // whole per cent of the species maximum (91 to 100 for a record fish)
  std::string size_now, size_now_text;
  int length = 0;          // mm
  int weight = 0;          // g
  int max_power = 0;
  int responce_speed = 0;  // the column's 0..100, then milliseconds after the roll
  int degree = 0;
  int change_time_degree = 0;  // ms
  int change_time_power = 0;   // ms

  // The fish's full pull in grams: weight x 2.4 x (swim_speed + max_power) / 100.
  double max_fish_power() const { return weight * 2.4 * (swim_speed + max_power) / 100.0; }
};

enum class Fit { Suits, Large, Small };

struct TackleAdvice {
  Fit rod = Fit::Suits, bait = Fit::Suits, hook = Fit::Suits;
  std::string sizeList;  // the line's classes as text
  std::string line1, line2, line3;
  bool allSuit() const { return rod == Fit::Suits && bait == Fit::Suits && hook == Fit::Suits; }
};

// What the equipped tackle gives the scene; every field is reset at each load.
struct Equipment {
  std::vector<db::MyItem> equipped;  // by category id
  std::string rodId;
  double rodRestHeight = 650;  // below the screen's centre
  std::string baitId, hookId;
  int baitCount = 0, hookCount = 0;
  double lineStrength = 0;  // g
  std::string reelPictureId;
  double reelOffset = 0;
  Centimetres reelSpeed = 0;  // per reel step
  bool reelAuto = false;
  int hitBonus = 0, bigBonus = 0, miracleBonus = 0;
  std::vector<std::string> sizeLottery;
  std::vector<std::string> lineSizeSet;
  TackleAdvice advice;
};

struct PlayState {
  PlayFlags playFlags;
  Centimetres lineDistance = 0;
  Centimetres castDistance = 0;
  Centimetres hitDistance = 0;
  int fish_vitality = 100;  // per cent
  int line_vitality = 100;
  int line_str_per = 0;     // tension in per cent of the line's strength
  Centimetres line_margin = 0;
  Centimetres riseStock = 0;
  int fish_power = 0;       // per cent
  int fishDirection = 0;    // 1 away, 2 east, 3 towards, 4 west; 0 outside a fight
  int fish_position = 0;    // -100 to 100
  ThrowPhase throwPhase = ThrowPhase::Sleep;
  int fightSeconds = 0;
  int catchCount = 0;
  int lastHookPrompt = 0;   // whole seconds of the clock
  long long catchScore = 0;
  bool success_next = false;
  std::optional<HookedFish> hookedFish;
  std::vector<int> directions;  // the hooked fish's direction list

  // The trip date, read before this visit's calendar step.
  int tripMonth = 0, tripWeek = 0;
  std::vector<const data::Row*> areaFish;
  std::size_t forcedFishTurn = 0;  // next entry of a forced fish list

  Equipment equipment;
  std::string tackleCategory = "IC0001";

  // Set once the player chose to go home: nothing of the cast acts after it.
  bool leaving = false;
};

}  // namespace game::play
