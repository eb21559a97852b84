// kelpra-material-server [--host H] [--port P] [--root DIR] [--base-url URL] [--data DIR]
//                        [--web DIR]
// Serves the materials tree to the game: the material list of an area and its files;
// with --web, the browser build's published tree beside them.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>

#include "http_server.h"
#include "material_list.h"

namespace {

// The defaults quoted here are set separately in main(), so a change to one needs the other.
const char* const kHelp =
    "Usage: kelpra-material-server [OPTION]...\n"
    "Serves Kelpra's area and fish pictures and their material lists over HTTP.\n"
    "\n"
    "  --host H          the address to listen on (default 127.0.0.1)\n"
    "  --port P          the port to listen on; 0 takes a free one (default 8765)\n"
    "  --root DIR        the materials tree (default: materials beside the program)\n"
    "  --base-url URL    the address the game reaches, written into each list's URLs\n"
    "                    (default: the address listened on)\n"
    "  --data DIR        the master data the areas and species are read from\n"
    "                    (default: resources/data beside the program)\n"
    "  --web DIR         also serve the browser game's published tree, and nothing\n"
    "                    outside it, at /\n"
    "  -h, --help        print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Requests: GET /api/material_list/?area_id=AR0001 (the list of an area's\n"
    "pictures), GET /dl/<area|thumb|fish>/<id>/<file> (one picture), and with --web\n"
    "every other path a file of the page. One line a request goes to standard output.\n"
    "Exit status: 0 after a help or version request, 1 when it cannot listen, 2 on a\n"
    "bad option.\n";

// The link names the real program file even when it was started through PATH or a symlink, so the
// default folders do not depend on the current directory. If it cannot be read, argv[0] is taken
// relative to the current directory instead.
std::filesystem::path executableDir(const char* argv0) {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::absolute(argv0) : self).parent_path();
}

// Returns the exit status, so main() can report and leave in one statement.
int usageError(const std::string& message) {
  std::cerr << "kelpra-material-server: " << message << "\nTry 'kelpra-material-server --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path here = executableDir(argv[0]);
  std::string host = "127.0.0.1", baseUrl;
  int port = 8765;
  std::filesystem::path root = here / "materials", data = here / "resources" / "data", page;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (option == "--version") {
      std::cout << "kelpra-material-server " << KELPRA_VERSION << "\n";
      return 0;
    }
    // Checked before the value is looked for, so an unknown last option is reported as unknown,
    // not as lacking a value. A new option needs an entry here and its own branch below, where the
    // final else stands for --web.
    static const char* const kValued[] = {"--host", "--port", "--root", "--base-url", "--data", "--web"};
    if (std::find_if(std::begin(kValued), std::end(kValued), [&](const char* o) { return option == o; }) ==
        std::end(kValued))
      return usageError("unknown option " + option);
    if (i + 1 >= argc) return usageError(option + " needs a value");
    // Steps past the value so the loop does not read it as an option. It is taken as it stands,
    // even if it begins with "--".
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
    else
      page = value;
  }
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();

  materials::Catalog catalog = materials::loadCatalog(data, std::cerr);
  // Only a warning: pictures under /dl/ and page files do not need the catalog.
  if (catalog.areas.empty())
    std::cerr << "material server: no areas in " << data.string() << "; every list will fail\n";
  // Name the files the tree lacks once, at the start, rather than on every request.
  for (const materials::Area& area : catalog.areas)
    materials::materialList(catalog, root, "", area.id, std::cerr);

  // The catalog is moved into the server and is not to be read after this, which is why the pass
  // over its areas comes first.
  materials::MaterialServer server(std::move(catalog), root, baseUrl, std::cout);
  if (!page.empty()) server.setPageFolder(page);
  // listen() has already logged the reason, so the exit status is enough here.
  if (!server.listen(host, port)) return 1;
  // Prints server.port() rather than port, which is still 0 when a free one was asked for.
  // std::endl flushes, so a program reading this output through a pipe learns the port before
  // serve() blocks.
  std::cout << "material server on http://" << host << ":" << server.port() << " serving " << root.string()
            << std::endl;
  server.serve();
  return 0;
}
