#pragma once

#include <string>
#include <vector>

#include "engine/net/http_client.h"

namespace engine::net {

// An HTTP client for tests: requests wait in `pending` until the test answers
// them; answers are delivered by the next poll(), as the real client does.
class FakeHttpClient final : public HttpClient {
 public:
  struct Pending {
    Request request{};
    bool isDownload = false;
    std::filesystem::path folder{};
    std::filesystem::path relative{};
    Completion done{};
  };
  std::vector<Pending> pending;  // in the order they were made

  // Answers pending[index] with a status and a body; a download writes the
  // body to its file, as the real client would, when the status is 2xx. A
  // body past the request's maxBytes fails the transfer and writes nothing.
  void reply(std::size_t index, long status, const std::string& body);
  // Answers pending[index] with a transfer failure (no connection, time-out).
  void fail(std::size_t index, const std::string& error = "fake failure");
  // The first pending request whose URL is `url`; pending.size() when none.
  std::size_t find(const std::string& url) const;

  void get(const Request& request, Completion done) override;
  void download(const Request& request, const std::filesystem::path& folder,
                const std::filesystem::path& relative, Completion done) override;
  void poll() override;
  void wait(double) override {}  // answers come from the test, not from time
  bool busy() const override;

 private:
  void answer(std::size_t index, Response response);

  std::vector<std::pair<Completion, Response>> answered_;
};

}  // namespace engine::net
