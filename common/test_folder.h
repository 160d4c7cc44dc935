// A fresh folder for one test, removed when the test ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace numidor {

struct TestFolder {
  std::filesystem::path path;

  explicit TestFolder(const std::string& name) {
    path = std::filesystem::temp_directory_path() /
           ("numidor_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TestFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
};

}  // namespace numidor
