/*
 * Stands in for the network by holding requests until the test settles them. get() and download()
 * add to `pending`; reply() and fail() build a Response, and answer() moves it with its completion
 * to answered_, from which poll() delivers it.
 */
#include "engine/net/fake_http_client.h"

#include <fstream>

namespace engine::net {

void FakeHttpClient::reply(std::size_t index, long status, const std::string& body) {
  Response response{.status = status};
  // Refers into `pending`, so it must not be used after answer() erases the entry. An index out of
  // range throws.
  const Pending& request = pending.at(index);
  if (exceedsCap(request.request.maxBytes, body.size())) {
    // As the real client: the transfer ends at the cap, whatever the status.
    response = Response{.failed = true, .error = replyTooLarge(request.request.maxBytes)};
  } else if (!request.isDownload) {
    response.body = body;
  } else if (response.ok()) {
    // The body goes to the file only, and the response's own body stays empty.
    auto target = pathBelow(request.folder, request.relative);
    if (!target) {
      response = Response{.failed = true, .error = refusedOutside(request.folder, request.relative)};
    } else {
      // This overload throws on failure, which surfaces in the test.
      std::filesystem::create_directories(target->parent_path());
      std::ofstream(*target, std::ios::binary) << body;
    }
  }
  answer(index, std::move(response));
}

void FakeHttpClient::fail(std::size_t index, const std::string& error) {
  answer(index, Response{.failed = true, .error = error});
}

std::size_t FakeHttpClient::find(const std::string& url) const {
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].request.url == url) return i;
  }
  return pending.size();
}

void FakeHttpClient::get(const Request& request, Completion done) {
  pending.push_back({.request = request, .done = std::move(done)});
}

void FakeHttpClient::download(const Request& request, const std::filesystem::path& folder,
                              const std::filesystem::path& relative, Completion done) {
  pending.push_back({.request = request,
                     .isDownload = true,
                     .folder = folder,
                     .relative = relative,
                     .done = std::move(done)});
}

void FakeHttpClient::poll() {
  std::vector<std::pair<Completion, Response>> ready;
  // Requests made or answered inside a completion are left for the next poll().
  ready.swap(answered_);
  for (auto& [done, response] : ready) {
    if (done) done(response);
  }
}

bool FakeHttpClient::busy() const {
  return !pending.empty() || !answered_.empty();
}

void FakeHttpClient::answer(std::size_t index, Response response) {
  answered_.emplace_back(std::move(pending.at(index).done), std::move(response));
  // Later requests move down: after answering index 0, the former index 1 is the new 0.
  pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace engine::net
