#pragma once

#include <map>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/display/node.h"
#include "engine/input/touch.h"
#include "engine/motion/timer.h"
#include "engine/motion/tween.h"
#include "engine/render/content_area.h"

namespace engine {
class Runtime;
}

// The globals that every scene shares, filled at start-up.
namespace game {

// The running program, set once by start-up.
inline engine::Runtime* App = nullptr;

// The page key under which the current scene looks up its texts.
inline std::string Page = "main";

// The visible area in content coordinates. Under letterboxing the device's
// extra width or height lies outside the 720 x 1280 content area.
struct ScreenArea {
  float LEFT = 0, RIGHT = engine::kContentWidth, WIDTH = engine::kContentWidth,
        CENTER_X = engine::kContentWidth / 2;
  float TOP = 0, BOTTOM = engine::kContentHeight, HEIGHT = engine::kContentHeight,
        CENTER_Y = engine::kContentHeight / 2;
};
inline ScreenArea Screen;
// The area for a device screen whose top-left corner is at (originX, originY).
ScreenArea screenArea(float originX, float originY);

struct Platform {
  bool isAndroid = false;
  bool isiPhone = false;
  bool isWin = false;
  bool isMac = false;
};
inline Platform DeviceType;
Platform platformOf(const std::string& platformName);

struct SoundEffect {
  engine::audio::SoundId fl = 0;
  bool is_play = false;  // true while the effect may not start again
};
inline std::map<std::string, SoundEffect> Sound;

struct MusicSlot {
  engine::audio::SoundId name = 0;  // the open stream; 0 while silent
  int channel = 0;                  // the playing channel; 0 while silent
  bool fadingOut = false;
};
inline std::map<std::string, MusicSlot> MusicChannel;

// A TimerArr entry. Registering a timer under a key already in use cancels
// the timer the key held, so no timer is ever orphaned by its key.
class TimerSlot {
 public:
  TimerSlot() = default;
  TimerSlot(engine::TimerHandle handle) : handle_(handle) {}
  TimerSlot(const TimerSlot&) = default;
  TimerSlot& operator=(engine::TimerHandle handle);
  TimerSlot& operator=(const TimerSlot& other) { return *this = other.handle_; }
  operator engine::TimerHandle() const { return handle_; }

 private:
  engine::TimerHandle handle_{};
};

// Timers and tweens by key, for cancelling by name; a scene cancels both
// registries when it exits. A later tween under a TranArr key (a second
// button's "btn_anm") replaces the entry without stopping the earlier one,
// which ends with its node.
inline std::map<std::string, TimerSlot> TimerArr;
inline std::map<std::string, engine::TweenHandle> TranArr;

// The system font (empty names it) and the number font.
inline std::string Font;
inline std::string FontNum = "Eras Demi ITC";
// Names the fonts of the platform; the number font, which the game does not
// ship, is drawn with the Comfortaa it carries.
void chooseFonts(const Platform& platform);

// The exit dialog: built by the opening screen, above every scene.
inline std::weak_ptr<engine::Group> exitGroup;

// True when the touch lies strictly inside its target's content bounds.
bool inBounds(const engine::TouchEvent& event);

inline int NowTutorialID = 0;
inline bool isTutorialOpen = false;
void setTutorialID(int id);
void setTutorialOpen(bool open);

}  // namespace game
