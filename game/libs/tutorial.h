#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/node.h"

// The tutorial overlay that home and the fishing scene build once each.
//
// Progress lives in the save: a `tutorial` row for every step window the
// player closed and a `tutorial_item` row for every gift given, so the
// overlay of the next scene carries on where the previous one stopped. The
// scenes never show a step; they gate their controls with
// utils::checkTutorialProcess and report a "playing" step's action with
// db::updateTutorial(id, "done"), which the next poll (500 ms) picks up.
//
//   view().insert(tutorial::createTutorial());   // above the scene's buttons
namespace game::tutorial {

struct Step {
  int id = 0;
  std::vector<int> texts;           // numbers of page "tutorial"
  std::optional<float> x, y;        // spotlight centre; none: the plain dim layer
  float scale = 1;                  // of the spotlight
  float offsetY = 0;                // of the window from the screen centre
  std::string status = "done";      // "done", "playing" or "finish"
  std::string tag;                  // the gift the step belongs to: "gold", "diamond", "item01"
  std::int64_t gold = 0, diamond = 0;
  std::string item_id;

  bool isGift() const { return !tag.empty(); }
  bool givesSomething() const { return gold > 0 || diamond > 0 || !item_id.empty(); }
};

// The steps in their order, with the texts and places for a player who
// does not use the gyroscope where `gyroscope` is false.
std::vector<Step> tutorialSteps(bool gyroscope);

// The step after the furthest one closed (none closed: the first), passing
// over the steps of gifts already given. A closed id the list does not hold
// (an older save) carries on from the first step above it.
std::optional<Step> nextStep(const std::vector<Step>& steps, std::optional<int> closed);

// The step the overlay should open now, if any, given what the save holds
// and the step now current.
std::optional<Step> stepToOpen(const std::vector<Step>& steps, int current);

// Records the closed step with its status and stores its gift, all or
// nothing. False when the save refused it.
bool closeStep(const Step& step);

// Stores every gift not yet given, in the list's order, all or nothing, and
// marks the tutorial done; writes no step rows. The gifts given, in order
// (empty when nothing was owed or the save refused).
std::vector<Step> skipTutorial(const std::vector<Step>& steps);

// The overlay's group; the caller inserts it where its layer order wants it.
std::shared_ptr<engine::Group> createTutorial();

}  // namespace game::tutorial
