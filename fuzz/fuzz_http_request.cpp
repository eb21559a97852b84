// The material server's reader of requests on any bytes a client sends: the
// head, then whatever body it announces, fed in two pieces split where the
// first byte says.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "http_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  materials::Request request;
  materials::ReadStep head = materials::readRequestHead(input, request);
  if (head.kind != materials::ReadStep::kDone) return 0;
  materials::BodySkipper body;
  int status = 0;
  if (!body.start(request, status)) return 0;
  std::string_view rest = input.substr(head.consumed);
  std::size_t split = std::min<std::size_t>(data[0], rest.size());
  materials::ReadStep first = body.feed(rest.substr(0, split));
  if (first.kind == materials::ReadStep::kNeedMore) body.feed(rest.substr(first.consumed));
  return 0;
}
