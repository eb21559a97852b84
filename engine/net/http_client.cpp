/*
 * Builds logged failure responses, checks the size cap, and joins a download's relative name to
 * its folder by the path's text alone, without looking at the disk.
 */
#include "engine/net/http_client.h"

#include "engine/core/log.h"

namespace engine::net {

Response failedTransfer(const std::string& url, const std::string& error) {
  log("GET " + url + " failed: " + error);
  return Response{.failed = true, .error = error};
}

bool exceedsCap(std::size_t maxBytes, std::size_t bytes) {
  return maxBytes != 0 && bytes > maxBytes;
}

std::string replyTooLarge(std::size_t maxBytes) {
  return "reply larger than " + std::to_string(maxBytes) + " bytes";
}

std::optional<std::filesystem::path> pathBelow(const std::filesystem::path& folder,
                                               const std::filesystem::path& relative) {
  if (relative.empty() || relative.has_root_path() || !relative.has_filename()) return std::nullopt;
  std::filesystem::path clean;
  for (const auto& part : relative) {
    // Refused even where the path would stay inside, as in "a/../b".
    if (part == "..") return std::nullopt;
    if (part != ".") clean /= part;
  }
  // A lone "." passes the first check but leaves nothing here, and would name the folder itself.
  if (clean.empty()) return std::nullopt;
  return folder / clean;
}

std::string refusedOutside(const std::filesystem::path& folder, const std::filesystem::path& relative) {
  return "refused to write outside " + folder.string() + ": " + relative.string();
}

}  // namespace engine::net
