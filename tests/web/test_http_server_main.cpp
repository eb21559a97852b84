// The HTTP client tests' server as a program, for the browser's fetch client:
// prints its address, serves until its standard input closes.
#include <iostream>
#include <string>

#include "test_http_server.h"

int main() {
  engine::net::TestHttpServer server{{{"/text", {.body = "a reply"}},
                                      {"/large", {.body = std::string(100000, 'x')}},
                                      {"/slow", {.hang = true}}}};
  std::cout << "serving " << server.url("") << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
  }
  return 0;
}
