/*
 * Turns the server's list reply into checked entries and fetches the files the device lacks.
 * readMaterialList refuses the whole list when one entry is unusable. A MaterialDownload is then
 * used in a fixed order: compareWithDevice counts what is present and queues the rest, and fetch
 * starts the first few requests. From there each finished file starts the next one and reports
 * progress, until present and fetched files together reach the total and done is called. A file
 * that keeps failing ends the run with failed instead.
 */
#include "game/source/indicate/material_download.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/outside_text.h"
#include "game/libs/init.h"
#include "game/libs/utils.h"

namespace game::source::indicate {

namespace fs = std::filesystem;

std::filesystem::path MaterialEntry::storagePath() const {
  // An entry with PATH "area", DIR "AR0001" and NAME "sky.jpg" is stored as
  // materials/area/AR0001/sky.jpg. DIR and NAME come from the server, which is why readEntries
  // lets only plain names through.
  return fs::path("materials") / PATH / DIR / NAME;
}

std::string materialListUrl(const std::string& area_id) {
  return init::apiStgUrl + "material_list/?area_id=" + area_id + "&im=.jpg";
}

engine::net::Request materialListRequest(const std::string& area_id) {
  // The server answers in Japanese whatever the player's language.
  // A server that accepts and never answers would otherwise hold the screen
  // for ever; the list gets the files' time-out.
  return {.url = materialListUrl(area_id),
          .headers = {{"Content-Type", "application/json; charset=utf-8"}, {"ACCEPT-LANGUAGE", "ja"}},
          .timeoutMs = init::dlTimeOut * 1000,
          .maxBytes = init::materialListMaxBytes};
}

bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length is given because the set itself contains a zero character; without it the view
  // would end before that character and names holding one would pass.
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  const fs::path path(name);
  // A root name is tested on its own because on Windows "C:x" is not absolute, yet joining it to a
  // folder can replace that folder.
  return !path.is_absolute() && !path.has_root_name();
}

std::string withoutQuery(const std::string& url) {
  // Without a "?" find returns npos and the whole address comes back; "sky.jpg?v=2" becomes
  // "sky.jpg".
  return url.substr(0, url.find('?'));
}

namespace {

bool isWebAddress(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  // With no colon the scheme is the whole string, and the comparison starts at its end and fails,
  // so a bare "http" is refused.
  return (scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") == 0;
}

std::string textField(const nlohmann::json& entry, const char* name) {
  auto found = entry.find(name);
  // A missing field and one that is not a string both read as empty, which the name and address
  // checks then refuse.
  return found != entry.end() && found->is_string() ? found->get<std::string>() : "";
}

// Appends the entries of RESULT[list]; false with the reason when one is unusable.
bool readEntries(const nlohmann::json& result, const char* list, const char* path,
                 std::vector<MaterialEntry>& entries, std::string& problem) {
  auto found = result.find(list);
  // A reply may leave out a list; that counts as no entries, not as an error.
  if (found == result.end()) return true;
  if (!found->is_array()) {
    problem = std::string(list) + " is not a list";
    return false;
  }
  for (const nlohmann::json& item : *found) {
    if (!item.is_object()) {
      problem = std::string("an entry of ") + list + " is not a record";
      return false;
    }
    MaterialEntry entry{path, textField(item, "DIR"), textField(item, "NAME"), textField(item, "URL")};
    if (!isPlainName(entry.DIR) || !isPlainName(entry.NAME)) {
      problem = std::string("an entry of ") + list + " names an unsafe file: \"" + engine::excerpt(entry.DIR) +
                "\" / \"" + engine::excerpt(entry.NAME) + "\"";
      return false;
    }
    if (!isWebAddress(entry.URL)) {
      problem = "not an http or https address: \"" + engine::excerpt(entry.URL) + "\"";
      return false;
    }
    // entries is shared by the three lists, so the limit holds for their sum.
    if (entries.size() >= init::materialListMaxEntries) {
      problem = "more than " + std::to_string(init::materialListMaxEntries) + " entries";
      return false;
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

std::optional<MaterialList> readMaterialList(const std::string& body, std::string& problem) {
  const nlohmann::json reply = engine::parseBoundedJson(body);
  if (reply.is_discarded() || !reply.is_object()) {
    problem = "the reply is not a JSON record (or nests deeper than " + std::to_string(engine::kMaxJsonDepth) +
              "): " + engine::excerpt(body);
    return std::nullopt;
  }
  if (textField(reply, "error") != "SUCCESS") {
    problem = "the server reports " +
              (reply.contains("error") ? engine::excerpt(reply["error"].dump()) : "no error field");
    return std::nullopt;
  }
  auto result = reply.find("RESULT");
  if (result == reply.end() || !result->is_object()) {
    problem = "the reply has no RESULT record";
    return std::nullopt;
  }
  // The entries are appended as area, thumb, fish, and this is also the order in which missing
  // files are requested.
  MaterialList list;
  // One frame compares the whole list with the device, so its length is bounded.
  if (!readEntries(*result, "AREA", "area", list.entries, problem) ||
      !readEntries(*result, "THUMB", "thumb", list.entries, problem) ||
      !readEntries(*result, "FISH", "fish", list.entries, problem)) {
    return std::nullopt;
  }
  auto total = result->find("TOTAL");
  if (total == result->end() || !total->is_number_integer() ||
      total->get<std::int64_t>() != static_cast<std::int64_t>(list.entries.size())) {
    // The entries themselves are what the screen waits for; a wrong count
    // would hold it at a percentage that never reaches 100.
    utils::log("material list: TOTAL " + (total == result->end() ? "missing" : engine::excerpt(total->dump())) +
               " but " +
               std::to_string(list.entries.size()) + " entries; counting the entries");
  }
  return list;
}

void removeFishMaterials(const std::filesystem::path& dataFolder) {
  const fs::path fish = dataFolder / "materials" / "fish";
  std::error_code error;
  // The link itself is looked at, so a "fish" that is a symbolic link is not followed and nothing
  // behind it is removed.
  if (!fs::is_directory(fs::symlink_status(fish, error))) return;
  // The name tests pass over "." and ".." and stray short names.
  for (const fs::directory_entry& folder : fs::directory_iterator(fish, error)) {
    if (folder.path().filename().string().size() <= 3 || !folder.is_directory(error) ||
        folder.is_symlink(error))
      continue;
    for (const fs::directory_entry& file : fs::directory_iterator(folder.path(), error)) {
      if (file.path().filename().string().size() > 3 && !file.is_directory(error))
        fs::remove(file.path(), error);
    }
    // Removes only an empty folder. One that still holds a subfolder or a short-named file stays,
    // and the log says why. Each call sets error anew, so the test below speaks of this removal
    // alone.
    fs::remove(folder.path(), error);
    if (error) utils::log("remove_fish: " + folder.path().string() + ": " + error.message());
  }
}

std::shared_ptr<MaterialDownload> MaterialDownload::create(engine::net::HttpClient& http,
                                                           engine::TimerManager& timers,
                                                           std::filesystem::path dataFolder, Events events) {
  // The object has to be owned by a shared_ptr: the weak pointers its callbacks hold would
  // otherwise be empty, and no answer would be handled.
  return std::shared_ptr<MaterialDownload>(
      new MaterialDownload(http, timers, std::move(dataFolder), std::move(events)));
}

MaterialDownload::MaterialDownload(engine::net::HttpClient& http, engine::TimerManager& timers,
                                   std::filesystem::path dataFolder, Events events)
    : http_(http), timers_(timers), dataFolder_(std::move(dataFolder)), events_(std::move(events)) {}

MaterialDownload::~MaterialDownload() {
  for (engine::TimerHandle pause : pauses_) timers_.cancel(pause);
}

std::size_t MaterialDownload::compareWithDevice(const MaterialList& list) {
  // From here on the present files and the queue add up to this total. The counters are added to
  // and not reset, so one object compares one list, once.
  total_ = static_cast<int>(list.entries.size());
  fs::path lastFolder;
  for (const MaterialEntry& entry : list.entries) {
    // Entries come grouped by folder; each folder is made once.
    fs::path folder = dataFolder_ / entry.storagePath().parent_path();
    if (folder != lastFolder) {
      std::error_code error;
      fs::create_directories(folder, error);
      lastFolder = folder;
    }
    // Being able to open the file is enough; its content is not looked at. A damaged picture is
    // therefore fetched again only after forgetUndecodable has removed it.
    if (std::ifstream(dataFolder_ / entry.storagePath()).is_open()) {
      ++presentCount_;
    } else {
      materialQueue_.push_back(entry);
    }
  }
  return materialQueue_.size();
}

void MaterialDownload::fetch() {
  // With fewer files than slots, each file gets a request and the other slots stay unused. An
  // empty queue starts nothing and calls no event, so the caller must look at the count from
  // compareWithDevice.
  for (int slot = 0; slot < init::downloadSessionNum && next_ < materialQueue_.size(); ++slot) startNext();
}

void MaterialDownload::startNext() {
  std::size_t index = next_++;
  request(index, materialQueue_[index].URL, 0);
}

void MaterialDownload::request(std::size_t index, const std::string& url, int attempt) {
  ++inFlight_;
  // The callback's lock also keeps the object alive while finished runs, even when an event makes
  // the screen drop its own reference.
  std::weak_ptr<MaterialDownload> self = weak_from_this();
  http_.download({.url = url, .timeoutMs = init::dlTimeOut * 1000, .maxBytes = init::materialFileMaxBytes},
                 dataFolder_,
                 materialQueue_[index].storagePath(),
                 [self, index, attempt](const engine::net::Response& response) {
                   // The screen may be gone by the time a late file arrives.
                   if (auto download = self.lock()) download->finished(index, attempt, response);
                 });
}

void MaterialDownload::finished(std::size_t index, int attempt, const engine::net::Response& response) {
  --inFlight_;
  // Files still under way when the run gave up are ignored, so failed is called once and done
  // cannot follow it.
  if (gaveUp_) return;
  const MaterialEntry& entry = materialQueue_[index];
  if (!response.ok()) {
    utils::log("material " + entry.storagePath().string() + ": " +
               (response.failed ? response.error : "status " + std::to_string(response.status)));
    // The first request is attempt 0, so a file is asked for kMaxRetries + 1 times before the run
    // gives up.
    if (attempt >= kMaxRetries) {
      gaveUp_ = true;
      if (events_.failed) events_.failed();
      return;
    }
    // The retry keeps this file's place among the fetches in flight.
    ++inFlight_;
    // The pause doubles each time: kFirstRetryPauseMs after attempt 0, twice that after attempt 1,
    // four times after attempt 2.
    const double pause = kFirstRetryPauseMs * (1 << attempt);
    std::weak_ptr<MaterialDownload> self = weak_from_this();
    pauses_.push_back(timers_.start(pause, [self, index, attempt](const engine::TimerEvent&) {
      if (auto download = self.lock()) {
        // Gives back the place held during the pause, since request counts the fetch again.
        --download->inFlight_;
        download->request(index, withoutQuery(download->materialQueue_[index].URL), attempt + 1);
      }
    }));
    return;
  }
  ++fetchedCount_;
  std::error_code error;
  bytesFetched_ += fs::file_size(dataFolder_ / entry.storagePath(), error);
  // The freed slot is refilled before the events run. done comes last, because it can take the
  // screen away.
  if (next_ < materialQueue_.size()) startNext();
  if (events_.progress) events_.progress(percent());
  if (presentCount_ + fetchedCount_ >= total_ && events_.done) events_.done();
}

// With 1 of 8 files, (200 + 8) / 16 gives 13 for 12.5. With 199 of 200 it already gives 100, so
// the end is decided by the file counts in finished and not by this number.
int MaterialDownload::percent() const {
  if (total_ == 0) return 100;
  // Nearest whole number, halves up.
  return ((presentCount_ + fetchedCount_) * 200 + total_) / (2 * total_);
}

}  // namespace game::source::indicate
