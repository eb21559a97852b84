// kelpra-materialgen --data DIR --out DIR [--resources-copy DIR]
// Draws the pictures of every area and species of the master data into the
// server's materials tree, and optionally a copy for the game's own resources.
#include <cstring>
#include <iostream>

#include "material_tree.h"

int main(int argc, char** argv) {
  std::filesystem::path data, out, copy;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0)
      data = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0)
      out = argv[i + 1];
    else if (std::strcmp(argv[i], "--resources-copy") == 0)
      copy = argv[i + 1];
    else {
      std::cerr << "kelpra-materialgen: unknown option " << argv[i] << "\n";
      return 2;
    }
  }
  if (argc % 2 == 0 || data.empty() || out.empty()) {
    std::cerr << "usage: kelpra-materialgen --data DIR --out DIR [--resources-copy DIR]\n";
    return 2;
  }
  materials::Catalog catalog = materials::loadCatalog(data, std::cerr);
  if (!materials::writeMaterialTree(catalog, out, std::cerr)) return 1;
  if (!copy.empty() && !materials::writeResourcesCopy(out, copy, std::cerr)) return 1;
  return 0;
}
