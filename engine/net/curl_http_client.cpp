/*
 * Runs HTTP GETs side by side, keeping replies in memory or writing them to files. get() and
 * download() build a Transfer and pass it to start(), which hands it to libcurl and keeps it in
 * transfers_ under its easy handle. collectFinished(), called by poll() and wait(), moves the data
 * and turns ended transfers into Responses queued in waiting_. Refusals join the same queue, so
 * completions run from poll() and not from inside the call that made the request. Nothing here
 * locks, so calls on one client must not overlap.
 */
#include "engine/net/curl_http_client.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <system_error>
#include <type_traits>

namespace engine::net {

namespace {

// libcurl is opened when the first request goes out, not before main: with
// the two dozen libraries it brings (TLS, LDAP, Kerberos, SSH, ...) it was
// half of the loader's work at every start.
struct Curl {
  // decltype takes the signature from curl's header without evaluating the name, so the program
  // needs no link to the library.
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  std::string error;  // why it cannot be used; empty when it can
};

Curl openCurl() {
  Curl c;
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    c.error = std::string("libcurl cannot be opened: ") + dlerror();
    return c;
  }
  // Looks up one function and casts it to the type of the pointer it fills. Only the first missing
  // name is kept as the error.
  auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    if (function == nullptr && c.error.empty()) c.error = std::string("libcurl has no ") + name;
  };
  bind(c.easy_init, "curl_easy_init");
  bind(c.easy_setopt, "curl_easy_setopt");
  bind(c.easy_getinfo, "curl_easy_getinfo");
  bind(c.easy_strerror, "curl_easy_strerror");
  bind(c.easy_cleanup, "curl_easy_cleanup");
  bind(c.slist_append, "curl_slist_append");
  bind(c.slist_free_all, "curl_slist_free_all");
  bind(c.multi_init, "curl_multi_init");
  bind(c.multi_add_handle, "curl_multi_add_handle");
  bind(c.multi_remove_handle, "curl_multi_remove_handle");
  bind(c.multi_perform, "curl_multi_perform");
  bind(c.multi_info_read, "curl_multi_info_read");
  bind(c.multi_poll, "curl_multi_poll");
  bind(c.multi_cleanup, "curl_multi_cleanup");
  decltype(&curl_global_init) global_init = nullptr;
  bind(global_init, "curl_global_init");
  // global_init may be null when a lookup failed, so the error is tested before the call. The
  // library is left open, which keeps the bound pointers valid.
  if (c.error.empty() && global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "libcurl did not start";
  return c;
}

// Opened once, on first use; a failure is kept as well, so later requests report the same error
// without another try.
const Curl& curl() {
  static const Curl opened = openCurl();
  return opened;
}

}  // namespace

// Owns what one request needs until it ends. libcurl holds raw pointers to this object, its header
// list and errorText, so it stays behind a unique_ptr and keeps its address while ownership moves.
struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Completion done;
  std::string url;
  std::string body;
  std::size_t maxBytes = 0;
  std::size_t received = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
  // Downloads only: the body is written beside the target and moved into
  // place once it has arrived whole.
  std::filesystem::path target;
  std::filesystem::path partial;
  std::FILE* file = nullptr;

  // The file is closed before its partial is removed. A non-empty `partial` means the download was
  // not put in place, so each early exit cleans up by dropping the Transfer.
  ~Transfer() {
    if (file != nullptr) std::fclose(file);
    if (!partial.empty()) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
    }
    if (headers != nullptr) curl().slist_free_all(headers);
    if (easy != nullptr) curl().easy_cleanup(easy);
  }
};

namespace {

// libcurl's write callback, called for each piece of the body. A return other than the byte count
// makes libcurl end the transfer with an error, which also covers a short fwrite.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* userData) {
  auto* transfer = static_cast<CurlHttpClient::Transfer*>(userData);
  std::size_t bytes = size * count;
  transfer->received += bytes;
  // Counts what really arrives, since a server need not announce a length. With a cap of 1000,
  // pieces of 600 and 600 bytes reach 1200 at the second, which is dropped whole.
  if (exceedsCap(transfer->maxBytes, transfer->received)) {
    transfer->tooLarge = true;
    return 0;  // ends the transfer
  }
  if (transfer->file != nullptr) return std::fwrite(data, 1, bytes, transfer->file);
  transfer->body.append(data, bytes);
  return bytes;
}

// Puts the finished download in place; returns what went wrong, or "".
std::string placeDownload(CurlHttpClient::Transfer& transfer, const Response& response) {
  // Closing flushes the last buffered bytes, so a full disk may show only here. The pointer is
  // cleared whatever the result, or the destructor would close the file twice.
  bool closed = std::fclose(transfer.file) == 0;
  transfer.file = nullptr;
  if (!closed) return "cannot write " + transfer.partial.string();
  if (!response.ok()) return "";  // the old file stays; the partial one goes with the transfer
  std::error_code error;
  std::filesystem::rename(transfer.partial, transfer.target, error);
  if (error) return "cannot write " + transfer.target.string() + ": " + error.message();
  // Tells the destructor that there is no partial left to remove.
  transfer.partial.clear();
  return "";
}

// Whether a folder between `folder` and the target is a link: one planted
// there would carry the file outside the folder.
bool passesALink(const std::filesystem::path& folder, const std::filesystem::path& target) {
  std::error_code error;
  // Climbs from the target's parent and stops before `folder`, which is not tested itself: for
  // data/a/b.png below data, only data/a is looked at. A root or an empty path also ends the
  // climb.
  for (std::filesystem::path at = target.parent_path(); at != folder && at.has_relative_path();
       at = at.parent_path()) {
    // symlink_status looks at the link itself, where status would follow it. A folder that does
    // not exist yet is no link, so this can run before the folders are created.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) return true;
  }
  return false;
}

// The partial file, made anew: whatever was left in its place (a stale
// partial, or a link planted there) is removed, never followed.
std::FILE* openPartial(const std::filesystem::path& partial) {
  ::unlink(partial.c_str());
  // O_EXCL makes the open fail if something has taken the name again since the unlink.
  int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace

CurlHttpClient::CurlHttpClient() = default;

// Requests still under way or waiting are dropped without calling their completions. Easy handles
// leave the multi handle first, are then freed with their Transfers, and the multi handle goes
// last. Without a multi handle no transfer was ever stored.
CurlHttpClient::~CurlHttpClient() {
  if (multi_ == nullptr) return;
  for (auto& [easy, transfer] : transfers_) curl().multi_remove_handle(multi_, easy);
  transfers_.clear();
  curl().multi_cleanup(multi_);
}

void CurlHttpClient::get(const Request& request, Completion done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->done = std::move(done);
  start(std::move(transfer), request);
}

void CurlHttpClient::download(const Request& request, const std::filesystem::path& folder,
                              const std::filesystem::path& relative, Completion done) {
  // Both path checks come before folders or files are made, so a refused download leaves the disk
  // untouched.
  auto target = pathBelow(folder, relative);
  if (!target) {
    waiting_.emplace_back(std::move(done), failedTransfer(request.url, refusedOutside(folder, relative)));
    return;
  }
  if (passesALink(folder, *target)) {
    waiting_.emplace_back(std::move(done),
                          failedTransfer(request.url, "refused to write through a link: " + target->string()));
    return;
  }
  std::error_code error;
  // The error is not read here: if the folders are missing, opening the partial fails and reports
  // it.
  std::filesystem::create_directories(target->parent_path(), error);
  auto transfer = std::make_unique<Transfer>();
  transfer->done = std::move(done);
  transfer->target = *target;
  // Beside the target, as in map.png.part for map.png, so that the final step is a rename within
  // one folder.
  transfer->partial = target->string() + ".part";
  transfer->file = openPartial(transfer->partial);
  if (transfer->file == nullptr) {
    // Cleared because this transfer created no file, so the destructor has none to remove.
    transfer->partial.clear();
    waiting_.emplace_back(std::move(transfer->done),
                          failedTransfer(request.url, "cannot write " + target->string()));
    return;
  }
  start(std::move(transfer), request);
}

void CurlHttpClient::start(std::unique_ptr<Transfer> transfer, const Request& request) {
  if (!curl().error.empty()) {
    waiting_.emplace_back(std::move(transfer->done), failedTransfer(request.url, curl().error));
    return;
  }
  // One multi handle serves all the client's requests. A null result is caught below, where the
  // transfer would be added.
  if (multi_ == nullptr) multi_ = curl().multi_init();
  transfer->easy = curl().easy_init();
  transfer->url = request.url;
  transfer->maxBytes = request.maxBytes;
  if (transfer->easy == nullptr) {
    waiting_.emplace_back(std::move(transfer->done), failedTransfer(request.url, "cannot start a request"));
    return;
  }
  for (const auto& [name, value] : request.headers) {
    // The append returns the head of the list, which has to be stored again. libcurl does not copy
    // the list, so the Transfer keeps it until the end.
    transfer->headers = curl().slist_append(transfer->headers, (name + ": " + value).c_str());
  }
  CURL* easy = transfer->easy;
  curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
  curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  // Refused before the body when the server says its length up front.
  curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  // Signals would interrupt the game's other threads (SDL's audio among them).
  curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Addresses come from the server's replies: nothing but the web, with
  // certificates checked.
  curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 asks that the certificate's name match the host, beyond the check of its chain above.
  curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &receive);
  curl().easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  if (multi_ == nullptr || curl().multi_add_handle(multi_, easy) != CURLM_OK) {
    waiting_.emplace_back(std::move(transfer->done), failedTransfer(request.url, "cannot start a request"));
    return;
  }
  // Stored only once libcurl has accepted it; on the earlier returns the Transfer is destroyed
  // with all it holds.
  transfers_[easy] = std::move(transfer);
}

void CurlHttpClient::collectFinished() {
  if (multi_ == nullptr) return;
  int running = 0;
  // Does what can be done without blocking and returns, so progress depends on repeated calls.
  curl().multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* message = curl().multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto found = transfers_.find(message->easy_handle);
    if (found == transfers_.end()) continue;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    curl().multi_remove_handle(multi_, transfer->easy);

    Response response;
    // The cap is tested first because a stop by receive() reaches here as a plain write error. The
    // second test covers a length announced beyond the cap.
    if (transfer->tooLarge || message->data.result == CURLE_FILESIZE_EXCEEDED) {
      response = failedTransfer(transfer->url, replyTooLarge(transfer->maxBytes));
    } else if (message->data.result != CURLE_OK) {
      std::string error =
          transfer->errorText[0] != '\0' ? transfer->errorText : curl().easy_strerror(message->data.result);
      response = failedTransfer(transfer->url, error);
    } else {
      // A 404 or a redirect also comes this way: the transfer succeeded, and its status tells the
      // caller the rest.
      curl().easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
      response.body = std::move(transfer->body);
    }
    // Runs for failed transfers too, to close the file. A write error replaces the response, even
    // one with status 200.
    if (transfer->file != nullptr) {
      std::string error = placeDownload(*transfer, response);
      if (!error.empty()) response = failedTransfer(transfer->url, error);
    }
    waiting_.emplace_back(std::move(transfer->done), std::move(response));
  }
}

void CurlHttpClient::poll() {
  collectFinished();
  std::vector<std::pair<Completion, Response>> ready;
  // Swapped out first, so answers queued by a completion wait for the next poll() and do not
  // disturb this loop.
  ready.swap(waiting_);
  // Completions run last, so one that starts a new request finds the client
  // in a settled state.
  for (auto& [done, response] : ready) {
    if (done) done(response);
  }
}

// Blocks until an answer is queued, nothing is under way or the time is up. It runs no
// completions; poll() must follow.
void CurlHttpClient::wait(double ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
  for (;;) {
    collectFinished();
    if (!waiting_.empty() || transfers_.empty()) return;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // The cast drops fractions, so with 0.6 ms left the count is 0 and the wait ends.
    if (left.count() <= 0) return;
    // Wakes early on network activity, hence the loop, which lets collectFinished() act on it.
    curl().multi_poll(multi_, nullptr, 0, static_cast<int>(left.count()), nullptr);
  }
}

bool CurlHttpClient::busy() const {
  // Undelivered answers count, so polling until this is false also delivers them.
  return !transfers_.empty() || !waiting_.empty();
}

}  // namespace engine::net
