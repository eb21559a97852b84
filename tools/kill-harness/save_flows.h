#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

// The save flows the kill harness drives. A flow is one change the game makes
// through db that must land whole: `drive` runs one round of it, `check`
// reads a save (perhaps killed in the middle of a round) and names what was
// left half-written, or gives "" when every round landed whole or not at all.
// A table that cannot be read once the first run has begun is a fault too.
// A screen that adds a flow to db adds it here too.
namespace kill_harness {

struct SaveFlow {
  const char* name;
  void (*drive)(int round);
  std::string (*check)(sqlite3* save);
};

const std::vector<SaveFlow>& saveFlows();

// The first run writes the tables and their first rows in one transaction,
// so before it has begun the save holds nothing to check, which is sound:
// every check below, and every flow's, is asked only once it has begun.
bool firstRunBegun(sqlite3* save);
// The first run, checked on its own: it runs once, when the save is new.
std::string checkFirstRun(sqlite3* save);

}  // namespace kill_harness
