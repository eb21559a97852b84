#pragma once

#include <filesystem>
#include <string>

#include "http_request.h"
#include "http_response.h"

// Files answered as nginx answers them: ETag and Last-Modified with 304 for a
// copy the client already has, one byte range with 206 (416 outside the file),
// and, where asked, a precompressed copy beside the file.
namespace materials {

// Opens `relative` below the folder open as `folder`, for reading. The path
// cannot climb out and no link on it is followed, so a link placed in the
// tree never leads out of it. -1 with errno otherwise.
int openBelow(int folder, const std::filesystem::path& relative);

struct FileServing {
  std::string cacheControl;
  // Send "P.br" or "P.gz" for P when the client takes that encoding and the
  // file is there, with Vary: Accept-Encoding on every reply.
  bool precompressed = false;
};

// The reply to a GET or HEAD of `relative` below `folder`: 404 when no
// regular file is there, 503 when the process has no descriptor left.
Response fileReply(const Request& request, int folder, const std::filesystem::path& relative,
                   const FileServing& serving);

// The content type the browser needs for a file, from its extension.
std::string contentTypeOf(const std::filesystem::path& file);

}  // namespace materials
