// kelpra-materialgen --data DIR --out DIR [--base-url URL] [--lists-only]
//                    [--resources-copy DIR [--shipped-list AREA]]
// Draws the pictures of every area and species of the master data into the
// materials tree and writes its list files, whose addresses start with the
// base URL; optionally a copy for the game's own resources. With --lists-only
// the pictures already in the tree are kept and only the lists are written
// (for another host's address).
#include <cstring>
#include <iostream>

#include "material_list.h"
#include "material_tree.h"

int main(int argc, char** argv) {
  std::filesystem::path data, out, copy;
  std::string baseUrl = "http://127.0.0.1:8765", shippedList;
  bool listsOnly = false;
  bool usable = true;
  for (int i = 1; i < argc && usable; ++i) {
    const std::string option = argv[i];
    if (option == "--lists-only") {
      listsOnly = true;
      continue;
    }
    if (i + 1 >= argc) {
      usable = false;
      break;
    }
    const std::string value = argv[++i];
    if (option == "--data")
      data = value;
    else if (option == "--out")
      out = value;
    else if (option == "--base-url")
      baseUrl = value;
    else if (option == "--resources-copy")
      copy = value;
    else if (option == "--shipped-list")
      shippedList = value;
    else {
      std::cerr << "kelpra-materialgen: unknown option " << option << "\n";
      return 2;
    }
  }
  if (!usable || data.empty() || out.empty()) {
    std::cerr << "usage: kelpra-materialgen --data DIR --out DIR [--base-url URL] [--lists-only] "
                 "[--resources-copy DIR [--shipped-list AREA]]\n";
    return 2;
  }
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
  materials::Catalog catalog = materials::loadCatalog(data, std::cerr);
  if (!listsOnly && !materials::writeMaterialTree(catalog, out, std::cerr)) return 1;
  if (!materials::writeMaterialLists(catalog, out, baseUrl, std::cerr)) return 1;
  if (!copy.empty() && !materials::writeResourcesCopy(out, copy, shippedList, std::cerr)) return 1;
  return 0;
}
