// Temporary folders for tests. CTempFolder is a fresh mkdtemp folder, removed
// with its contents when the object goes. CTempHome is one that HOME points at
// while it lives, so the log and every per-user file land there. Each test
// runs in a process of its own, so changing HOME touches no other test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace vemo_test {

class CTempFolder {
 public:
  CTempFolder() {
    char pattern[] = "/tmp/tazzle_test_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
      return;
    }
    m_path = made;
  }
  ~CTempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

class CTempHome : public CTempFolder {
 public:
  CTempHome() {
    if (!Path().empty()) setenv("HOME", Path().c_str(), 1);
  }
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

// The whole file (empty when it cannot be read), copied in blocks: tests
// read logs and screenshots many times a second.
inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  return text.str();
}

}  // namespace vemo_test
