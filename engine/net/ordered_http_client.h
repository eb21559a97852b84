#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/net/http_client.h"

namespace engine::net {

// An HTTP client that hands its replies over at one set point of the frame,
// deliver(), so that a recorded session and its replay see them at the same
// moment. Requests are numbered from 1 in the order they are made.
//
// Left to itself it delivers every reply that has arrived, in the order of
// arrival. Holding replies back (a replay), it delivers only those that
// release() has named, in that order, once they have all arrived.
class OrderedHttpClient final : public HttpClient {
 public:
  // `delivered` hears the number of each reply as it is handed over.
  OrderedHttpClient(std::unique_ptr<HttpClient> inner, bool holdReplies,
                    std::function<void(int request)> delivered = {});

  void get(const Request& request, Completion done) override;
  void download(const Request& request, const std::filesystem::path& folder,
                const std::filesystem::path& relative, Completion done) override;
  // Runs the transfers and keeps what has arrived; hands nothing over.
  void poll() override;
  void wait(double ms) override { inner_->wait(ms); }
  // Requests in flight; a reply that has arrived and waits for deliver() does
  // not count, so a replay does not keep to the wall clock for it.
  bool busy() const override { return inner_->busy(); }

  // Names the next reply to hand over; false when no request of that number
  // has been made.
  bool release(int request);
  // Every released reply has arrived (nothing needs waiting for).
  bool releasedHaveArrived() const;
  // The first released reply that has not arrived; 0 when none.
  int firstMissing() const;
  void deliver();

 private:
  Completion keep(int request, Completion done);

  std::unique_ptr<HttpClient> inner_;
  bool holdReplies_;
  std::function<void(int)> delivered_;
  int made_ = 0;
  struct Arrival {
    Completion done;
    Response response;
  };
  std::map<int, Arrival> arrived_;
  std::vector<int> arrivalOrder_;
  std::vector<int> released_;
};

}  // namespace engine::net
