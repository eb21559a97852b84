/*
 * Builds the text of a reply's status line and headers and converts HTTP dates both ways.
 * responseHead writes Date, Content-Type, Content-Length and Connection itself, so those do not
 * belong in a Response's own headers. httpDate and parseHttpDate use one format, so a time sent
 * out comes back equal to the second.
 */
#include "http_response.h"

#include <cstdio>

namespace materials {

const std::string* Response::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key == name) return &value;
  return nullptr;
}

Response textReply(int status, std::string body) {
  Response response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

const char* statusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 416:
      return "Range Not Satisfiable";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    // An unlisted status keeps its number in the reply and only borrows this phrase.
    default:
      return "Internal Server Error";
  }
}

std::string responseHead(const Response& response, bool keepAlive, std::string_view date) {
  std::string head;
  head.reserve(512);
  head += "HTTP/1.1 ";
  head += std::to_string(response.status);
  head += ' ';
  head += statusText(response.status);
  head += "\r\nDate: ";
  head += date;
  // A 204 and a 304 have no body to describe.
  if (response.status != 204 && response.status != 304) {
    head += "\r\nContent-Type: ";
    head += response.contentType;
    head += "\r\nContent-Length: ";
    head += std::to_string(response.bodyLength());
  }
  for (const auto& [name, value] : response.headers) {
    head += "\r\n";
    head += name;
    head += ": ";
    head += value;
  }
  // Keeping the connection is the default in HTTP/1.1, so only closing is announced.
  if (!keepAlive) head += "\r\nConnection: close";
  head += "\r\n\r\n";
  return head;
}

std::string httpDate(std::time_t time) {
  std::tm parts{};
  ::gmtime_r(&time, &parts);
  // The format gives 29 characters for a four-digit year, as in "Thu, 01 Jan 1970 00:00:00 GMT".
  char text[40];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return text;
}

std::optional<std::time_t> parseHttpDate(const std::string& text) {
  std::tm parts{};
  const char* end = ::strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
  // Text left over after "GMT" also makes the date invalid.
  if (end == nullptr || *end != '\0') return std::nullopt;
  // timegm reads the fields as UTC; mktime would shift them by the local time zone.
  return ::timegm(&parts);
}

}  // namespace materials
