#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/motion/timer.h"
#include "engine/net/http_client.h"

// The pictures of an area and its fish, fetched from the game's server into
// materials/ below the downloaded-files folder:
//   materials/area/AR0001/background.jpg
//   materials/thumb/FS0001/thumb.png
//   materials/fish/FS0001/01.png
namespace game::source::indicate {

struct MaterialEntry {
  std::string PATH;  // "area", "thumb" or "fish": the list the entry came from
  std::string DIR;   // the area id or fish id
  std::string NAME;  // the file name
  std::string URL;
  // The file as the server has it. A list from before they were sent carries
  // neither; its files are kept as they come.
  std::optional<std::uintmax_t> size{};
  std::string sha256{};  // 64 lowercase hexadecimal digits, or empty

  // materials/PATH/DIR/NAME
  std::filesystem::path storagePath() const;
  // Where a fetch lands before it is checked: storagePath() + ".part".
  std::filesystem::path fetchPath() const;
};

// Why `file` is not the entry's file: its size or its digest differs from the
// list's. Empty when it is, or when the list says neither.
std::string differenceFromList(const MaterialEntry& entry, const std::filesystem::path& file);
// Whether `file` stands for the entry on the device: it can be read and, when
// the list gives a size, has it. (Its digest is taken only as it is fetched:
// every file at every visit would cost too much.)
bool holdsListedFile(const std::filesystem::path& file, const MaterialEntry& entry);

// Puts the entry's fetched file (at fetchPath() below dataFolder) in its
// place when it is the list's; else removes it and says why.
std::string keepFetched(const std::filesystem::path& dataFolder, const MaterialEntry& entry);

struct MaterialList {
  std::vector<MaterialEntry> entries;  // every AREA entry, then THUMB, then FISH
};

// The list request for an area: apiStgUrl + "material_list/?area_id=...&im=.jpg".
std::string materialListUrl(const std::string& area_id);
engine::net::Request materialListRequest(const std::string& area_id);

// Reads the server's list reply. Nothing, with the reason in `problem`, when
// the reply is not JSON, its error is not "SUCCESS", or an entry is malformed
// or unsafe: a DIR or NAME that is empty, ".", "..", or holds a path
// separator, a URL that is not http or https, a size that is no whole number
// of bytes, a sha256 that is not 64 hexadecimal digits. One bad entry spoils
// the list, since a server that sends it cannot be trusted with the rest.
std::optional<MaterialList> readMaterialList(const std::string& body, std::string& problem);

// True for a single plain folder or file name.
bool isPlainName(std::string_view name);
// The address up to its query part ("?" and all after it).
std::string withoutQuery(const std::string& url);

// Deletes the downloaded fish pictures below dataFolder/materials/fish and
// their folders. Links are removed, never followed, so nothing outside
// materials/fish is touched.
void removeFishMaterials(const std::filesystem::path& dataFolder);

// One visit's fetching: the listed files not yet on the device, at most
// `downloadSessionNum` at once. A fetched file takes its place only when its
// size and digest are the list's; one that is not counts as a failed fetch.
// A failed file is asked for again, without its query part, after a pause
// that grows; after kMaxRetries it gives up.
class MaterialDownload : public std::enable_shared_from_this<MaterialDownload> {
 public:
  static constexpr int kMaxRetries = 5;
  static constexpr double kFirstRetryPauseMs = 250;  // doubled for each further retry

  struct Events {
    std::function<void(int percent)> progress;  // after each file fetched
    std::function<void()> done;                 // every listed file is on the device
    std::function<void()> failed;               // a file could not be fetched
  };

  static std::shared_ptr<MaterialDownload> create(engine::net::HttpClient& http, engine::TimerManager& timers,
                                                  std::filesystem::path dataFolder, Events events);
  ~MaterialDownload();
  MaterialDownload(const MaterialDownload&) = delete;
  MaterialDownload& operator=(const MaterialDownload&) = delete;

  // Makes the folders of every entry, counts the files already there (of
  // the listed size) and queues the others. Returns how many are queued.
  std::size_t compareWithDevice(const MaterialList& list);
  // Starts the first fetches of the queue.
  void fetch();

  int presentCount() const { return presentCount_; }
  int fetchedCount() const { return fetchedCount_; }
  int total() const { return total_; }
  std::uintmax_t bytesFetched() const { return bytesFetched_; }
  int inFlight() const { return inFlight_; }

 private:
  MaterialDownload(engine::net::HttpClient& http, engine::TimerManager& timers,
                   std::filesystem::path dataFolder, Events events);
  void startNext();
  void request(std::size_t index, const std::string& url, int attempt);
  void finished(std::size_t index, int attempt, const engine::net::Response& response);
  int percent() const;

  engine::net::HttpClient& http_;
  engine::TimerManager& timers_;
  std::filesystem::path dataFolder_;
  Events events_;
  std::vector<MaterialEntry> materialQueue_;
  std::size_t next_ = 0;
  int presentCount_ = 0;
  int fetchedCount_ = 0;
  int total_ = 0;
  int inFlight_ = 0;
  std::uintmax_t bytesFetched_ = 0;
  bool gaveUp_ = false;
  std::vector<engine::TimerHandle> pauses_;
};

}  // namespace game::source::indicate
