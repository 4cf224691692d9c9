// A temporary home folder for one test: HOME points at a fresh mkdtemp folder
// while the object lives, and the folder is removed afterwards. Each test runs
// in a process of its own, so changing HOME touches no other test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vemo_test {

class CTempHome {
 public:
  CTempHome() {
    char pattern[] = "/tmp/tazzle_home_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
      return;
    }
    m_path = made;
    setenv("HOME", m_path.c_str(), 1);
  }
  ~CTempHome() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  CTempHome(const CTempHome&) = delete;
  CTempHome& operator=(const CTempHome&) = delete;

  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace vemo_test
