/*
 * Carries out HTTP GETs with emscripten's fetch, keeping the reply in memory or placing it in a
 * file. Requests go through start, which parks a Transfer in transfers_ under its fetch handle;
 * when the fetch ends, finished turns it into a Response and queues it in waiting_. Completions
 * run only from poll, so the owner has to keep calling it, and a caller's callback never runs
 * inside get or download.
 */
#include "engine/web/fetch_http_client.h"

#include <emscripten/fetch.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine::net {

// What one request needs until it ends. The pointers in headers lead into headerTexts, so the
// texts must not change once the pointers are taken.
struct FetchHttpClient::Transfer {
  FetchHttpClient* client = nullptr;
  Completion done;
  std::string url;
  std::size_t maxBytes = 0;
  int timeoutMs = 0;
  std::chrono::steady_clock::time_point started;
  std::vector<std::string> headerTexts;
  std::vector<const char*> headers;  // name, value, ..., nullptr: what fetch reads
  std::filesystem::path target;      // downloads only
};

namespace {

// Serves success and error alike; responseOf tells them apart by the status.
void onFinished(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<FetchHttpClient::Transfer*>(fetch->userData);
  transfer->client->finished(fetch);
}

// The body goes beside the target and is moved into place once written whole,
// so the file that was there before stays until then.
std::string placeDownload(const std::filesystem::path& target, const char* data, std::size_t size) {
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  std::filesystem::path partial = target.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // Flushed before the rename, so a write that fails late cannot replace the old file.
    if (!out.flush()) {
      std::filesystem::remove(partial, error);
      return "cannot write " + target.string();
    }
  }
  std::filesystem::rename(partial, target, error);
  if (error) return "cannot write " + target.string() + ": " + error.message();
  return "";
}

Response responseOf(const FetchHttpClient::Transfer& transfer, const emscripten_fetch_t& fetch) {
  // Status 0 means no HTTP reply came, and the time spent tells why. With a timeout of 5000 ms, a
  // failure after 5003 ms is reported as timed out, one after 200 ms as no reply. A timeout of 0
  // is never reported as timed out.
  if (fetch.status == 0) {
    auto spent = std::chrono::steady_clock::now() - transfer.started;
    bool timedOut = transfer.timeoutMs > 0 && spent >= std::chrono::milliseconds(transfer.timeoutMs);
    return failedTransfer(transfer.url, timedOut ? "timed out after " + std::to_string(transfer.timeoutMs) + " ms"
                                                 : "no reply (network or cross-origin refusal)");
  }
  auto size = static_cast<std::size_t>(fetch.numBytes);
  // Checked before the body is copied or written, so an oversized download leaves its target
  // untouched.
  if (exceedsCap(transfer.maxBytes, size)) {
    return failedTransfer(transfer.url, replyTooLarge(transfer.maxBytes));
  }
  Response response{.status = fetch.status};
  bool ok = response.ok();
  if (!transfer.target.empty()) {
    // A download answered with an error status writes nothing; the caller gets that status with an
    // empty body.
    if (ok) {
      std::string error = placeDownload(transfer.target, fetch.data, size);
      if (!error.empty()) return failedTransfer(transfer.url, error);
    }
  } else if (fetch.data != nullptr) {
    response.body.assign(fetch.data, size);
  }
  return response;
}

}  // namespace

FetchHttpClient::FetchHttpClient() = default;

FetchHttpClient::~FetchHttpClient() {
  for (auto& [fetch, transfer] : transfers_) emscripten_fetch_close(static_cast<emscripten_fetch_t*>(fetch));
}

void FetchHttpClient::get(const Request& request, Completion done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->done = std::move(done);
  start(std::move(transfer), request);
}

void FetchHttpClient::download(const Request& request, const std::filesystem::path& folder,
                               const std::filesystem::path& relative, Completion done) {
  auto target = pathBelow(folder, relative);
  if (!target) {
    // A refused path is queued like a finished request, so the caller hears of it from poll.
    waiting_.emplace_back(std::move(done), failedTransfer(request.url, refusedOutside(folder, relative)));
    return;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->done = std::move(done);
  transfer->target = *target;
  start(std::move(transfer), request);
}

void FetchHttpClient::start(std::unique_ptr<Transfer> transfer, const Request& request) {
  transfer->client = this;
  transfer->url = request.url;
  transfer->maxBytes = request.maxBytes;
  transfer->timeoutMs = request.timeoutMs;
  transfer->started = std::chrono::steady_clock::now();
  for (const auto& [name, value] : request.headers) {
    transfer->headerTexts.push_back(name);
    transfer->headerTexts.push_back(value);
  }
  // Taken only after all texts are in, because a growing vector moves its strings. Two headers
  // make four texts and five pointers, the last one null to end the list.
  for (const std::string& text : transfer->headerTexts) transfer->headers.push_back(text.c_str());
  transfer->headers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // The whole body is gathered in fetch.data, which responseOf reads.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutMs);
  attr.requestHeaders = transfer->headers.data();
  attr.userData = transfer.get();
  attr.onsuccess = onFinished;
  attr.onerror = onFinished;
  Transfer* started = transfer.get();
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, started->url.c_str());
  if (fetch == nullptr) {
    // No fetch will report back here, so the failure is queued at once; the Transfer is freed on
    // return.
    waiting_.emplace_back(std::move(started->done), failedTransfer(request.url, "cannot start a request"));
    return;
  }
  transfers_[fetch] = std::move(transfer);
}

void FetchHttpClient::finished(void* handle) {
  auto* fetch = static_cast<emscripten_fetch_t*>(handle);
  auto found = transfers_.find(fetch);
  if (found == transfers_.end()) return;
  std::unique_ptr<Transfer> transfer = std::move(found->second);
  transfers_.erase(found);
  // Has to come before the close, which frees the body that responseOf copies or writes out.
  Response response = responseOf(*transfer, *fetch);
  emscripten_fetch_close(fetch);
  waiting_.emplace_back(std::move(transfer->done), std::move(response));
}

void FetchHttpClient::poll() {
  std::vector<std::pair<Completion, Response>> ready;
  // Swapped out first: a completion may start a request or be refused a download, which appends to
  // waiting_. Such additions wait for the next poll.
  ready.swap(waiting_);
  for (auto& [done, response] : ready) {
    if (done) done(response);
  }
}

// A reply that has arrived still counts until poll takes it.
bool FetchHttpClient::busy() const { return !transfers_.empty() || !waiting_.empty(); }

}  // namespace engine::net
