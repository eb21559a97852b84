#include "game/source/indicate/material_download.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/outside_text.h"
#include "engine/core/sha256.h"
#include "game/libs/init.h"
#include "game/libs/utils.h"

namespace game::source::indicate {

namespace fs = std::filesystem;

std::filesystem::path MaterialEntry::storagePath() const {
  return fs::path("materials") / PATH / DIR / NAME;
}

std::filesystem::path MaterialEntry::fetchPath() const {
  fs::path path = storagePath();
  path += ".part";
  return path;
}

std::string differenceFromList(const MaterialEntry& entry, const std::filesystem::path& file) {
  if (entry.size) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) return "cannot be read: " + error.message();
    if (size != *entry.size)
      return std::to_string(size) + " bytes where the list says " + std::to_string(*entry.size);
  }
  if (!entry.sha256.empty()) {
    std::optional<std::string> digest = engine::fileSha256Hex(file);
    if (!digest) return "cannot be read";
    if (*digest != entry.sha256) return "sha256 " + *digest + " where the list says " + entry.sha256;
  }
  return "";
}

bool holdsListedFile(const std::filesystem::path& file, const MaterialEntry& entry) {
  if (!std::ifstream(file).is_open()) return false;
  std::error_code error;
  return !entry.size || fs::file_size(file, error) == *entry.size;
}

std::string keepFetched(const std::filesystem::path& dataFolder, const MaterialEntry& entry) {
  const fs::path fetched = dataFolder / entry.fetchPath();
  std::string difference = differenceFromList(entry, fetched);
  std::error_code error;
  if (!difference.empty()) {
    // Not the picture (a proxy's page, a cut or damaged copy): nothing of it stays.
    fs::remove(fetched, error);
    return difference + "; not kept";
  }
  fs::rename(fetched, dataFolder / entry.storagePath(), error);
  if (!error) return "";
  const std::string why = "could not be put in place: " + error.message();
  fs::remove(fetched, error);
  return why;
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
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  const fs::path path(name);
  return !path.is_absolute() && !path.has_root_name();
}

std::string withoutQuery(const std::string& url) {
  return url.substr(0, url.find('?'));
}

namespace {

bool isWebAddress(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return (scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") == 0;
}

std::string textField(const nlohmann::json& entry, const char* name) {
  auto found = entry.find(name);
  return found != entry.end() && found->is_string() ? found->get<std::string>() : "";
}

// The entry's size and sha256, when it has them; false with the reason when
// one is there but malformed.
bool readFileFacts(const nlohmann::json& item, MaterialEntry& entry, std::string& problem) {
  if (auto size = item.find("size"); size != item.end()) {
    if (!size->is_number_unsigned()) {
      problem = "the size of " + engine::excerpt(entry.NAME) +
                " is no count of bytes: " + engine::excerpt(size->dump());
      return false;
    }
    entry.size = size->get<std::uintmax_t>();
  }
  if (auto sha256 = item.find("sha256"); sha256 != item.end()) {
    std::string digest = sha256->is_string() ? sha256->get<std::string>() : "";
    const bool hex = digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](unsigned char c) {
                       return std::isxdigit(c) != 0;
                     });
    if (!hex) {
      problem = "the sha256 of " + engine::excerpt(entry.NAME) +
                " is not 64 hexadecimal digits: " + engine::excerpt(sha256->dump());
      return false;
    }
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    entry.sha256 = std::move(digest);
  }
  return true;
}

// Appends the entries of RESULT[list]; false with the reason when one is unusable.
bool readEntries(const nlohmann::json& result, const char* list, const char* path,
                 std::vector<MaterialEntry>& entries, std::string& problem) {
  auto found = result.find(list);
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
    if (!readFileFacts(item, entry, problem)) return false;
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
  MaterialList list;
  // One frame compares the whole list with the device, so its length is bounded.
  if (!readEntries(*result, "AREA", "area", list.entries, problem) ||
      !readEntries(*result, "THUMB", "thumb", list.entries, problem) ||
      !readEntries(*result, "FISH", "fish", list.entries, problem)) {
    return std::nullopt;
  }
  const auto unchecked =
      std::count_if(list.entries.begin(), list.entries.end(),
                    [](const MaterialEntry& entry) { return !entry.size && entry.sha256.empty(); });
  if (unchecked > 0)
    utils::log("material list: " + std::to_string(unchecked) + " of " + std::to_string(list.entries.size()) +
               " entries give no size or sha256; those files are kept as they come");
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
    fs::remove(folder.path(), error);
    if (error) utils::log("remove_fish: " + folder.path().string() + ": " + error.message());
  }
}

std::shared_ptr<MaterialDownload> MaterialDownload::create(engine::net::HttpClient& http,
                                                           engine::TimerManager& timers,
                                                           std::filesystem::path dataFolder, Events events) {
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
    // A file of another size (a page kept before the lists gave sizes) is
    // fetched again; it stays in place until the listed one replaces it.
    if (holdsListedFile(dataFolder_ / entry.storagePath(), entry)) {
      ++presentCount_;
    } else {
      materialQueue_.push_back(entry);
    }
  }
  return materialQueue_.size();
}

void MaterialDownload::fetch() {
  for (int slot = 0; slot < init::downloadSessionNum && next_ < materialQueue_.size(); ++slot) startNext();
}

void MaterialDownload::startNext() {
  std::size_t index = next_++;
  request(index, materialQueue_[index].URL, 0);
}

void MaterialDownload::request(std::size_t index, const std::string& url, int attempt) {
  ++inFlight_;
  std::weak_ptr<MaterialDownload> self = weak_from_this();
  http_.download({.url = url, .timeoutMs = init::dlTimeOut * 1000, .maxBytes = init::materialFileMaxBytes},
                 dataFolder_, materialQueue_[index].fetchPath(),
                 [self, index, attempt, folder = dataFolder_,
                  entry = materialQueue_[index]](const engine::net::Response& response) {
                   // The screen may be gone by the time a late file arrives;
                   // it is kept only as any other is.
                   if (auto download = self.lock()) {
                     download->finished(index, attempt, response);
                   } else if (response.ok()) {
                     keepFetched(folder, entry);
                   }
                 });
}

void MaterialDownload::finished(std::size_t index, int attempt, const engine::net::Response& response) {
  --inFlight_;
  const MaterialEntry& entry = materialQueue_[index];
  if (gaveUp_) {
    if (response.ok()) keepFetched(dataFolder_, entry);
    return;
  }
  const std::string fault = response.ok()     ? keepFetched(dataFolder_, entry)
                            : response.failed ? response.error
                                              : "status " + std::to_string(response.status);
  if (!fault.empty()) {
    utils::log("material " + entry.storagePath().string() + ": " + fault);
    if (attempt >= kMaxRetries) {
      gaveUp_ = true;
      if (events_.failed) events_.failed();
      return;
    }
    // The retry keeps this file's place among the fetches in flight.
    ++inFlight_;
    const double pause = kFirstRetryPauseMs * (1 << attempt);
    std::weak_ptr<MaterialDownload> self = weak_from_this();
    pauses_.push_back(timers_.start(pause, [self, index, attempt](const engine::TimerEvent&) {
      if (auto download = self.lock()) {
        --download->inFlight_;
        if (download->gaveUp_) return;
        download->request(index, withoutQuery(download->materialQueue_[index].URL), attempt + 1);
      }
    }));
    return;
  }
  ++fetchedCount_;
  std::error_code error;
  bytesFetched_ += fs::file_size(dataFolder_ / entry.storagePath(), error);
  if (next_ < materialQueue_.size()) startNext();
  if (events_.progress) events_.progress(percent());
  if (presentCount_ + fetchedCount_ >= total_ && events_.done) events_.done();
}

int MaterialDownload::percent() const {
  if (total_ == 0) return 100;
  // Nearest whole number, halves up.
  return ((presentCount_ + fetchedCount_) * 200 + total_) / (2 * total_);
}

}  // namespace game::source::indicate
