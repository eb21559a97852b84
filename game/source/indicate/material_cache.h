#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/source/indicate/material_download.h"

// What the device knows of an area's materials without asking the server:
// the server's last good list reply, kept as it came in the caches folder,
//   <caches>/material_lists/AR0001.json
// and, before any reply, the list the game ships for its starting area with
// the pictures it names:
//   <resources>/materials/lists/AR0001.jpg.json
//   <resources>/materials/area/AR0001/sky.jpg ...
// When the server cannot be reached, an area whose every listed file is on
// the device needs nothing from it.
namespace game::source::indicate {

struct MaterialFolders {
  std::filesystem::path data;       // where the downloaded pictures live
  std::filesystem::path caches;     // where the lists are kept
  std::filesystem::path resources;  // the game's shipped resources
};

// The folders of the running game's device.
MaterialFolders deviceFolders();

struct KnownList {
  MaterialList list;
  bool shipped = false;  // the game's own list, not one the server sent
};

// Keeps the reply body of a list that was read successfully.
void keepMaterialList(const MaterialFolders& folders, const std::string& area_id, const std::string& body);

// The kept list of the area, else the shipped one. Nothing when neither is
// there or can be read (a damaged one is named in the log and left as it is).
std::optional<KnownList> lastKnownList(const MaterialFolders& folders, const std::string& area_id);

// True when every file of the list is in the data folder, or, for the
// shipped list, is there or ships with the game.
bool isOnDevice(const MaterialFolders& folders, const KnownList& known);

// Copies the shipped files of a shipped list that the data folder lacks; a
// file already there is kept. True when every listed file is then present.
bool installShipped(const MaterialFolders& folders, const KnownList& known);

// A downloaded picture that is there but cannot be decoded is removed, so
// that the next visit to the loading screen fetches it again. A file outside
// the data folder's materials is left alone.
void forgetUndecodable(const MaterialFolders& folders, const std::filesystem::path& file);

// An area the player can go to with the server out of reach: its last known
// list names only files the device has.
bool canGoOffline(const std::string& area_id);

}  // namespace game::source::indicate
