/*
 * Separates a reply's arrival from its delivery. get() and download() number each request and pass
 * it to the inner client with a completion that only stores the reply; deliver() later takes
 * stored replies out and calls the caller's own completions. The order comes from arrivals, or
 * from release() while replies are held back, so poll() has to bring a reply in before deliver()
 * can hand it over.
 */
#include "engine/net/ordered_http_client.h"

namespace engine::net {

OrderedHttpClient::OrderedHttpClient(std::unique_ptr<HttpClient> inner, bool holdReplies,
                                     std::function<void(int)> delivered)
    : inner_(std::move(inner)), holdReplies_(holdReplies), delivered_(std::move(delivered)) {}

Completion OrderedHttpClient::keep(int request, Completion done) {
  return [this, request, done = std::move(done)](const Response& response) {
    arrived_[request] = {done, response};
    if (!holdReplies_) arrivalOrder_.push_back(request);
  };
}

void OrderedHttpClient::get(const Request& request, Completion done) {
  inner_->get(request, keep(++made_, std::move(done)));
}

void OrderedHttpClient::download(const Request& request, const std::filesystem::path& folder,
                                 const std::filesystem::path& relative, Completion done) {
  inner_->download(request, folder, relative, keep(++made_, std::move(done)));
}

void OrderedHttpClient::poll() { inner_->poll(); }

bool OrderedHttpClient::release(int request) {
  if (request < 1 || request > made_) return false;
  released_.push_back(request);
  return true;
}

int OrderedHttpClient::firstMissing() const {
  for (int request : released_) {
    if (!arrived_.contains(request)) return request;
  }
  return 0;
}

bool OrderedHttpClient::releasedHaveArrived() const { return firstMissing() == 0; }

void OrderedHttpClient::deliver() {
  std::vector<int> order;
  if (holdReplies_) {
    // One missing reply holds back the whole list: with 3 and 1 released and only 3 arrived,
    // nothing is delivered and both stay released.
    if (!releasedHaveArrived()) return;
    order.swap(released_);
  } else {
    order.swap(arrivalOrder_);
  }
  for (int request : order) {
    auto found = arrived_.find(request);
    if (found == arrived_.end()) continue;  // released twice
    // A completion may make new requests, which arrive into arrived_ later.
    Arrival arrival = std::move(found->second);
    // Removed before its completion runs, so a number released twice is delivered once.
    arrived_.erase(found);
    if (delivered_) delivered_(request);
    if (arrival.done) arrival.done(arrival.response);
  }
}

}  // namespace engine::net
