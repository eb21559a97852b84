#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kelpra_test {

// An empty folder below the temporary folder that belongs to this test alone:
// ctest runs the tests side by side, each in a process of its own.
inline std::filesystem::path freshTempFolder(const std::string& what) {
  std::string name = "kelpra-" + what + "-" + std::to_string(::getpid());
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    name += std::string("-") + test->test_suite_name() + "-" + test->name();
  }
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace kelpra_test
