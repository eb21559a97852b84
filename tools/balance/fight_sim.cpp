/*
 * Plays fights without the scene, driving the game's own rules from a timer manager and a
 * millisecond clock that moves in whole frames. simulateFight runs one fight, in which Hands acts
 * for autoplay on the same PlayState the timers change. Trip hands its clock to each fight and
 * takes it back at the end, with Sky deciding at each hook whether the fish is of record size.
 * measureSpecies repeats such fights and turns them into rates and means, and the remaining
 * functions prepare tackle and cast distances for them. Draws must keep their order and number, or
 * a traced fight no longer replays the same.
 */
#include "tools/balance/fight_sim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "engine/motion/timer.h"
#include "engine/runtime/runtime.h"
#include "game/libs/init.h"
#include "game/libs/utils.h"
#include "tools/balance/economy.h"
#include "game/source/play/autoplay.h"
#include "game/source/play/bite.h"
#include "game/source/play/controls.h"
#include "game/source/play/gear.h"
#include "game/source/play/result.h"

namespace game::balance {

namespace gp = game::play;
namespace gp_source = game::source::play;

namespace {

constexpr double kFrameMs = engine::Runtime::kFrameMs;
// One hour of simulated time; a fight still open by then is left with Ending::None.
constexpr double kGiveUpMs = 3600 * 1000.0;
// The electric reel steps on this timer, the hand reel once in each frame.
constexpr double kElectricStepMs = 50;
// Autoplay hooks the fish by pressing the hook button in one frame, lets go
// of it in the next and fights from the one after.
constexpr int kFirstFightFrame = 2;

// Autoplay's finger on the reel button or the rise lever, as the scene's
// touch handlers answer it.
class Hands {
 public:
  // State, timers and setup are kept by reference and the reel timer captures `this`, so all three
  // must outlive the object and it must stay where it was made.
  Hands(gp::PlayState& state, engine::TimerManager& timers, const FightSetup& setup, double hookSetMs,
        std::function<void()> reelStep)
      : state_(state), timers_(timers), setup_(setup), leverAt_(hookSetMs + gp_source::kRiseLeverDelayMs),
        reelStep_(std::move(reelStep)) {}

  // One frame of autoplay's fight turn.
  void play(double now) {
    // When the reel is held throughout, the player's judgement is bypassed and the lever is never
    // raised.
    const game::source::play::FightMove move =
        setup_.holdReel ? game::source::play::FightMove{.reel = true} : player_.move(now, state_);
    if (move.rise) {
      if (held_ != Held::Rise) {
        lift();
        held_ = Held::Rise;
        // Until its fade-in begins the lever is transparent and the press
        // finds nothing; the finger stays down until the move changes.
        state_.playFlags.isRise = now > leverAt_;
      }
      return;
    }
    if (!move.reel) {
      lift();
      return;
    }
    // Notes the time at a new press and whenever the line gets shorter than the mark; line running
    // out does not count as progress. After kReelStallMs without progress the finger lifts for one
    // frame, and the next frame finds nothing held, sets a new mark and presses again.
    if (held_ != Held::Reel || state_.lineDistance < reelFrom_) {
      reelProgressAt_ = now;
      reelFrom_ = state_.lineDistance;
    } else if (now - reelProgressAt_ > game::source::play::kReelStallMs) {
      lift();
      return;
    }
    if (held_ != Held::Reel) press();
    // An electric reel needs only the press, since its timer does the steps.
    if (!setup_.electricReel) {
      state_.playFlags.isReel = true;
      reelStep_();
    }
  }

 private:
  // One finger: the reel and the lever exclude each other.
  enum class Held { None, Reel, Rise };

  void press() {
    // Lets go of the lever first, if that was held, so that isRise does not stay set.
    lift();
    held_ = Held::Reel;
    state_.playFlags.isReel = setup_.electricReel;
    if (setup_.electricReel) electric_ = timers_.start(kElectricStepMs, [this](const engine::TimerEvent&) { reelStep_(); }, 0);
  }

  // The one place where the electric reel's timer is stopped, so every change of grip has to come
  // through here.
  void lift() {
    if (held_ == Held::Reel) {
      timers_.cancel(electric_);
      state_.playFlags.isReel = false;
    } else if (held_ == Held::Rise) {
      state_.playFlags.isRise = false;
    }
    held_ = Held::None;
  }

  gp::PlayState& state_;
  engine::TimerManager& timers_;
  const FightSetup& setup_;
  const double leverAt_;
  std::function<void()> reelStep_;
  game::source::play::FightPlayer player_;
  Held held_ = Held::None;
  engine::TimerHandle electric_{};
  double reelProgressAt_ = 0;
  gp::Centimetres reelFrom_ = 0;
};

}  // namespace

FightOutcome simulateFight(const gp::HookedFish& species, const FightSetup& setup, const FightStart& start,
                           engine::Random& random) {
  gp::PlayState state;
  state.hookedFish = species;
  gp::rollCatchSize(*state.hookedFish, start.recordSize, 0, random);
  state.directions = gp::directionList(*state.hookedFish);
  state.playFlags.isHit = state.playFlags.isThrow = true;
  state.fish_vitality = 100;
  state.lineDistance = state.castDistance = state.hitDistance = start.hitDistance;
  // The draw already counted is the one for the catch size just above; turns and ticks add theirs.
  FightOutcome outcome{.draws = 1};
  auto end = [&](gp::Ending ending) {
    // The first ending stands, whatever else happens in the same frame.
    if (outcome.ending == gp::Ending::None) outcome.ending = ending;
  };
  auto turn = [&] {
    // Several timers can fire in one update. Once the fight is over, this check stops further
    // draws, which would shift the random stream for the next fight.
    if (outcome.ending != gp::Ending::None) return;
    ++outcome.draws;
    // Needs at least one direction, or the range would end at -1.
    gp::changeDirection(state, random.range(0, static_cast<int>(state.directions.size()) - 1));
  };
  auto tick = [&] {
    if (outcome.ending != gp::Ending::None) return;
    ++outcome.draws;
    end(gp::powerTick(state, setup.rules, random.range(1, 2)).ending);
  };
  // A reel step takes no draw, so it is not counted in `draws`.
  auto reel = [&] {
    if (outcome.ending == gp::Ending::None) end(gp::reelStep(state, setup.rules).ending);
  };
  // As the hook-set starts them: the second count, a turn and a tick at
  // once, then the turn and tick timers, all on the scene's clock.
  engine::TimerManager timers;
  // Set before the first start, so that the timers run from the hook-set and not from 0.
  timers.setNow(start.clockMs);
  timers.start(1000, [&](const engine::TimerEvent&) { ++state.fightSeconds; }, 0);
  // The turn draws before the tick; swapped, each would get the other's number.
  turn();
  tick();
  timers.start(state.hookedFish->change_time_degree, [&](const engine::TimerEvent&) { turn(); }, 0);
  timers.start(state.hookedFish->change_time_power, [&](const engine::TimerEvent&) { tick(); }, 0);
  Hands hands(state, timers, setup, start.clockMs, reel);
  double now = start.clockMs;
  const double giveUpAt = start.clockMs + kGiveUpMs;
  for (int frame = 1; outcome.ending == gp::Ending::None; ++frame) {
    now += kFrameMs;
    if (now > giveUpAt) break;
    // Timers come before the hands, so autoplay sees the state after this frame's turns and ticks.
    // In frame 1 only the timers run.
    timers.update(now);
    if (outcome.ending == gp::Ending::None && frame >= kFirstFightFrame) hands.play(now);
  }
  // Time up to the end of the frame in which the fight ended, while fightSeconds holds the whole
  // seconds counted by the timer.
  outcome.seconds = (now - start.clockMs) / 1000;
  outcome.endClockMs = now;
  outcome.fightSeconds = state.fightSeconds;
  if (outcome.ending == gp::Ending::Landed) outcome.score = gp::calcScore(gp::landedFish(state));
  return outcome;
}

// Makes its tries for a flight 0.1 seconds apart after the cast and returns whether one is still
// in the sky at the hook.
bool Sky::cast(double castSeconds, double hookSeconds, engine::Random& random) {
  for (int draw = 1; draw <= init::defaultMiracleChanceNum; ++draw) {
    const double at = castSeconds + 0.1 * draw;
    // While the sky is taken, no random number is used. A bird at 10.3 seconds keeps it until
    // 10.9, so the tries before that are skipped.
    if (at < clearAt_) continue;
    const data::Row* flight = data::getMiracle(random);
    if (flight == nullptr) continue;
    const std::string type = flight->text("type");
    const double seconds = type == "plane_takeoff"    ? 30
                           : type == "airship"        ? 50
                           : type == "miniplane_side" ? 20
                           : type == "bird"           ? 0.6
                                                      : 40;
    clearAt_ = at + seconds;
  }
  return hookSeconds < clearAt_;
}

FightOutcome Trip::fight(const gp::HookedFish& species, const FightSetup& setup, gp::Centimetres hitDistance,
                         engine::Random& random) {
  // Read before the clock moves on to the hook, since the flights are tried from the cast.
  const double castSeconds = clockMs_ / 1000;
  pass(kSecondsToTheHook * 1000);
  const bool recordSize = sky_.cast(castSeconds, clockMs_ / 1000, random);
  const FightOutcome outcome =
      simulateFight(species, setup, {.hitDistance = hitDistance, .recordSize = recordSize, .clockMs = clockMs_}, random);
  clockMs_ = outcome.endClockMs;
  const bool landed = outcome.ending == gp::Ending::Landed;
  // The time to the hook has already passed and is taken off the total around a fight, which
  // depends on whether the fish was landed.
  pass((secondsAroundAFight(landed ? 1 : 0) - kSecondsToTheHook) * 1000);
  return outcome;
}

void Trip::emptyCast() {
  pass(kSecondsToTheHook * 1000);
}

// Moves in whole frames, so it may overshoot by less than one frame; the clock then stays in step
// with the frames of a fight.
void Trip::pass(double ms) {
  const double until = clockMs_ + ms;
  while (clockMs_ < until) clockMs_ += kFrameMs;
}

gp::Centimetres castDistanceForHold(double holdMs) {
  // The press is made before a frame's clock moves on, as autoplay's turn is;
  // it lets go in the first turn at or past the hold once the cast is made.
  engine::TimerManager timers;
  bool touched = true, landed = false;
  gp::Centimetres line = 0;
  engine::TimerHandle runOut{};
  timers.start(gp::kCastReadyMs, [&](const engine::TimerEvent&) {
    line = gp::kCastStart;
    runOut = timers.start(gp::kCastStepMs, [&](const engine::TimerEvent&) {
      // Each step adds line while the button is held. The first step after the release, or at
      // kCastMax, adds nothing and lands the cast.
      if (touched && line < gp::kCastMax) {
        line = std::min(gp::kCastMax, line + gp::kCastStep);
      } else {
        landed = true;
        timers.cancel(runOut);
      }
    }, 0);
  });
  double now = 0;
  while (!landed) {
    now += kFrameMs;
    timers.update(now);
    // A release counts only once there is line out, so even the shortest hold gives at least
    // kCastStart.
    if (now >= holdMs && line > 0) touched = false;
  }
  return line;
}

// Relies on a longer hold never giving a shorter cast, and on a distance of at most kCastMax,
// without which the search would not end. If 23 ms past the ready time is the first hold that is
// enough, the coarse loop stops at 20 and the single steps go on to 23.
int holdForDistance(gp::Centimetres distance) {
  // Coarse steps find the first hold long enough; single ones the shortest.
  int hold = static_cast<int>(gp::kCastReadyMs);
  while (castDistanceForHold(hold + 10) < distance) hold += 10;
  while (castDistanceForHold(hold) < distance) ++hold;
  return hold;
}

// Either way exactly one draw is taken, even when low equals high. A range three steps wide has
// four possible distances, both ends included.
gp::Centimetres CastDistances::draw(engine::Random& random) const {
  if (high <= 0)
    return castDistanceForHold(random.range(game::source::play::kCastHoldMinMs, game::source::play::kCastHoldMaxMs));
  const int steps = (high - low) / gp::kCastStep;
  return low + gp::kCastStep * random.range(0, steps);
}

std::string CastDistances::name() const {
  if (high <= 0) return "autoplay's casts";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f-%.2f m", gp::metres(low), gp::metres(high));
  return text;
}

bool parseDistances(const std::string& text, CastDistances& distances) {
  double low = 0, high = 0;
  char dash = 0, rest = 0;
  // The count of values read tells the forms apart: 1 is a single distance, 3 a range. The last %c
  // catches trailing text, which makes it 4 and is refused.
  const int read = std::sscanf(text.c_str(), "%lf%c%lf%c", &low, &dash, &high, &rest);
  if (read == 1) high = low;
  else if (read != 3 || dash != '-') return false;
  const gp::Centimetres lo = gp::centimetres(low), hi = gp::centimetres(high);
  // The lower end must lie beyond the bite minimum, the upper may equal the cast maximum, and both
  // must be whole steps from kCastStart, as a real cast is. On failure `distances` is left
  // untouched.
  if (lo <= gp::kBiteMin || hi > gp::kCastMax || lo > hi || (lo - gp::kCastStart) % gp::kCastStep != 0 ||
      (hi - gp::kCastStart) % gp::kCastStep != 0)
    return false;
  distances = {.low = lo, .high = hi};
  return true;
}

std::string idsOf(const std::vector<const data::Row*>& items) {
  std::string ids;
  for (const data::Row* item : items) ids += (ids.empty() ? "" : "+") + item->text("id");
  return ids;
}

// Only the line and the reel shape the fight's rules; other items are passed over here.
FightSetup setupFor(const Tackle& tackle) {
  FightSetup setup{.rules = {.lineStrength = 0, .reelSpeed = 0, .tutorialDone = true}};
  for (const data::Row* item : tackle.items) {
    if (item->text("category_id") == "IC0003") setup.rules.lineStrength = item->number("strength").value_or(0);
    if (item->text("category_id") == "IC0004") {
      setup.rules.reelSpeed = gp::centimetres(item->number("speed").value_or(0));
      // The column's presence decides, whatever its value.
      setup.electricReel = item->number("reel_auto").has_value();
    }
  }
  // Tackle without a line, or with no usable strength, fights with strength 1.
  if (setup.rules.lineStrength <= 0) setup.rules.lineStrength = 1;
  return setup;
}

namespace {

const std::vector<std::string> kMainCategories = {"IC0001", "IC0002", "IC0003", "IC0004", "IC0005"};

}  // namespace

// Takes the first suiting item of each category in master data order. A category with none is left
// out, so the tackle can have fewer than five items.
Tackle suitedTackle(const std::string& sizeClass) {
  Tackle tackle;
  for (const std::string& category : kMainCategories) {
    auto found = std::find_if(data::Items.begin(), data::Items.end(), [&](const data::Row& item) {
      return item.text("category_id") == category && gp::suits(item, sizeClass);
    });
    if (found != data::Items.end()) tackle.items.push_back(&*found);
  }
  tackle.name = "suited:" + idsOf(tackle.items);
  return tackle;
}

// The starting tackle with the weakest line of all and the first hook that suits "xs" but not "s".
// Where no such item exists, the starting one stays.
Tackle mismatchedTackle() {
  const data::Row* weakest = nullptr;
  const data::Row* smallHook = nullptr;
  for (const data::Row& item : data::Items) {
    if (item.text("category_id") == "IC0003" &&
        (!weakest || item.number("strength").value_or(0) < weakest->number("strength").value_or(0)))
      weakest = &item;
    if (item.text("category_id") == "IC0005" && !smallHook && gp::suits(item, "xs") &&
        !gp::suits(item, "s"))
      smallHook = &item;
  }
  Tackle tackle = namedTackle(startingTackleIds());
  // A reference to the pointer, so the assignment changes the tackle's own list.
  for (const data::Row*& item : tackle.items) {
    if (weakest && item->text("category_id") == "IC0003") item = weakest;
    if (smallHook && item->text("category_id") == "IC0005") item = smallHook;
  }
  tackle.name = "mismatched:" + idsOf(tackle.items);
  return tackle;
}

Tackle namedTackle(const std::string& ids) {
  Tackle tackle;
  std::stringstream list(ids);
  std::string id;
  while (std::getline(list, id, ',')) {
    if (const data::Row* item = data::getItem(id)) {
      tackle.items.push_back(item);
    } else {
      utils::log("no item " + id + " in the master data; left out of the tackle");
    }
  }
  // Built from the items found, so unknown ids do not appear in the name.
  tackle.name = idsOf(tackle.items);
  return tackle;
}

SpeciesFigures measureSpecies(const data::Row& species, const Tackle& tackle, int fights, std::uint64_t seed,
                              const PlayStyle& style) {
  SpeciesFigures figures{.fish_id = species.text("id"), .tackle = tackle.name, .fights = fights};
  // Returns before the divisions and the percentile index, which need at least one fight.
  if (fights <= 0) return figures;
  engine::Random random(seed);
  const gp::HookedFish kind = gp::hookedFishFrom(species);
  FightSetup setup = setupFor(tackle);
  setup.rules.tutorialDone = style.tutorialDone;
  setup.holdReel = style.holdReel;
  std::vector<double> seconds;
  int landed = 0, snapped = 0, escaped = 0;
  double scores = 0, fightSeconds = 0;
  Trip trip;
  for (int i = 0; i < fights; ++i) {
    // A new trip every defaultFishPerDay fights resets the clock and the sky; the random stream
    // runs on.
    if (i % init::defaultFishPerDay == 0) trip = Trip{};
    const FightOutcome outcome = trip.fight(kind, setup, style.distances.draw(random), random);
    fightSeconds += outcome.fightSeconds;
    // A fight that was given up adds to none of the three, so the rates can sum to less than 1,
    // yet its time still counts in the means.
    landed += outcome.ending == gp::Ending::Landed;
    snapped += outcome.ending == gp::Ending::Snapped;
    escaped += outcome.ending == gp::Ending::GotAway;
    scores += static_cast<double>(outcome.score);
    seconds.push_back(outcome.seconds);
  }
  std::sort(seconds.begin(), seconds.end());
  double total = 0;
  for (double s : seconds) total += s;
  const double n = fights;
  figures.land_rate = landed / n;
  figures.snap_rate = snapped / n;
  figures.escape_rate = escaped / n;
  figures.mean_seconds = total / n;
  // The index of the ninetieth percentile in the sorted times: for 25 fights 22.5 rounds up to 23,
  // less one is 22, the 23rd shortest. A single fight gives index 0.
  figures.p90_seconds = seconds[static_cast<size_t>(std::min<double>(n - 1, std::ceil(0.9 * n) - 1))];
  figures.mean_score = scores / n;
  figures.mean_fight_seconds = fightSeconds / n;
  return figures;
}

}  // namespace game::balance
