#pragma once

#include <map>
#include <memory>

#include "engine/net/http_client.h"

namespace engine::net {

// HTTP over libcurl's multi interface. http and https only; https checks the
// server's certificate and name. No signals are used, so time-outs are safe
// in a program with threads. libcurl is opened with the first request; when
// it cannot be, every request fails with the reason.
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void get(const Request& request, Completion done) override;
  void download(const Request& request, const std::filesystem::path& folder,
                const std::filesystem::path& relative, Completion done) override;
  void poll() override;
  void wait(double ms) override;
  bool busy() const override;

  struct Transfer;  // one request under way; opaque outside the source

 private:
  void start(std::unique_ptr<Transfer> transfer, const Request& request);
  // Runs the transfers and moves the finished ones' completions to waiting_.
  void collectFinished();

  void* multi_ = nullptr;                                 // CURLM*
  std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL* easy handle
  std::vector<std::pair<Completion, Response>> waiting_;  // finished, or refused before a transfer began
};

}  // namespace engine::net
