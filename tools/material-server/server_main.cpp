// kelpra-material-server [--host H] [--port P] [--root DIR] [--base-url URL] [--data DIR]
//                        [--web DIR]
// Serves the materials tree to the game: the material list of an area and its files;
// with --web, the browser build's page beside them.
#include <unistd.h>

#include <cstring>
#include <iostream>

#include "http_server.h"
#include "material_list.h"

namespace {

std::filesystem::path executableDir(const char* argv0) {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::absolute(argv0) : self).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path here = executableDir(argv[0]);
  std::string host = "127.0.0.1", baseUrl;
  int port = 8765;
  std::filesystem::path root = here / "materials", data = here / "resources" / "data", page;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (i + 1 >= argc) {
      std::cerr << "kelpra-material-server: " << option << " needs a value\n";
      return 2;
    }
    std::string value = argv[++i];
    if (option == "--host")
      host = value;
    else if (option == "--port")
      port = std::atoi(value.c_str());
    else if (option == "--root")
      root = value;
    else if (option == "--base-url")
      baseUrl = value;
    else if (option == "--data")
      data = value;
    else if (option == "--web")
      page = value;
    else {
      std::cerr << "usage: kelpra-material-server [--host H] [--port P] [--root DIR] [--base-url URL] "
                   "[--data DIR] [--web DIR]\n";
      return 2;
    }
  }
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();

  materials::Catalog catalog = materials::loadCatalog(data, std::cerr);
  if (catalog.areas.empty())
    std::cerr << "material server: no areas in " << data.string() << "; every list will fail\n";
  // Name the files the tree lacks once, at the start, rather than on every request.
  for (const materials::Area& area : catalog.areas)
    materials::materialList(catalog, root, "", area.id, std::cerr);

  materials::MaterialServer server(std::move(catalog), root, baseUrl, std::cout);
  if (!page.empty()) server.setPageFolder(page);
  if (!server.listen(host, port)) return 1;
  std::cout << "material server on http://" << host << ":" << server.port() << " serving " << root.string()
            << std::endl;
  server.serve();
  return 0;
}
