#pragma once

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "catalog.h"
#include "material_tree.h"
#include "tests/support/temp_folder.h"

// The fixture's master data (four areas, six species) and the tree drawn
// from it once per test program.
inline std::filesystem::path fixtureData() {
  return std::filesystem::path(KELPRA_TEST_DIR) / "fixture" / "data";
}

inline materials::Catalog fixtureCatalog() {
  std::ostringstream log;
  return materials::loadCatalog(fixtureData(), log);
}

inline const std::filesystem::path& fixtureTree() {
  // ctest runs every test in a process of its own, so each draws its own tree
  // and takes it away at exit.
  struct Tree {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kelpra-materials-" + std::to_string(::getpid()));
    Tree() {
      std::ostringstream log;
      materials::writeMaterialTree(fixtureCatalog(), root, log);
    }
    ~Tree() { std::filesystem::remove_all(root); }
  };
  static const Tree tree;
  return tree.root;
}
