#pragma once

#include <unistd.h>

#include <string>

#include "http_response.h"

// The bytes a reply would send: its text, or its stretch of the open file.
inline std::string bodyOf(const materials::Response& response) {
  if (!response.file) return response.body;
  std::string body(response.fileLength, '\0');
  ssize_t got =
      ::pread(response.file.get(), body.data(), body.size(), static_cast<off_t>(response.fileOffset));
  body.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return body;
}
