#pragma once

// The save as one file the player can take to another device: `kelpra
// --export-save FILE` writes it, `kelpra --import-save FILE` takes it. The game
// holds the profile's lock meanwhile, so no flow of a running copy is half-way.
//
//   exportSave(documents / "kelpra.db", "my-save.kelpra")   // a copy, schema version and all
//   importSave("my-save.kelpra", documents / "kelpra.db")   // checked first; the old save kept aside

#include <filesystem>
#include <string>

namespace game::save_file {

struct Outcome {
  bool ok = false;
  std::string message;  // what was done, or why nothing was
};

// A consistent copy of `save` in `file`: what the save held after its last
// whole change (its schema version included), written beside `file` and
// renamed over it, so a half-written copy is never left under that name.
Outcome exportSave(const std::filesystem::path& save, const std::filesystem::path& file);

// The first reason this version cannot play on `file`, "" when it can: it
// opens as a save database, passes the integrity check, has a schema version
// this version knows and every table the game reads.
std::string firstFault(const std::filesystem::path& file);

// Puts a checked copy of `file` in place of `save`. The current save (with
// its journal, if one is left) is kept aside as `kelpra.db.before-import-STAMP`
// and named in the message; a file that fails the check changes nothing.
Outcome importSave(const std::filesystem::path& file, const std::filesystem::path& save);

}  // namespace game::save_file
