// Test helpers of the sharing client's tests: CScopedHome gives a test a
// fresh, empty HOME that is also its working folder (the option defaults are
// written to "data/dev/" of the working folder, so no test touches the source
// tree) and puts the old ones back when it goes; small whole-file reads and
// writes; a folder's entry names.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tazzle_test {

class CScopedHome {
 public:
  CScopedHome() {
    const char* old = getenv("HOME");
    myHadHome = old != nullptr;
    if (old != nullptr) myOldHome = old;
    char pattern[] = "/tmp/tazzle_web_home_XXXXXX";
    myHome = mkdtemp(pattern);
    setenv("HOME", myHome.c_str(), 1);
    std::error_code ignored;
    myOldFolder = std::filesystem::current_path(ignored);
    std::filesystem::current_path(myHome, ignored);
  }
  ~CScopedHome() {
    if (myHadHome) setenv("HOME", myOldHome.c_str(), 1);
    else unsetenv("HOME");
    std::error_code back;
    if (!myOldFolder.empty()) std::filesystem::current_path(myOldFolder, back);
    std::error_code ignored;
    std::filesystem::remove_all(myHome, ignored);
  }
  const std::string& Path() const { return myHome; }

 private:
  std::string myHome;
  std::string myOldHome;
  std::filesystem::path myOldFolder;
  bool myHadHome = false;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The names of the folder's entries, sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tazzle_test
