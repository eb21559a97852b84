#pragma once

#include <map>
#include <memory>

#include "engine/net/http_client.h"

namespace engine::net {

// HTTP over the browser's fetch. The browser runs the transfers; their
// completions are handed over at poll(). The browser cannot tell connecting
// from the rest, so the request's whole time-out is the only limit.
class FetchHttpClient final : public HttpClient {
 public:
  FetchHttpClient();
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  void get(const Request& request, Completion done) override;
  void download(const Request& request, const std::filesystem::path& folder,
                const std::filesystem::path& relative, Completion done) override;
  void poll() override;
  // A page cannot block: the transfers run between frames on their own.
  void wait(double) override {}
  bool busy() const override;

  struct Transfer;  // one request under way; opaque outside the source
  // Called by the browser when a transfer ends, well or not.
  void finished(void* fetch);

 private:
  void start(std::unique_ptr<Transfer> transfer, const Request& request);

  std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by emscripten_fetch_t*
  std::vector<std::pair<Completion, Response>> waiting_;
};

}  // namespace engine::net
